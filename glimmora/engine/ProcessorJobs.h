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

// Whether the pad may move a catalogue row: real and whole-number rows, except the
// cut length, the steps, the ears, LISTEN, NOTES PICK, VAIVÉN and the pad's own rows,
// and of the LFO rows only the three depths.
bool isPadTarget (int row);

// The pad-eligible rows in row order.
std::vector<int> getPadTargetRows();

// The section a catalogue row belongs to in the pad's target menu ("CUT", "DISTORT",
// "EARS", "GENERATOR" ...), empty for rows that belong to none.
juce::String sectionNameOfRow (int row);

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
