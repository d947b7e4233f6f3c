#include "BenchHome.h"

#include "glimmora/engine/OskaGlimmoraProcessor.h"
#include "glimmora/ui/MidiLinksMenu.h"
#include "oska/midimap/MidiMap.h"

#include <benchmark/benchmark.h>

// Opening the MIDI key's menu: the links are listed, the Controllers folder is walked and
// every map found is read again for its name, as each opening does.
namespace
{
void openLinksMenu (benchmark::State& state)
{
    useBenchHome();
    const int maps = (int) state.range (0);
    const int links = (int) state.range (1);

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto processor = std::make_unique<OskaGlimmoraProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    auto& map = *processor->getMidiMap();
    map.setPersistent (false);
    map.fromTree (juce::ValueTree ("MIDI_MAP"), false);
    for (int i = 0; i < links; ++i)
        map.addLink (oska::MidiMap::USER, oska::MidiMap::CC, 1 + i / 128, i % 128, i % 317, oska::MidiMap::kLearnedWord);

    // Maps of a usual size: one controller of 16 knobs, each on a parameter.
    const auto folder = oska::MidiMap::controllersFolder().getChildFile ("bench");
    folder.deleteRecursively();
    folder.createDirectory();
    juce::String controls, assign;
    for (int k = 0; k < 16; ++k)
    {
        controls << (k > 0 ? ", " : "") << "{\"id\": \"k" << k << "\", \"cc\": " << (20 + k) << "}";
        assign << (k > 0 ? ", " : "") << "{\"control\": \"k" << k << "\", \"param\": \"" << oska::glimmora::getParamSpec (40 + k).id << "\"}";
    }
    for (int i = 0; i < maps; ++i)
        folder.getChildFile ("controller " + juce::String (i) + ".oskamap")
            .replaceWithText ("{\"oskamap\": 1, \"name\": \"CONTROLLER " + juce::String (i) + "\", \"controller\": {\"controls\": ["
                              + controls + "]}, \"templates\": [{\"assign\": [" + assign + "]}]}");

    oska::glimmora::ui::MidiLinksMenu menu (*processor);
    for (auto _ : state)
    {
        auto built = menu.build();
        benchmark::DoNotOptimize (built);
    }
    state.counters["maps"] = (double) menu.getFoundMaps().size();
    folder.deleteRecursively();
}
}

BENCHMARK (openLinksMenu)->Args ({ 280, 48 })->Unit (benchmark::kMillisecond);
