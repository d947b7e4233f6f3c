#include "glimmora/engine/OskaGlimmoraProcessor.h"

using namespace oska::glimmora;

// The picture side's read-only view of the processor. Every read is safe from any
// thread; none waits for the audio thread.

void OskaGlimmoraProcessor::copyFrame (Frame& out) const noexcept
{
    engine.frameRing().copyFrame (out);
}

float OskaGlimmoraProcessor::heard (int row) const noexcept
{
    return heardValues.heard (row, getRawValue (row));
}

std::shared_ptr<const Media> OskaGlimmoraProcessor::media (int slot) const noexcept
{
    juce::ignoreUnused (slot);
    return {};
}

int OskaGlimmoraProcessor::poolSize() const noexcept
{
    return 0;
}

juce::String OskaGlimmoraProcessor::poolWhy() const
{
    return {};
}

juce::String OskaGlimmoraProcessor::words() const
{
    const juce::SpinLock::ScopedLockType lock (wordsLock);
    return wordsText;
}

Recorder* OskaGlimmoraProcessor::filmRecorder() const
{
    return nullptr;
}

juce::StringArray OskaGlimmoraProcessor::rememberedWords() const
{
    const juce::SpinLock::ScopedLockType lock (wordsLock);
    return remembered;
}

bool OskaGlimmoraProcessor::generatorCrossing (int& first, int& second, float& mix) const
{
    CrossingInputs inputs;
    inputs.vaiven = getRawValue (126);
    inputs.route = getRawValue (128);
    inputs.pad = getRawValue (134);
    inputs.generator = getRawValue (175);
    inputs.routePosition = vaiven.appliedRoutePosition();
    inputs.padX = vaiven.appliedPadX();
    inputs.padY = vaiven.appliedPadY();
    loadShoreGenerators (shoreGenerators, inputs);
    return oska::glimmora::generatorCrossing (inputs, first, second, mix);
}
