/*
 * Builds the contents of the RANDOM and RESET docks from one table of parts. The order of kParts
 * gives the chip order, and firstIds takes the leading entries, so a dock can drop parts only from
 * the end. chipsOf pairs each id with its tooltip through partTip, while the quick picks and ticks
 * refer to parts by id and must use the table's spelling.
 */
#include "glimmora/ui/DockContents.h"

namespace oska::glimmora::ui
{
namespace
{
struct Part
{
    const char* id;
    const char* tip;   // UTF-8
};

// The parts in chip order; the RANDOM dock has all but the last.
constexpr Part kParts[] = {
    { "CUT", "CUT: its light, STEP, LENGTH, MORPH, ORDER, VIDEO LOCK, SPEED, STUTTER (RESET also lets go of QUIETO)" },
    { "STEPS", "STEPS: the 16 steps, each action and chance (RANDOM writes a pattern that reads as an edit; the first step always cuts)" },
    { "DISTORT", "DISTORT: its light, STRETCH, SLIT, MELT, TEAR" },
    { "BEAM", "BEAM: its light, SCAN, EDGES, WAVE, GRID" },
    { "AFTERGLOW", "AFTERGLOW: its light, GLOW, BURN, FLASH" },
    { "PAPER", "PAPER: its light, PATTERN, PAPER, FLUTTER" },
    { "COLOR", "COLOR: the COLOR knob, NOCHE, PALETTE, BLOOM" },
    { "EARS", "EARS: each ear's ROLE and SENS. RANDOM never changes what an ear hears (SOURCE, BAND, CHANNEL, NOTE); RESET puts those back too" },
    { "LISTEN", "LISTEN: its light, BARS, which ears lead each bar" },
    { "SCREEN", "SCREEN: BRIGHT, CONTRAST, GRAIN, ZOOM" },
    { "LFO", "LFO: the three LFOs: their lights, WAVE, RATE, TARGET, DEPTH" },
    { "GEN", "GEN" },
    { "EFX", "EFX" },
    { "SHORES", "SHORES: VAIV\xc3\x89N's shores B .. H, emptied (A is always the knobs)" },
};
// Taken from the table, so it follows when a part is added. SHORES has to stay last, since
// kPartCount - 1 is how both docks leave it out.
constexpr int kPartCount = (int) (sizeof (kParts) / sizeof (kParts[0]));

// count must not exceed kPartCount; the loop indexes the table without checking.
juce::StringArray firstIds (int count)
{
    juce::StringArray ids;
    for (int k = 0; k < count; ++k)
        ids.add (kParts[k].id);
    return ids;
}

std::vector<RandomDock::Chip> chipsOf (const juce::StringArray& ids)
{
    std::vector<RandomDock::Chip> chips;
    for (const auto& id : ids)
        chips.push_back ({ id, partTip (id) });
    return chips;
}

// Shared by both docks, so a change here alters the RANDOM pick THE LOOK and the RESET pick THE
// LOOK ONLY.
juce::StringArray theLook()
{
    return { "DISTORT", "BEAM", "AFTERGLOW", "PAPER", "COLOR" };
}
}

juce::String partTip (const juce::String& id)
{
    for (const auto& part : kParts)
        if (id == part.id)
            return juce::String::fromUTF8 (part.tip);
    return id;
}

DockContents randomDockContents()
{
    const auto all = firstIds (kPartCount - 1);
    DockContents dock;
    dock.chips = chipsOf (all);
    dock.quicks = { { "THE CUT", { "CUT", "STEPS" } },
                    { "THE LOOK", theLook() },
                    { "THE EARS", { "EARS", "LISTEN" } },
                    { "ALL", all } };
    // Only the ticks, chips and picks are set; the words keep the defaults of RandomDock::Words.
    dock.ticked = { "STEPS" };
    return dock;
}

DockContents resetDockContents()
{
    const auto all = firstIds (kPartCount);
    auto theLookOnly = theLook();
    // Added to a local copy, so SCREEN joins the look for RESET but not for RANDOM.
    theLookOnly.add ("SCREEN");

    DockContents dock;
    dock.chips = chipsOf (all);
    dock.quicks = { { "THE LOOK ONLY", theLookOnly },
                    { "ALL BUT THE SHORES", firstIds (kPartCount - 1) },
                    { "EVERYTHING", all } };
    dock.ticked = { "STEPS" };
    dock.words.title = "RESET";
    dock.words.action = "RESET";
    dock.words.close = "CANCEL";
    dock.words.actionTip = "RESET (RETURN): what is ticked goes back to the start, as one undo step";
    dock.words.closeTip = "CANCEL (ESC): nothing changes. The RESET key opens it again";
    dock.words.hint = "EVERYTHING ELSE STAYS. UNDO TAKES IT BACK.";
    dock.words.showAmount = false;
    return dock;
}
}
