/*
 * Answers the picture's questions from the frame ring, the heard values, the pool and the word
 * store, mostly by passing the call on. Two methods work something out: poolWhy boils the state of
 * the pool's slots down to one line of text, and generatorCrossing gathers its inputs for the free
 * function of the same name.
 */
#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include "glimmora/catalogue/Rows.h"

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
    return pool.getMedia (slot);
}

int OskaGlimmoraProcessor::poolSize() const noexcept
{
    return pool.size();
}

juce::String OskaGlimmoraProcessor::poolWhy() const
{
    const int count = poolSize();
    if (count == 0)
        return {};

    bool loaded = false, reading = false;
    juce::String failure;
    bool failed = false;

    // One loaded slot is enough for an empty answer. Otherwise a slot still reading outranks
    // failures, and of several failures the first in slot order is shown.
    for (int i = 0; i < count; ++i)
    {
        const auto slot = pool.getSlot (i);
        if (slot.media != nullptr)
            loaded = true;
        else if (slot.why == "READING")
            reading = true;
        else if (! failed)
        {
            failed = true;
            failure = slot.file.getFileName().toUpperCase() + ": " + slot.why;
        }
    }

    if (loaded)
        return {};
    if (reading)
        return "READING THE POOL ...";
    return failure;
}

juce::String OskaGlimmoraProcessor::poolSlotName (int n) const
{
    return pool.getSlot (n).file.getFileNameWithoutExtension().toUpperCase();
}

juce::String OskaGlimmoraProcessor::words() const
{
    return wordStore.text();
}

ScreenSource::WordList OskaGlimmoraProcessor::rememberedWords() const
{
    return wordStore.remembered();
}

bool OskaGlimmoraProcessor::generatorCrossing (int& first, int& second, float& mix) const
{
    CrossingInputs inputs;
    inputs.vaiven = getRawValue (rows::vaivenOn);
    inputs.route = getRawValue (rows::vaivenRoute);
    inputs.pad = getRawValue (rows::vaivenPad);
    inputs.generator = getRawValue (rows::generator);
    // These positions are the ones vaiven has applied, not raw parameter values.
    inputs.routePosition = vaiven.appliedRoutePosition();
    inputs.padX = vaiven.appliedPadX();
    inputs.padY = vaiven.appliedPadY();
    loadShoreGenerators (shores.generators(), inputs);
    // The qualified name is needed: inside the class, the plain name finds this method and hides
    // the free function.
    return oska::glimmora::generatorCrossing (inputs, first, second, mix);
}
