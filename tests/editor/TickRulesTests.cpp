#include "glimmora/catalogue/EfxTips.h"
#include "glimmora/editor/TickRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace oska::glimmora;

namespace
{
constexpr double none = -1.0;   // no mark, in the tables below

std::optional<double> mark (double value)
{
    return value == none ? std::nullopt : std::optional<double> (value);
}

// A frame where ear e listens and hits at level v.
Frame hit (int ear, float v)
{
    Frame f;
    f.earListening[ear] = true;
    f.earHitLevel[ear] = v;
    return f;
}
}

// A knob's mark shows only past 0.004 from its own value, moves only past 0.0015 and goes
// with fresh values; nothing is written while it stays as it is.
TEST (HeardMarks, KnobsAndFaders)
{
    const struct
    {
        double shown;
        bool fresh;
        double heard, own;
        bool write;
        double mark;
    } cases[] = {
        { none, true, 0.004, 0.0, false, none },
        { none, true, 0.0041, 0.0, true, 0.0041 },
        { none, true, 0.0, 0.0041, true, 0.0 },
        { none, false, 0.9, 0.0, false, none },
        { 0.0, true, 0.0015, 0.5, false, none },
        { 0.0, true, 0.0016, 0.5, true, 0.0016 },
        { 0.3, true, 0.5, 0.5, true, none },
        { 0.3, false, 0.9, 0.5, true, none },
        { 0.3, true, std::numeric_limits<double>::quiet_NaN(), 0.5, true, none },
        { none, true, 7.0, 0.5, true, 1.0 },
    };
    for (const auto& c : cases)
    {
        const auto change = sliderMark (mark (c.shown), c.fresh, c.heard, c.own);
        EXPECT_EQ (change.write, c.write) << c.shown << " " << c.heard << " " << c.own;
        if (change.write)
        {
            EXPECT_EQ (change.mark, mark (c.mark)) << c.shown << " " << c.heard << " " << c.own;
        }
    }
}

// A switch carries the heard state while it disagrees with its own; a mark that stays is
// not written again.
TEST (HeardMarks, SwitchKeys)
{
    const struct
    {
        std::optional<bool> shown;
        bool fresh;
        float heard, raw;
        bool write;
        std::optional<bool> mark;
    } cases[] = {
        { {}, true, 1.0f, 1.0f, false, {} },
        { {}, true, 0.5f, 0.49f, true, true },
        { {}, true, 0.0f, 1.0f, true, false },
        { true, true, 1.0f, 0.0f, false, {} },
        { true, true, 1.0f, 1.0f, true, {} },
        { true, false, 1.0f, 0.0f, true, {} },
        { {}, true, std::numeric_limits<float>::quiet_NaN(), 1.0f, false, {} },
    };
    for (const auto& c : cases)
    {
        const auto change = keyMark (c.shown, c.fresh, c.heard, c.raw);
        EXPECT_EQ (change.write, c.write) << c.heard << " " << c.raw;
        EXPECT_EQ (change.mark, c.mark) << c.heard << " " << c.raw;
    }
}

// A choice box shows the heard choice while fresh and different (halves to even), else
// its own; a heard value that is no number shows its own.
TEST (HeardMarks, ChoiceBoxes)
{
    const struct
    {
        bool fresh;
        float heard, raw;
        bool shown;
        int choice;
    } cases[] = {
        { true, 3.0f, 1.0f, true, 3 },
        { false, 3.0f, 1.0f, false, 1 },
        { true, 2.5f, 2.0f, false, 2 },
        { true, 3.5f, 3.0f, true, 4 },
        { true, 1.4f, 1.0f, false, 1 },
        { true, std::numeric_limits<float>::infinity(), 5.0f, false, 5 },
    };
    for (const auto& c : cases)
    {
        const auto shown = choiceShown (c.fresh, c.heard, c.raw);
        EXPECT_EQ (shown.heard, c.shown) << c.heard << " " << c.raw;
        EXPECT_EQ (shown.choice, c.choice) << c.heard << " " << c.raw;
    }

    EXPECT_EQ (heardChoiceId (0.0f), 1);
    EXPECT_EQ (heardChoiceId (14.9f), 15);
    EXPECT_EQ (heardChoiceId (std::numeric_limits<float>::quiet_NaN()), 0);
}

// A new high shows at once; the peak holds for 1501 ms on the wrapping counter, then
// takes the input; a lower input lets the level fall by 0.86 a tick.
TEST (ReactionMeter, HighsAtOncePeakHeldThenFalls)
{
    float level = 0.0f, peak = 0.0f;
    juce::uint32 peakTime = 0;
    const juce::uint32 start = 0xffffff00u;

    stepMeter (0.8f, start, level, peak, peakTime);
    EXPECT_FLOAT_EQ (level, 0.8f);
    EXPECT_FLOAT_EQ (peak, 0.8f);

    stepMeter (0.1f, start + 33, level, peak, peakTime);
    EXPECT_FLOAT_EQ (level, 0.8f * 0.86f);
    EXPECT_FLOAT_EQ (peak, 0.8f);
    stepMeter (0.1f, start + 1500, level, peak, peakTime);
    EXPECT_FLOAT_EQ (peak, 0.8f) << "held for 1500 ms";
    stepMeter (0.1f, start + 1501, level, peak, peakTime);
    EXPECT_FLOAT_EQ (peak, 0.1f) << "and no longer at 1501";
    EXPECT_EQ (peakTime, start + 1501);

    stepMeter (0.3f, start + 1534, level, peak, peakTime);
    EXPECT_FLOAT_EQ (peak, 0.3f) << "a new high is taken at once";

    // REACT scales the input, and the ears count only while they listen.
    Frame f = hit (2, 0.4f);
    f.earHitLevel[5] = 0.9f;
    f.bloom = 0.2f;
    EXPECT_FLOAT_EQ (meterInput (f, 2.0f), 0.8f);
    EXPECT_FLOAT_EQ (meterInput (f, 0.0f), 0.0f);
}

// A light jumps to its input, falls by 0.82 a tick and stops repainting once a tick moves
// it by 0.01 or less.
TEST (ModuleLights, FallAndStopRepainting)
{
    float light = 0.0f;
    EXPECT_TRUE (stepLight (light, 1.0f));
    EXPECT_FLOAT_EQ (light, 1.0f);

    int ticks = 0;
    float before = light;
    while (stepLight (light, 0.0f))
    {
        EXPECT_FLOAT_EQ (light, before * 0.82f);
        EXPECT_GT (before - light, 0.01f);
        before = light;
        ++ticks;
    }
    EXPECT_LE (before - light, 0.01f);
    EXPECT_GT (ticks, 10);
    EXPECT_FALSE (stepLight (light, 0.0f)) << "still";
    EXPECT_TRUE (stepLight (light, 2.0f));
    EXPECT_FLOAT_EQ (light, 1.0f) << "an input is held to 1";
}

// Each module's light input from the frame and the rows it reads.
TEST (ModuleLights, InputTable)
{
    LightRows off;
    LightRows allOn;
    allOn.react = 2.0f;
    allOn.distort = allOn.beam = allOn.afterglow = allOn.paper = allOn.listen = allOn.source = allOn.efx = 1.0f;
    allOn.efxType = { 1.0f, 0.0f, 3.0f, 2.0f };
    allOn.efxFollow = { 3.0f, 5.0f, 0.0f, 9.0f };

    Frame f = hit (2, 0.5f);
    f.earListening[4] = true;
    f.earHitLevel[4] = 0.3f;
    f.stretch = 0.1f;
    f.melt = 0.2f;
    f.flash = 0.25f;
    f.paper = 0.05f;
    f.bloom = 0.15f;
    f.cuts = 7;
    f.bar = 3;

    const auto lit = lightInputs (f, 0.6f, allOn, 6, 2, 4);
    const float expected[kLights] = { 0.6f, 1.0f, 0.4f, 0.35f, 0.5f, 0.1f, 0.3f, 0.5f, 1.0f, 0.0f, 0.0f, 0.5f, 0.5f };
    for (int i = 0; i < kLights; ++i)
        EXPECT_FLOAT_EQ (lit[(size_t) i], expected[i]) << "light " << i;

    // Switches off, nothing new: COLOR and EARS still follow; GENERATOR only with an empty pool.
    const auto dim = lightInputs (f, 0.0f, off, 7, 3, 4);
    const float dimmed[kLights] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.15f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    for (int i = 0; i < kLights; ++i)
        EXPECT_FLOAT_EQ (dim[(size_t) i], dimmed[i]) << "light " << i;
    EXPECT_FLOAT_EQ (lightInputs (f, 0.0f, off, 7, 3, 0)[11], 0.5f);

    // A light's four bands around its panel.
    const auto bands = lightBands ({ 100, 200, 300, 150 });
    EXPECT_EQ (bands[0], juce::Rectangle<int> (94, 194, 312, 40));
    EXPECT_EQ (bands[1], juce::Rectangle<int> (94, 194, 10, 162));
    EXPECT_EQ (bands[2], juce::Rectangle<int> (396, 194, 10, 162));
    EXPECT_EQ (bands[3], juce::Rectangle<int> (94, 346, 312, 10));
}

// Frames with levels that are no numbers or far out of range leave every meter and light
// finite and in its range.
TEST (ModuleLights, BadFramesStayInRange)
{
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), 1.0e30f, -1.0e30f,
                             std::numeric_limits<float>::infinity() })
    {
        Frame f;
        for (auto* v : { &f.flash, &f.stretch, &f.tear, &f.melt, &f.bloom, &f.paper, &f.punch, &f.shake, &f.invert,
                         &f.ink, &f.strobe })
            *v = bad;
        for (int e = 0; e < 8; ++e)
        {
            f.earHitLevel[e] = bad;
            f.earListening[e] = true;
        }
        LightRows rows;
        rows.react = 2.0f;
        rows.distort = rows.afterglow = rows.paper = rows.efx = 1.0f;
        rows.efxType = { bad, 1.0f, 1.0f, 1.0f };
        rows.efxFollow = { bad, -1.0e30f, 1.0e30f, 8.0f };

        float level = 0.0f, peak = 0.0f;
        juce::uint32 peakTime = 0;
        stepMeter (meterInput (f, rows.react), 100, level, peak, peakTime);
        stepMeter (meterInput (f, rows.react), 133, level, peak, peakTime);
        EXPECT_TRUE (std::isfinite (level) && level >= 0.0f && level <= 2.0f) << bad;
        EXPECT_TRUE (std::isfinite (peak) && peak >= 0.0f && peak <= 2.0f) << bad;

        std::array<float, kLights> lights;
        lights.fill (bad);
        const auto inputs = lightInputs (f, level, rows, 0, 0, 0);
        for (int i = 0; i < kLights; ++i)
        {
            stepLight (lights[(size_t) i], inputs[(size_t) i]);
            EXPECT_TRUE (std::isfinite (lights[(size_t) i]) && lights[(size_t) i] >= 0.0f && lights[(size_t) i] <= 1.0f)
                << "light " << i << " at " << bad;
        }
        EXPECT_EQ (efxTypeTip (0, bad).upToFirstOccurrenceOf (":", false, false), "EFX 1");
    }
}

// The EFX slots' tooltips name the slot and the tip of its type, held to 0 .. 21.
TEST (EfxTooltips, SlotAndType)
{
    EXPECT_EQ (efxTypeTip (0, 0.0f), "EFX 1: OFF");
    EXPECT_EQ (efxTypeTip (3, 5.7f), "EFX 4: " + getEfxTip (5));
    EXPECT_EQ (efxTypeTip (1, 99.0f), "EFX 2: " + getEfxTip (21));
    EXPECT_EQ (efxTypeTip (2, -4.0f), "EFX 3: OFF");
}

// The help column takes the nearest "help" (even an empty one), else the nearest tooltip,
// and nothing over the editor itself, the column or anything outside the editor.
TEST (HelpFeed, NearestHelpOrTooltip)
{
    juce::Component editor, panel, inner, stranger, helpColumn, inColumn;
    juce::TextButton key, plain;
    editor.addChildComponent (panel);
    panel.addChildComponent (inner);
    inner.addChildComponent (key);
    panel.addChildComponent (plain);
    editor.addChildComponent (helpColumn);
    helpColumn.addChildComponent (inColumn);

    key.setTooltip ("KEY: its own tip");
    plain.setTooltip ({});
    panel.getProperties().set ("help", "PANEL: its help");
    inColumn.getProperties().set ("help", "NOT THIS");

    EXPECT_EQ (helpTextUnder (&key, editor, &helpColumn), "KEY: its own tip");
    EXPECT_EQ (helpTextUnder (&plain, editor, &helpColumn), "PANEL: its help");
    EXPECT_EQ (helpTextUnder (&inner, editor, &helpColumn), "PANEL: its help");
    inner.getProperties().set ("help", "");
    EXPECT_EQ (helpTextUnder (&key, editor, &helpColumn), "KEY: its own tip");
    EXPECT_EQ (helpTextUnder (&inner, editor, &helpColumn), "") << "an empty help ends the walk";
    EXPECT_EQ (helpTextUnder (&editor, editor, &helpColumn), "");
    EXPECT_EQ (helpTextUnder (&stranger, editor, &helpColumn), "");
    EXPECT_EQ (helpTextUnder (&inColumn, editor, &helpColumn), "");
    EXPECT_EQ (helpTextUnder (nullptr, editor, &helpColumn), "");
}
