// One processor for a whole fuzz run, made in a home folder of its own so that nothing
// it writes (the MIDI map a restored state carries) touches the user's files.
#pragma once

#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

inline OskaGlimmoraProcessor& fuzzProcessor()
{
    static const bool home = []
    {
        std::string folder = "/tmp/oska-fuzz-home-XXXXXX";
        if (mkdtemp (folder.data()) != nullptr)
            setenv ("HOME", folder.c_str(), 1);
        return true;
    }();
    (void) home;
    // Never destroyed: libFuzzer ends with exit(), and JUCE's shutdown must not run after
    // the statics it relies on are gone.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    (void) juce;
    static auto* processor = new OskaGlimmoraProcessor();
    return *processor;
}

// Every knob finite and within its row; anything else would reach the audio thread.
inline void checkKnobs (const OskaGlimmoraProcessor& processor)
{
    for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
    {
        const float v = processor.getRawValue (row);
        const auto& spec = oska::glimmora::getParamSpec (row);
        if (! std::isfinite (v) || v < spec.min || v > spec.max)
            std::abort();
    }
}
