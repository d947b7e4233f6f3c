/*
 * Holds the product's fixed MIDI job list and pad templates, and splits the text of a words file
 * into phrases. Both tables are built on the first call and then shared by reference, so callers
 * can keep the reference for the life of the program. Job targets are plain numbers that mix
 * parameter rows, pad axes and MIDI actions; describeMidiTarget tells them apart by range.
 */
#include "glimmora/engine/ProcessorJobs.h"

#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"
#include "oska/midimap/MidiMap.h"

namespace oska::glimmora
{
const std::vector<DescribedJob>& getJobs()
{
    static const std::vector<DescribedJob> kJobs = []
    {
        using namespace rows;
        // The number must match the Action enum in ProcessorMidi.cpp, where runMidi acts on it. 3
        // is actionQuieto there, so HIELO, FREEZE and QUIETO all toggle the same freeze.
        constexpr auto action = [] (int n) { return oska::MidiMap::kActionBase + n; };
        struct Row { const char* name; int target; };
        static const Row kTable[] = {
            { "MAIN 1", react },      { "MAIN 2", morph },      { "MAIN 3", stretch },    { "MAIN 4", tear },
            { "MAIN 5", melt },       { "MAIN 6", glow },       { "MAIN 7", flash },      { "MAIN 8", scan },
            { "MAIN 9", edges },      { "MAIN 10", wave },      { "MAIN 11", burn },      { "MAIN 12", bloom },
            { "MAIN 13", mutate },    { "MAIN 14", scrub },     { "MAIN 15", bright },    { "MAIN 16", contrast },
            { "SWITCH 1", cutOn },    { "SWITCH 2", distort },  { "SWITCH 3", beam },     { "SWITCH 4", afterglow },
            { "SWITCH 5", paperOn },  { "SWITCH 6", efxOn },    { "SWITCH 7", listenOn }, { "SWITCH 8", vaivenOn },
            { "PAD X", padAxes },     { "PAD Y", padAxes + 1 }, { "PAD Z", padAxes + 2 }, { "PAD W", padAxes + 3 },
            { "VAIVEN", vaivenPosition }, { "VAIV\xc3\x89N", vaivenPosition },
            { "RANDOM", action (0) }, { "NEXT PRESET", action (1) }, { "PREVIOUS PRESET", action (2) },
            { "HIELO", action (3) }, { "FREEZE", action (3) }, { "QUIETO", action (3) },
            { "TIDE", action (4) }, { "CUT", action (5) }, { "UNDO", action (6) }, { "REDO", action (7) },
        };

        std::vector<DescribedJob> jobs;
        // Read as UTF-8 because one name spells its É as the two bytes C3 89; read as plain ASCII
        // it would come out wrong.
        for (const auto& row : kTable)
            jobs.push_back ({ juce::String::fromUTF8 (row.name).trim().toUpperCase(), row.target });
        return jobs;
    }();
    return kJobs;
}

const std::vector<PadTemplateRow>& getPadTemplateRows()
{
    // Ids stand in the order X, Y, Z, W. An empty last list means four times false, so nothing is
    // pulled; in THE STADIUM the fourth corner alone pulls, taking paper to 0.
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
        // Trimming serves the test alone; the line goes in with its outer spaces.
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
            // Skips the second half of a CR LF pair, which would otherwise end another, empty
            // line. Looking ahead is fine at the end of the text, where the terminating zero is
            // read.
            if (c == '\r' && *p == '\n')
                ++p;
            start = p;
        }
        else
        {
            ++p;
        }
    }
    // The last line may have no line ending. After a trailing one this is empty and keep drops it.
    keep (juce::String (start, p));
    return words;
}
}
