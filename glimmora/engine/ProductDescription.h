#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace oska::glimmora
{
// One named MIDI job of the product as the description lists it: its name and its
// MIDI target (a parameter index of the target list, or an action 100000 + n).
struct DescribedJob
{
    juce::String name;
    int target = -1;
};

// The product description that controller-map tools read: the product's name, its
// parameters (id, name, kind) in target order and its front-panel jobs, as JSON text
// with CR LF line ends. The same content always gives the same text.
juce::String productDescriptionText (const juce::String& productName,
                                     const juce::Array<juce::AudioProcessorParameter*>& targets,
                                     const std::vector<DescribedJob>& jobs);

// Writes text to file only when the file does not already hold exactly this text, in
// UTF-8 without a byte-order mark, through a temporary file that then replaces the
// target; creates the folder with its parents first. Returns true when the file holds
// the text afterwards; a failure is silent (the next start tries again).
bool writeIfChanged (const juce::File& file, const juce::String& text);
}
