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
// UTF-8 without a byte-order mark, through the one writer of the user's files (which
// makes the folder). Returns true when the file holds the text afterwards; false with
// the writer's reason when it does not, the file then left as it was.
bool writeIfChanged (const juce::File& file, const juce::String& text, juce::String& why);
}
