// decode-sound <rate> <list>: for each line "<input file>\t<output file>" of
// the list, reads the input with JUCE's readers, mixes it to mono, resamples
// it to <rate> and writes it as raw little-endian 32-bit floats. Used by the
// training script to turn the drum samples into plain arrays.

#include "tools/SoundFile.h"

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: decode-sound <rate> <list>\n");
        return 2;
    }
    const double rate = std::atof (argv[1]);
    juce::StringArray lines;
    juce::File (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2])).readLines (lines);

    int failures = 0;
    for (const auto& line : lines)
    {
        if (line.trim().isEmpty())
            continue;
        const auto input = line.upToFirstOccurrenceOf ("\t", false, false);
        const auto output = line.fromFirstOccurrenceOf ("\t", false, false);
        std::vector<float> samples;
        double actualRate = 0.0;
        juce::String reason;
        if (! oska::tools::readMono (juce::File (input), rate, samples, actualRate, reason))
        {
            std::fprintf (stderr, "%s\n", reason.toRawUTF8());
            ++failures;
            continue;
        }
        juce::File out (output);
        out.deleteFile();
        juce::FileOutputStream stream (out);
        if (! stream.openedOk() || ! stream.write (samples.data(), samples.size() * sizeof (float)))
        {
            std::fprintf (stderr, "CAN'T WRITE %s\n", output.toRawUTF8());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
