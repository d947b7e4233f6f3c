#include "glimmora/engine/ProcessorJobs.h"

#include "glimmora/catalogue/ParamSpec.h"

namespace oska::glimmora
{
const std::vector<DescribedJob>& getJobs()
{
    static const std::vector<DescribedJob> kJobs = []
    {
        struct Row { const char* name; int target; };
        static const Row kTable[] = {
            { "MAIN 1", 173 },  { "MAIN 2", 3 },    { "MAIN 3", 42 },   { "MAIN 4", 45 },
            { "MAIN 5", 44 },   { "MAIN 6", 52 },   { "MAIN 7", 54 },   { "MAIN 8", 47 },
            { "MAIN 9", 48 },   { "MAIN 10", 49 },  { "MAIN 11", 53 },  { "MAIN 12", 62 },
            { "MAIN 13", 177 }, { "MAIN 14", 265 }, { "MAIN 15", 122 }, { "MAIN 16", 123 },
            { "SWITCH 1", 0 },  { "SWITCH 2", 41 }, { "SWITCH 3", 46 }, { "SWITCH 4", 51 },
            { "SWITCH 5", 55 }, { "SWITCH 6", 156 }, { "SWITCH 7", 111 }, { "SWITCH 8", 126 },
            { "PAD X", 317 },   { "PAD Y", 318 },   { "PAD Z", 319 },   { "PAD W", 320 },
            { "VAIVEN", 127 },  { "VAIV\xc3\x89N", 127 },
            { "RANDOM", 100000 }, { "NEXT PRESET", 100001 }, { "PREVIOUS PRESET", 100002 },
            { "HIELO", 100003 }, { "FREEZE", 100003 }, { "QUIETO", 100003 },
            { "TIDE", 100004 }, { "CUT", 100005 }, { "UNDO", 100006 }, { "REDO", 100007 },
        };

        std::vector<DescribedJob> jobs;
        for (const auto& row : kTable)
            jobs.push_back ({ juce::String::fromUTF8 (row.name).trim().toUpperCase(), row.target });
        return jobs;
    }();
    return kJobs;
}

const std::vector<PadTemplateRow>& getPadTemplateRows()
{
    static const std::vector<PadTemplateRow> kTemplates = {
        { "THE FLESH",        false, { "stretch", "melt", "tear", "slit" },            {} },
        { "THE BEAM",         false, { "edges", "scan", "wave", "grid" },              {} },
        { "NOCHE TO COLOR",   false, { "color", "bloom", "glow", "edges" },            {} },
        { "THE AFTERGLOW",    false, { "glow", "burn", "flash", "contrast" },          {} },
        { "THE PAPER",        false, { "paper", "flutter", "color", "bloom" },         {} },
        { "THE CUT",          false, { "morph", "speed", "stretch", "glow" },          {} },
        { "THE TUBE",         false, { "scan", "grain", "contrast", "zoom" },          {} },
        { "RUBBER AND LIGHT", false, { "stretch", "flash", "glow", "melt" },           {} },
        { "ONLY THE BEAM",    true,  { "edges", "scan", "wave", "glow" },              { false, false, false, false } },
        { "MELTDOWN",         true,  { "melt", "slit", "burn", "glow" },               { false, false, false, false } },
        { "THE STADIUM",      true,  { "color", "bloom", "flash", "paper" },           { false, false, false, true } },
        { "CLEAN PICTURE",    true,  { "stretch", "tear", "scan", "grain" },           { true, true, true, true } },
        { "THE EFX",          false, { "fx1Amount", "fx2Amount", "fx3Amount", "fx4Amount" }, {} },
        { "THE GENERATOR",    false, { "genDensity", "genMotion", "genDetail", "fx1Shape" }, {} },
    };
    return kTemplates;
}

juce::StringArray parseRememberedWords (const juce::String& text)
{
    juce::StringArray words;
    auto keep = [&words] (const juce::String& line)
    {
        if (line.trim().isNotEmpty())
            words.add (line);
    };

    auto p = text.getCharPointer();
    auto start = p;
    while (! p.isEmpty())
    {
        const auto c = *p;
        if (c == '\n' || c == '\r')
        {
            keep (juce::String (start, p));
            ++p;
            if (c == '\r' && *p == '\n')
                ++p;
            start = p;
        }
        else
        {
            ++p;
        }
    }
    keep (juce::String (start, p));
    return words;
}
}
