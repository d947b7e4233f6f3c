#include "BenchHome.h"

#include "glimmora/engine/OskaGlimmoraProcessor.h"
#include "oska/folders/UserFolders.h"
#include "oska/xml/SafeXml.h"
#include "tests/common/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// The processor's start among the files it reads there (the remembered words, the MIDI
// map, the product description): with none, with the largest words file it takes, and
// with something hostile at all three places at once. The counters: the most memory one
// start added (growth_MB) and the process's peak resident memory (process_peak_MB).
namespace
{
std::vector<juce::File> startPlaces()
{
    return { OskaGlimmoraProcessor::getWordsFile(),
             oska::folders::music().getChildFile ("Ombrel Works/OSKA GLIMMORA/MIDI Map.xml"),
             oska::folders::music().getChildFile ("Ombrel Works/Controllers/Products/OSKA GLIMMORA.json") };
}

void clearPlaces()
{
    for (const auto& file : startPlaces())
        file.deleteRecursively();
}

// 0 a FIFO, 1 a link to the zero device, 2 a link to the null device, 3 a folder, 4 0 bytes,
// 5 the words' limit and one byte, 6 100 MB.
void putHostile (const juce::File& file, int kind)
{
    file.deleteRecursively();
    file.getParentDirectory().createDirectory();
    const auto* path = file.getFullPathName().toRawUTF8();
    switch (kind)
    {
        case 0: ::mkfifo (path, 0600); break;
        case 1: juce::File ("/dev/zero").createSymbolicLink (file, true); break;
        case 2: juce::File ("/dev/null").createSymbolicLink (file, true); break;
        case 3: file.createDirectory(); break;
        default:
            file.create();
            if (kind > 4)
                [[maybe_unused]] const int cut = ::truncate (path, kind == 5 ? (off_t) oska::glimmora::Words::kFileLimit + 1
                                                                             : (off_t) 100 << 20);
            break;
    }
}

// The process's peak resident memory since the last reset, in MB.
double processPeakMegabytes()
{
    std::ifstream status ("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:")
        {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
    return 0.0;
}

// One-letter lines: the most lines the words file's limit lets through.
void writeTheLargestWordsFile()
{
    const auto file = OskaGlimmoraProcessor::getWordsFile();
    file.getParentDirectory().createDirectory();
    std::string text;
    while (text.size() + 2 <= oska::glimmora::Words::kFileLimit)
        text += "A\n";
    file.replaceWithData (text.data(), text.size());
}

void measureStart (benchmark::State& state)
{
    double growth = 0.0, peak = 0.0;
    for (auto _ : state)
    {
        oska::test::PeakMemory meter;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        auto processor = std::make_unique<OskaGlimmoraProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        state.PauseTiming();
        growth = std::max (growth, (double) meter.peakGrowthBytes() / (1024.0 * 1024.0));
        peak = std::max (peak, processPeakMegabytes());
        processor = nullptr;
        state.ResumeTiming();
    }
    // The growth of the first run counts what the start takes; the process's peak holds
    // this benchmark program's own memory too.
    state.counters["growth_MB"] = growth;
    state.counters["process_peak_MB"] = peak;
}

void startWithNoFiles (benchmark::State& state)
{
    useBenchHome();
    clearPlaces();
    measureStart (state);
}

void startWithTheLargestWordsFile (benchmark::State& state)
{
    useBenchHome();
    clearPlaces();
    writeTheLargestWordsFile();
    measureStart (state);
    clearPlaces();
}

// What the picture side's read of the remembered words costs with the most the file lets
// through (a million one-letter lines): one shared list, whatever its length.
void rememberedWordsOfTheLargestFile (benchmark::State& state)
{
    useBenchHome();
    clearPlaces();
    writeTheLargestWordsFile();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    const auto processor = std::make_unique<OskaGlimmoraProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    for (auto _ : state)
        benchmark::DoNotOptimize (processor->rememberedWords());
    state.counters["words"] = (double) processor->rememberedWords()->size();
    clearPlaces();
}

void startAmongHostileFiles (benchmark::State& state)
{
    useBenchHome();
    clearPlaces();
    for (const auto& file : startPlaces())
        putHostile (file, (int) state.range (0));
    measureStart (state);
    clearPlaces();
}
}

BENCHMARK (startWithNoFiles)->Unit (benchmark::kMillisecond);
BENCHMARK (startWithTheLargestWordsFile)->Unit (benchmark::kMillisecond);
BENCHMARK (startAmongHostileFiles)->DenseRange (0, 6)->Unit (benchmark::kMillisecond);
BENCHMARK (rememberedWordsOfTheLargestFile)->Unit (benchmark::kNanosecond);
