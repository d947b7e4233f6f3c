/*
 * Times operations on a whole processor, built by makeDocument after HOME has moved to a temporary
 * folder. The benchmarks set up their processors before the timed loop and repeat one operation on
 * the same object, so an iteration starts from what the one before it left. fullRestore and
 * fullSave share fillFully, which loads the document before it is serialised.
 */
#include "BenchHome.h"
#include "tests/engine/ProcessorRig.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <string>
#include <unistd.h>

// The document's operations on the message thread: a full restore and the edits a
// performer makes while playing, each against the length of one picture frame (16 ms).
namespace
{
std::unique_ptr<OskaGlimmoraProcessor> makeDocument()
{
    useBenchHome();
    return makeProcessor (false);
}

// 64 pool files, every lockable row locked on all 32 steps, seven shores.
void fillFully (OskaGlimmoraProcessor& processor)
{
    juce::Array<juce::File> files;
    // The 64 paths are distinct and need no real pictures on disk.
    for (int i = 0; i < 64; ++i)
        files.add (juce::File ("/nowhere/pool/file" + juce::String (i) + ".png"));
    probe (processor).getPool ().setFiles (files);

    auto table = oska::glimmora::emptyLocks();
    // Writes the row's default value into all steps, in place of what emptyLocks put there.
    for (auto& step : table.steps)
        for (int row = 0; row < OskaGlimmoraProcessor::kRows; ++row)
            step[(size_t) row] = oska::glimmora::getParamSpec (row).def;
    probe (processor).getLocks ().replace (table);

    for (int place = 1; place <= 7; ++place)
        processor.takeShoreFromFactory (place, place * 3);
}

void fullRestore (benchmark::State& state)
{
    auto source = makeDocument();
    fillFully (*source);
    juce::MemoryBlock block;
    source->getStateInformation (block);

    // The block goes into a second processor that was not filled: the first iteration restores
    // over a fresh document, the later ones over the restored state.
    auto processor = makeDocument();
    for (auto _ : state)
        processor->setStateInformation (block.getData(), (int) block.getSize());
    state.counters["block bytes"] = (double) block.getSize();
}

void fullSave (benchmark::State& state)
{
    auto processor = makeDocument();
    fillFully (*processor);
    for (auto _ : state)
    {
        // A new block in each iteration keeps its allocation inside the measured time.
        juce::MemoryBlock block;
        processor->getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }
}

void randomRoll (benchmark::State& state)
{
    auto processor = makeDocument();
    processor->setRandomSeed (1);
    const juce::StringArray all { "GEN", "EFX", "CUT", "STEPS", "DISTORT", "BEAM", "AFTERGLOW", "PAPER",
                                  "COLOR", "EARS", "LISTEN", "SCREEN", "LFO" };
    for (auto _ : state)
        processor->roll (all, 0.6f);
}

void resetAll (benchmark::State& state)
{
    auto processor = makeDocument();
    processor->setRandomSeed (2);
    const juce::StringArray all { "CUT", "STEPS", "DISTORT", "BEAM", "AFTERGLOW", "PAPER", "COLOR", "EARS",
                                  "LISTEN", "SCREEN", "LFO", "GEN", "EFX", "SHORES" };
    for (auto _ : state)
    {
        // Without new changes, a second reset would find the rows already reset. The roll and the
        // shore taken from the knobs give it work again, outside the measured time.
        state.PauseTiming();
        processor->roll ({ "GEN", "EFX", "CUT", "EARS" }, 1.0f);
        processor->takeShoreFromKnobs (3);
        state.ResumeTiming();
        processor->applyReset (all);
    }
}

void lockEdit (benchmark::State& state)
{
    auto processor = makeDocument();
    int turn = 0;
    for (auto _ : state)
    {
        // The new value must arrive between beginLockEdit and endLockEdit. Turn 3 sets step 3 to
        // 0.3 and turn 35 comes back to step 3 with 0.5, so a step gets a different value at its
        // next visit.
        processor->beginLockEdit (turn % 32);
        auto* parameter = processor->getRowParameter (42);
        parameter->setValueNotifyingHost ((float) (turn % 10) / 10.0f);
        processor->endLockEdit();
        ++turn;
    }
}

// A QUIETO toggle after the restore of a state that carried 20,000 elements it does not
// know: the restore leaves them out, so the toggle costs what it costs on a fresh state.
void toggleAfterAStateOfUnknowns (benchmark::State& state)
{
    auto source = makeDocument();
    juce::MemoryBlock block;
    source->getStateInformation (block);
    // Elements can be added to the XML form but not to the binary block, so the state is unpacked,
    // extended and packed again.
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    for (int i = 0; i < (int) state.range (0); ++i)
        xml->createNewChildElement ("UNKNOWN")->setAttribute ("n", i);
    juce::AudioProcessor::copyXmlToBinary (*xml, block);

    auto processor = makeDocument();
    processor->setStateInformation (block.getData(), (int) block.getSize());
    for (auto _ : state)
        processor->toggleFreeze();
}

void shoreChange (benchmark::State& state)
{
    auto processor = makeDocument();
    int turn = 0;
    for (auto _ : state)
    {
        // Turn 0 puts preset 0 in place 1 and turn 7 puts preset 7 there, so a place does not get
        // the same preset twice running.
        processor->takeShoreFromFactory (1 + turn % 7, turn % 68);
        ++turn;
    }
}
}

BENCHMARK (fullRestore)->Unit (benchmark::kMillisecond);
BENCHMARK (fullSave)->Unit (benchmark::kMillisecond);
BENCHMARK (randomRoll)->Unit (benchmark::kMicrosecond);
BENCHMARK (resetAll)->Unit (benchmark::kMicrosecond);
BENCHMARK (lockEdit)->Unit (benchmark::kMicrosecond);
BENCHMARK (shoreChange)->Unit (benchmark::kMicrosecond);
// Argument 0 is the baseline; the time with 20,000 unknown elements should be read against it.
BENCHMARK (toggleAfterAStateOfUnknowns)->Arg (0)->Arg (20000)->Unit (benchmark::kMicrosecond);
