#pragma once

#include "glimmora/engine/ProductDescription.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace oska::glimmora
{
// The 40 named MIDI jobs of the product in front-panel order, names upper case and
// trimmed; aliases ("VAIVEN" and "VAIVÉN", "HIELO", "FREEZE" and "QUIETO") are jobs
// of their own with the same target.
const std::vector<DescribedJob>& getJobs();

// One factory pad template as the product lists it: axes move one id per axis X, Y,
// Z, W; corners blend towards four ids, a pulling corner drives its target to 0.
struct PadTemplateRow
{
    const char* name;
    bool corners;
    std::array<const char*, 4> ids;
    std::array<bool, 4> pulls;
};

// The 14 factory templates in order; the first is the one the pad applies when its
// settings hold no targets yet.
const std::vector<PadTemplateRow>& getPadTemplateRows();

// The remembered words of a words file's text: one phrase per line (LF, CR LF or CR),
// lines holding only white space left out, the others kept exactly as they are.
juce::StringArray parseRememberedWords (const juce::String& text);
}
