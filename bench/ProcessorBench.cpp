#include "glimmora/engine/OskaGlimmoraProcessor.h"
#include "glimmora/engine/ProductDescription.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <chrono>

// The block road's cost as a share of real time: how much of one block's duration
// the processor needs to run that block, on one core, at 48 kHz.
namespace
{
constexpr double kRate = 48000.0;

std::unique_ptr<OskaGlimmoraProcessor> makeProcessor (bool standalone = true)
{
    if (standalone)
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto processor = std::make_unique<OskaGlimmoraProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

void setRow (OskaGlimmoraProcessor& processor, int row, float value)
{
    auto* parameter = processor.getRowParameter (row);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

enum class Ears { none, defaults, eightSources };

void runRoad (benchmark::State& state, Ears ears)
{
    const int block = (int) state.range (0);
    auto processor = makeProcessor (ears != Ears::eightSources);

    // With no ears listening every ear waits for MIDI notes that never come.
    if (ears == Ears::none)
        for (int ear = 0; ear < 8; ++ear)
            setRow (*processor, 63 + ear, 8.0f);

    // Inside a host with all eight stereo inputs on: ear e listens to source e (THE MIX,
    // IN 2 .. IN 8) in KICK, SNARE, HATS and BASS, so that every analyser runs.
    if (ears == Ears::eightSources)
    {
        auto layout = processor->getBusesLayout();
        for (auto& bus : layout.inputBuses)
            bus = juce::AudioChannelSet::stereo();
        processor->setBusesLayout (layout);
        for (int ear = 0; ear < 8; ++ear)
        {
            setRow (*processor, 63 + ear, (float) ear);
            setRow (*processor, 71 + ear, (float) (4 + ear % 4));
        }
    }

    processor->prepareToPlay (kRate, block);

    juce::AudioBuffer<float> buffer (juce::jmax (2, processor->getTotalNumInputChannels()), block);
    juce::Random random (11);
    juce::MidiBuffer midi;

    double seconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < block; ++i)
                buffer.setSample (c, i, (random.nextFloat() * 2.0f - 1.0f) * 0.3f);
        midi.clear();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        processor->processBlock (buffer, midi);
        seconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const double blockSeconds = (double) block / kRate;
    state.counters["realtime_percent"] = 100.0 * seconds / ((double) state.iterations() * blockSeconds);
}

void noEarsListening (benchmark::State& state) { runRoad (state, Ears::none); }
void defaultEars (benchmark::State& state) { runRoad (state, Ears::defaults); }
void eightEarsOnEightSources (benchmark::State& state) { runRoad (state, Ears::eightSources); }
}

// Start-up with a folder where the product description belongs: the check gives up at
// once, while the framework's replace (the second figure) retries with sleeps first.
namespace
{
juce::File folderInTheWay()
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("glimmora-bench-description.json");
    folder.deleteRecursively();
    folder.createDirectory();
    folder.getChildFile ("kept.txt").replaceWithText ("mine");   // an empty one would simply be removed
    return folder;
}

void descriptionWhereAFolderStands (benchmark::State& state)
{
    const auto folder = folderInTheWay();
    juce::String why;
    for (auto _ : state)
        benchmark::DoNotOptimize (oska::glimmora::writeIfChanged (folder, "{}", why));
    folder.deleteRecursively();
}

void frameworkReplaceWhereAFolderStands (benchmark::State& state)
{
    const auto folder = folderInTheWay();
    for (auto _ : state)
        benchmark::DoNotOptimize (folder.replaceWithText ("{}", false, false, nullptr));
    folder.deleteRecursively();
}
}

BENCHMARK (descriptionWhereAFolderStands)->Unit (benchmark::kMicrosecond);
BENCHMARK (frameworkReplaceWhereAFolderStands)->Iterations (3)->Unit (benchmark::kMillisecond);

BENCHMARK (noEarsListening)->Arg (64)->Arg (512)->Arg (2048)->Unit (benchmark::kMicrosecond);
BENCHMARK (defaultEars)->Arg (64)->Arg (512)->Arg (2048)->Unit (benchmark::kMicrosecond);
BENCHMARK (eightEarsOnEightSources)->Arg (512)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    // The processor's timers need the message manager.
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
