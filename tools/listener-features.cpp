// listener-features [--rate <Hz>] <sound file> <output file> [<sound file> <output file> ...]
//
// Runs the instrument's own analyser over each sound file (mono mix, optional
// resampling) in sub-blocks of 64 samples, exactly as the engine does, and
// writes one line per hit record:
//   time detector p_kick p_snare p_hats p_bass level_kick level_snare level_hats level_bass f0 .. f35
// where time is the second of the sample on which the hit completed.

#include "glimmora/engine/Listener.h"
#include "tools/SoundFile.h"

#include <cstdio>
#include <memory>

namespace
{
    bool analyse (const juce::File& input, const juce::File& output, double rate)
    {
        std::vector<float> samples;
        double actualRate = 0.0;
        juce::String reason;
        if (! oska::tools::readMono (input, rate, samples, actualRate, reason))
        {
            std::fprintf (stderr, "%s\n", reason.toRawUTF8());
            return false;
        }

        std::FILE* out = std::fopen (output.getFullPathName().toRawUTF8(), "w");
        if (out == nullptr)
        {
            std::fprintf (stderr, "CAN'T WRITE %s\n", output.getFullPathName().toRawUTF8());
            return false;
        }

        auto listener = std::make_unique<oska::glimmora::Listener>();
        listener->prepare (actualRate);
        const int total = (int) samples.size();
        for (int first = 0; first < total; first += 64)
        {
            const int n = std::min (64, total - first);
            listener->run (samples.data() + first, n);
            for (int h = 0; h < listener->hitCount; ++h)
            {
                const auto& hit = listener->hits[h];
                std::fprintf (out, "%.6f %d", (first + hit.sample) / actualRate, hit.detector);
                for (float p : hit.probability)
                    std::fprintf (out, " %.7g", p);
                for (float l : hit.classLevel)
                    std::fprintf (out, " %.7g", l);
                for (float f : hit.features)
                    std::fprintf (out, " %.9g", f);
                std::fprintf (out, "\n");
            }
        }
        return std::fclose (out) == 0;
    }
}

int main (int argc, char** argv)
{
    double rate = 0.0;
    int a = 1;
    if (argc > 2 && juce::String (argv[1]) == "--rate")
    {
        rate = std::atof (argv[2]);
        a = 3;
    }
    if (argc - a < 2 || (argc - a) % 2 != 0)
    {
        std::fprintf (stderr, "usage: listener-features [--rate <Hz>] <sound file> <output file> ...\n");
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    int failures = 0;
    for (; a + 1 < argc; a += 2)
        if (! analyse (cwd.getChildFile (argv[a]), cwd.getChildFile (argv[a + 1]), rate))
            ++failures;
    return failures == 0 ? 0 : 1;
}
