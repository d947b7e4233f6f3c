/*
 * Checks the answers a host gets before any audio runs: name and MIDI abilities, the buses, which
 * bus layouts are accepted, and whether there is an editor. Layouts are put together by layoutOf,
 * where the first set on each side is the main bus and further input sets are side inputs. The
 * processor makes no editor by itself; a factory function has to be installed first, and a bare
 * editor class here supplies one.
 */
#include "ProcessorRig.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

// The order of the sets is the order of the buses. An empty list means no bus at all, which is not
// the same as one disabled bus; both cases are tried below.
juce::AudioProcessor::BusesLayout layoutOf (std::initializer_list<Set> inputs, std::initializer_list<Set> outputs)
{
    juce::AudioProcessor::BusesLayout layout;
    for (const auto& set : inputs)
        layout.inputBuses.add (set);
    for (const auto& set : outputs)
        layout.outputBuses.add (set);
    return layout;
}
}

TEST (ProcessorShell, AnswersTheFrameworksQuestions)
{
    auto processor = makeProcessor (true);
    EXPECT_EQ (processor->getName(), "OSKA GLIMMORA");
    EXPECT_TRUE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    // The timer runs from construction on, without prepareToPlay, every 100 ms.
    EXPECT_TRUE (processor->isTimerRunning());
    EXPECT_EQ (processor->getTimerInterval(), 100);
}

TEST (ProcessorShell, DeclaresTheMainBusesAndSevenSideInputs)
{
    auto processor = makeProcessor (false);
    // Asserted before the buses are fetched, since getBus gives null for an index that does not
    // exist.
    ASSERT_EQ (processor->getBusCount (true), 8);
    ASSERT_EQ (processor->getBusCount (false), 1);

    EXPECT_EQ (processor->getBus (true, 0)->getName(), "Input");
    EXPECT_TRUE (processor->getBus (true, 0)->isEnabled());
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");
    EXPECT_TRUE (processor->getBus (false, 0)->isEnabled());
    EXPECT_EQ (processor->getBus (false, 0)->getDefaultLayout(), Set::stereo());

    for (int bus = 1; bus < 8; ++bus)
    {
        // The index counts from 0 and the name from 1, so bus 1 is "IN 2" and bus 7 is "IN 8".
        // They start disabled but keep stereo as their default layout.
        EXPECT_EQ (processor->getBus (true, bus)->getName(), "IN " + juce::String (bus + 1));
        EXPECT_FALSE (processor->getBus (true, bus)->isEnabled());
        EXPECT_EQ (processor->getBus (true, bus)->getDefaultLayout(), Set::stereo());
    }
}

TEST (ProcessorShell, AcceptsOnlyMatchingMainBusesAndSmallSideInputs)
{
    auto processor = makeProcessor (false);
    const auto off = Set::disabled();
    struct Case { juce::AudioProcessor::BusesLayout layout; bool accepted; const char* what; };
    // The main input and output must be the same, mono or stereo; a side input may be off, mono or
    // stereo, while three channels are refused.
    const Case cases[] = {
        { layoutOf ({ Set::stereo() }, { Set::stereo() }), true, "stereo in, stereo out" },
        { layoutOf ({ Set::mono() }, { Set::mono() }), true, "mono in, mono out" },
        { layoutOf ({ Set::mono() }, { Set::stereo() }), false, "mono in, stereo out" },
        { layoutOf ({ Set::stereo() }, { Set::mono() }), false, "stereo in, mono out" },
        { layoutOf ({}, { Set::stereo() }), false, "no main input" },
        { layoutOf ({ off }, { Set::stereo() }), false, "disabled main input" },
        { layoutOf ({ Set::create5point1() }, { Set::create5point1() }), false, "5.1 main" },
        { layoutOf ({ Set::stereo() }, {}), false, "no main output" },
        { layoutOf ({ Set::stereo(), off, Set::mono(), Set::stereo() }, { Set::stereo() }), true,
          "side inputs off, mono, stereo" },
        { layoutOf ({ Set::stereo(), Set::createLCR() }, { Set::stereo() }), false, "a 3-channel side input" },
        { layoutOf ({ Set::stereo(), Set::stereo() }, { Set::stereo(), Set::create5point1() }), true,
          "further outputs are not examined" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (processor->isBusesLayoutSupported (c.layout), c.accepted) << c.what;
    }
}

namespace
{
struct PlainEditor : juce::AudioProcessorEditor
{
    explicit PlainEditor (juce::AudioProcessor& owner) : AudioProcessorEditor (owner) {}
};

// Returns a plain new object, so whoever calls createEditor must delete it.
juce::AudioProcessorEditor* makePlainEditor (OskaGlimmoraProcessor& processor)
{
    return new PlainEditor (processor);
}
}

TEST (ProcessorShell, HasAnEditorOnlyOnceGivenAFactory)
{
    auto processor = makeProcessor (true);
    EXPECT_FALSE (processor->hasEditor());
    // Without a factory the answer is null, which callers must be ready for.
    EXPECT_EQ (processor->createEditor(), nullptr);

    processor->setEditorFactory (makePlainEditor);
    EXPECT_TRUE (processor->hasEditor());
}

TEST (ProcessorShell, EachEditorIsANewOneTheCallerOwns)
{
    auto processor = makeProcessor (true);
    processor->setEditorFactory (makePlainEditor);
    // Declared after the processor, so both editors are destroyed before the processor they refer
    // to.
    std::unique_ptr<juce::AudioProcessorEditor> first (processor->createEditor());
    std::unique_ptr<juce::AudioProcessorEditor> second (processor->createEditor());
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    // Two live editors must be separate objects, both tied to the same processor.
    EXPECT_NE (first.get(), second.get());
    EXPECT_EQ (&first->processor, processor.get());
    EXPECT_EQ (&second->processor, processor.get());
}
