#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <chrono>

// The block road's cost as a share of real time: how much of one block's duration
// the processor needs to run that block, on one core, at 48 kHz.
namespace
{
constexpr double kRate = 48000.0;

std::unique_ptr<OskaGlimmoraProcessor> makeProcessor()
{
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

void runRoad (benchmark::State& state, bool earsListening)
{
    const int block = (int) state.range (0);
    auto processor = makeProcessor();

    // With no ears listening every ear waits for MIDI notes that never come.
    if (! earsListening)
        for (int ear = 0; ear < 8; ++ear)
            setRow (*processor, 63 + ear, 8.0f);

    processor->prepareToPlay (kRate, block);

    juce::AudioBuffer<float> buffer (2, block);
    juce::Random random (11);
    juce::MidiBuffer midi;

    double seconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int c = 0; c < 2; ++c)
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

void noEarsListening (benchmark::State& state) { runRoad (state, false); }
void defaultEars (benchmark::State& state) { runRoad (state, true); }
}

BENCHMARK (noEarsListening)->Arg (64)->Arg (512)->Arg (2048)->Unit (benchmark::kMicrosecond);
BENCHMARK (defaultEars)->Arg (64)->Arg (512)->Arg (2048)->Unit (benchmark::kMicrosecond);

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
