#pragma once

#include "glimmora/door/FilmHandOff.h"
#include "glimmora/door/Frame.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace oska::glimmora
{
class Media;

// Everything that draws the picture sees the processor through this read-only
// interface: the picture views on their render threads and the editor's tick on
// the message thread. Every operation is safe from any thread at any rate, never
// waits for the audio thread and never blocks it.
class ScreenSource
{
public:
    virtual ~ScreenSource() = default;

    // The frame that is due now: the newest published frame stamped at most 20 ms
    // ahead, else the oldest published one; the engine's current frame while nothing
    // is published.
    virtual void copyFrame (Frame& out) const noexcept = 0;

    // A catalogue row's value (0..316) as the sound last moved it, or its raw
    // parameter value when no audio block has ended within the last 400 ms.
    virtual float heard (int row) const noexcept = 0;

    // The media of a pool slot; null for a slot out of range or one holding no media.
    virtual std::shared_ptr<const Media> media (int slot) const noexcept = 0;

    // The number of pool slots.
    virtual int poolSize() const noexcept = 0;

    // The pool's status line for the picture; empty when there is nothing to report.
    virtual juce::String poolWhy() const = 0;

    // The WORDS text.
    virtual juce::String words() const { return {}; }

    // The film's hand-off for the picture side; null where there is no film.
    virtual const FilmHandOff* filmRecorder() const { return nullptr; }

    // The remembered words, one phrase per entry: a list that never changes once
    // shared (a change shares a new one), so taking it costs one pointer, however long
    // it is. Never null.
    using WordList = std::shared_ptr<const juce::StringArray>;
    virtual WordList rememberedWords() const { return std::make_shared<const juce::StringArray>(); }

    // Whether VAIVÉN is crossing two different generators now; fills the two
    // generator indices and the share of the second.
    virtual bool generatorCrossing (int& first, int& second, float& mix) const
    {
        juce::ignoreUnused (first, second, mix);
        return false;
    }
};
}
