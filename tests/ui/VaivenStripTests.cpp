#include "common/FakeDoor.h"
#include "engine/ProcessorRig.h"

#include "glimmora/catalogue/RowModules.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/StepNames.h"
#include "glimmora/ui/VaivenStrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace oska::glimmora;
using oska::glimmora::ui::VaivenStrip;

namespace
{
const juce::String kVaiven = juce::String::fromUTF8 ("VAIVÉN");

juce::MouseEvent eventAt (juce::Component& c, juce::Point<float> p,
                          juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), p, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &c, &c, now, p, now, 1, false };
}

void click (juce::Component& c, juce::Point<float> p)
{
    c.mouseDown (eventAt (c, p));
    c.mouseUp (eventAt (c, p));
}

// A real processor with the strip as the editor lays it out: 572 x 56 with PAD off,
// 552 x 112 with it on; the status texts it says, kept.
struct StripRig
{
    explicit StripRig (bool pad)
    {
        setRow (*processor, rows::vaivenPad, pad ? 1.0f : 0.0f);
        strip.setSize (pad ? 552 : 572, pad ? 112 : 56);
        strip.onSay = [this] (const juce::String& text) { said.add (text); };
    }

    float value (int row) const { return processor->getRawValue (row); }
    juce::String newestStep() const { return stepLabel (probe (*processor).getUndoManager ().getUndoDescription()); }

    std::unique_ptr<OskaGlimmoraProcessor> processor = makeProcessor (true);
    VaivenStrip strip { *processor };
    juce::StringArray said;
};

// UNDO takes back the newest step, which bears this label, and the rows are as before.
void expectUndoes (StripRig& rig, const juce::String& label, std::initializer_list<std::pair<int, float>> before)
{
    juce::String undone;
    ASSERT_TRUE (rig.processor->undo (undone));
    EXPECT_EQ (undone, label);
    for (const auto& [row, value] : before)
        EXPECT_NEAR (rig.value (row), value, 1e-6f) << row;
}

// Counts the gestures a parameter begins and ends.
struct GestureCount : juce::AudioProcessorParameter::Listener
{
    explicit GestureCount (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCount() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }

    juce::AudioProcessorParameter& parameter;
    int begun = 0, ended = 0;
};

ShoreSet::value_type shoreOf (const juce::String& name, const ValueSet& values)
{
    return Shore { name, values };
}

ValueSet nothingHeld()
{
    ValueSet values;
    values.fill (std::numeric_limits<float>::quiet_NaN());
    return values;
}

// What a take puts in a shore: every row but those a taken shore leaves to the knobs.
ValueSet takenFrom (const ValueSet& source)
{
    auto values = source;
    for (int row = 0; row < kParamCount; ++row)
        if (takenShoreLeavesEmpty (row))
            values[(size_t) row] = std::numeric_limits<float>::quiet_NaN();
    return values;
}

int presetWithAnAccent()
{
    const auto& presets = getFactoryPresets();
    for (size_t p = 0; p < presets.size(); ++p)
        if (! presets[p].name.toUpperCase().containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "))
            return (int) p;
    return 1;
}
}

//==============================================================================
// Geometry.

// The ferry's position runs from the centre of cell A to the centre of the route's last
// cell, whatever the width; beyond either end it holds.
TEST (VaivenStripGeometry, FerryPositionUnderThePointer)
{
    struct Case { float x; float width; int count; float position; };
    const Case cases[] = {
        { -40.0f, 572.0f, 2, 0.0f },   { 0.0f, 572.0f, 2, 0.0f },     { 35.75f, 572.0f, 2, 0.0f },
        { 71.5f, 572.0f, 2, 0.5f },    { 107.25f, 572.0f, 2, 1.0f },  { 400.0f, 572.0f, 2, 1.0f },
        { 20.0f, 572.0f, 8, 0.0f },    { 286.0f, 572.0f, 8, 0.5f },   { 536.25f, 572.0f, 8, 1.0f },
        { 571.0f, 572.0f, 8, 1.0f },   { 5.0f, 0.0f, 2, 1.0f },       { 0.0f, 0.0f, 8, 0.0f },
        { 50.0f, 572.0f, 99, 0.0284715f },                                // a route past eight shores is eight
    };
    for (const auto& c : cases)
        EXPECT_NEAR (VaivenStrip::ferryPositionUnder (c.x, c.width, c.count), c.position, 1e-5f)
            << c.x << " on " << c.width << " with " << c.count;
}

// The pad square is 111 on the editor's 112-pixel strip; y grows upward, so the top left
// corner is PAD X 0, PAD Y 1; the margin around the square clamps to its edges. No height
// gives a square below 1.
TEST (VaivenStripGeometry, PadMappingAndSquareSide)
{
    struct Side { int height; float side; };
    for (const auto& c : { Side { 0, 1.0f }, Side { 1, 1.0f }, Side { 2, 1.0f }, Side { 112, 111.0f },
                           Side { 132, 131.0f }, Side { 133, 131.0f }, Side { 900, 131.0f } })
        EXPECT_EQ (VaivenStrip::squareSide (c.height), c.side) << c.height;

    struct Case { float x, y, padX, padY; };
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 1.0f },       { 0.5f, 111.5f, 0.0f, 0.0f },   { 111.5f, 0.5f, 1.0f, 1.0f },
        { 56.0f, 56.0f, 0.5f, 0.5f },     { -3.5f, 115.4f, 0.0f, 0.0f },  { 115.4f, -3.5f, 1.0f, 1.0f },
        { 28.25f, 83.75f, 0.25f, 0.25f },
    };
    for (const auto& c : cases)
    {
        const auto v = VaivenStrip::padValueUnder ({ c.x, c.y }, 111.0f);
        EXPECT_NEAR (v.x, c.padX, 1e-5f) << c.x << ", " << c.y;
        EXPECT_NEAR (v.y, c.padY, 1e-5f) << c.x << ", " << c.y;
    }
    const auto tiny = VaivenStrip::padValueUnder ({ 3.0f, 3.0f }, 0.0f);
    EXPECT_TRUE (std::isfinite (tiny.x) && std::isfinite (tiny.y));
}

TEST (VaivenStripGeometry, CornerWeightsShareTheSound)
{
    struct Case { float x, y; std::array<float, 4> weights; };
    const Case cases[] = {
        { 0.0f, 0.0f, { 1.0f, 0.0f, 0.0f, 0.0f } },   { 1.0f, 0.0f, { 0.0f, 1.0f, 0.0f, 0.0f } },
        { 0.0f, 1.0f, { 0.0f, 0.0f, 1.0f, 0.0f } },   { 1.0f, 1.0f, { 0.0f, 0.0f, 0.0f, 1.0f } },
        { 0.5f, 0.5f, { 0.25f, 0.25f, 0.25f, 0.25f } }, { 0.25f, 0.75f, { 0.1875f, 0.0625f, 0.5625f, 0.1875f } },
    };
    for (const auto& c : cases)
    {
        const auto w = VaivenStrip::cornerWeights (c.x, c.y);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR (w[k], c.weights[k], 1e-6f) << c.x << ", " << c.y << " corner " << k;
        EXPECT_NEAR (w[0] + w[1] + w[2] + w[3], 1.0f, 1e-6f);
    }
}

// What a press reaches: the gaps between the square and the rows, between rows and
// between cells belong to nothing.
TEST (VaivenStripGeometry, DeadZonesBelongToNothing)
{
    using Spot = VaivenStrip::Spot;
    struct Case { bool pad; float x, y; Spot spot; int shore; };
    const Case cases[] = {
        { true, -3.5f, -3.5f, Spot::puck, -1 },     { true, 115.4f, 115.4f, Spot::puck, -1 },
        { true, 115.5f, 50.0f, Spot::nothing, -1 }, { true, 150.0f, 10.0f, Spot::nothing, -1 },
        { true, 160.0f, 0.0f, Spot::shore, 0 },     { true, 300.0f, 18.9f, Spot::shore, 0 },
        { true, 300.0f, 19.0f, Spot::nothing, -1 }, { true, 300.0f, 20.9f, Spot::nothing, -1 },
        { true, 300.0f, 21.0f, Spot::shore, 1 },    { true, 300.0f, 41.0f, Spot::nothing, -1 },
        { true, 300.0f, 42.0f, Spot::shore, 2 },    { true, 551.9f, 81.9f, Spot::shore, 3 },
        { true, 552.0f, 70.0f, Spot::nothing, -1 }, { true, 300.0f, 82.0f, Spot::nothing, -1 },
        { true, 300.0f, 100.0f, Spot::nothing, -1 },
        { false, 1.9f, 10.0f, Spot::nothing, -1 },  { false, 2.0f, 10.0f, Spot::shore, 0 },
        { false, 69.4f, 29.9f, Spot::shore, 0 },    { false, 69.5f, 10.0f, Spot::nothing, -1 },
        { false, 73.5f, 0.0f, Spot::shore, 1 },     { false, 569.9f, 10.0f, Spot::shore, 7 },
        { false, 570.0f, 10.0f, Spot::nothing, -1 }, { false, 100.0f, 30.0f, Spot::nothing, -1 },
        { false, 100.0f, 31.9f, Spot::nothing, -1 }, { false, 100.0f, 32.0f, Spot::track, -1 },
        { false, 900.0f, 55.0f, Spot::track, -1 },
    };
    StripRig ferry (false), pad (true);
    for (const auto& c : cases)
    {
        const auto t = (c.pad ? pad : ferry).strip.targetAt ({ c.x, c.y });
        EXPECT_EQ (t.spot, c.spot) << (c.pad ? "pad " : "ferry ") << c.x << ", " << c.y;
        EXPECT_EQ (t.shore, c.shore) << (c.pad ? "pad " : "ferry ") << c.x << ", " << c.y;
    }
}

// The curve TIDE draws: STEP runs along the square's edge through every corner; SINE is a
// circle of radius 0.3 around the knobs held to 0.3 .. 0.7; every shape closes.
TEST (VaivenStripGeometry, TidePathFollowsTheSoundsCurve)
{
    const float s = 111.0f;
    const auto step = VaivenStrip::tidePath (2, 0.5f, 0.5f, s);
    EXPECT_EQ (step.getBounds(), juce::Rectangle<float> (0.5f, 0.5f, s, s));

    const auto sine = VaivenStrip::tidePath (0, 0.9f, 0.1f, s).getBounds();
    EXPECT_NEAR (sine.getCentreX(), 0.5f + 0.7f * s, 0.05f);
    EXPECT_NEAR (sine.getCentreY(), s + 0.5f - 0.3f * s, 0.05f);
    EXPECT_NEAR (sine.getWidth(), 0.6f * s, 0.05f);

    for (int shape : { 0, 1, 2, 3, 7, -1 })
    {
        const auto path = VaivenStrip::tidePath (shape, 0.5f, 0.5f, s);
        juce::Path::Iterator it (path);
        int segments = 0;
        juce::Point<float> first, last;
        while (it.next())
        {
            if (it.elementType == juce::Path::Iterator::startNewSubPath)
                first = { it.x1, it.y1 };
            else
                ++segments;
            last = { it.x1, it.y1 };
        }
        EXPECT_EQ (segments, 96) << shape;
        EXPECT_EQ (first, last) << shape;
        EXPECT_TRUE (juce::Rectangle<float> (0.5f, 0.5f, s, s).expanded (0.001f).contains (path.getBounds())) << shape;
    }
}

//==============================================================================
// The pointer, over a real processor.

// A press on the track is already the step: nothing needs to move after it. A drag adds
// to the same step, and UNDO takes the whole drag back.
TEST (VaivenStripEvents, AFerryPressIsOneStepWithItsDrag)
{
    StripRig rig (false);
    setRow (*rig.processor, rows::vaivenRoute, 0.0f);   // 2 SHORES
    const float before = rig.value (rows::vaivenPosition);
    ASSERT_LT (before, 0.5f);

    auto* position = rig.processor->getRowParameter (rows::vaivenPosition);
    GestureCount gestures (*position);
    rig.strip.mouseDown (eventAt (rig.strip, { 71.5f, 43.0f }));
    EXPECT_NEAR (rig.value (rows::vaivenPosition), 0.5f, 1e-3f);
    rig.strip.mouseUp (eventAt (rig.strip, { 71.5f, 43.0f }));
    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.ended, 1);

    expectUndoes (rig, kVaiven + "  THE FERRY", { { rows::vaivenPosition, before } });

    rig.strip.mouseDown (eventAt (rig.strip, { 10.0f, 50.0f }));
    rig.strip.mouseDrag (eventAt (rig.strip, { 200.0f, 50.0f }));
    EXPECT_NEAR (rig.value (rows::vaivenPosition), 1.0f, 1e-6f);
    rig.strip.mouseDrag (eventAt (rig.strip, { 71.5f, 50.0f }));
    rig.strip.mouseUp (eventAt (rig.strip, { 71.5f, 50.0f }));
    EXPECT_EQ (gestures.begun, 2);
    EXPECT_EQ (gestures.ended, 2);
    expectUndoes (rig, kVaiven + "  THE FERRY", { { rows::vaivenPosition, before } });
}

// A puck drag is one step: PAD X and PAD Y each begin one gesture at the press and end it
// at the release; a press in the square's margin takes the nearest edge.
TEST (VaivenStripEvents, APuckDragIsOneStepWhoseGesturesEnd)
{
    StripRig rig (true);
    const float beforeX = rig.value (rows::vaivenPadX), beforeY = rig.value (rows::vaivenPadY);
    GestureCount x (*rig.processor->getRowParameter (rows::vaivenPadX));
    GestureCount y (*rig.processor->getRowParameter (rows::vaivenPadY));

    rig.strip.mouseDown (eventAt (rig.strip, { 0.0f, 0.0f }));
    EXPECT_NEAR (rig.value (rows::vaivenPadX), 0.0f, 1e-6f);
    EXPECT_NEAR (rig.value (rows::vaivenPadY), 1.0f, 1e-6f);
    rig.strip.mouseDrag (eventAt (rig.strip, { 28.25f, 83.75f }));
    rig.strip.mouseDrag (eventAt (rig.strip, { 400.0f, 300.0f }));
    EXPECT_NEAR (rig.value (rows::vaivenPadX), 1.0f, 1e-6f);
    EXPECT_NEAR (rig.value (rows::vaivenPadY), 0.0f, 1e-6f);
    EXPECT_EQ (x.ended + y.ended, 0) << "the gestures stay open while the drag runs";
    rig.strip.mouseUp (eventAt (rig.strip, { 400.0f, 300.0f }));

    EXPECT_EQ (x.begun, 1);
    EXPECT_EQ (x.ended, 1);
    EXPECT_EQ (y.begun, 1);
    EXPECT_EQ (y.ended, 1);

    expectUndoes (rig, kVaiven + "  THE PUCK", { { rows::vaivenPadX, beforeX }, { rows::vaivenPadY, beforeY } });
}

// A release says VAIVÉN is off only while it is; with it on the drag says nothing.
// A right-button or ctrl press does nothing at all, anywhere.
TEST (VaivenStripEvents, ReleasesTellWhenVaivenIsOffAndPopUpClicksDoNothing)
{
    struct Case { bool pad; bool on; juce::String said; };
    const Case cases[] = {
        { false, false, kVaiven + " IS OFF  |  TURN IT ON TO HEAR THE CROSSING" },
        { true, false, kVaiven + " IS OFF  |  TURN IT ON TO HEAR THE PAD" },
        { false, true, {} },
        { true, true, {} },
    };
    for (const auto& c : cases)
    {
        StripRig rig (c.pad);
        setRow (*rig.processor, rows::vaivenOn, c.on ? 1.0f : 0.0f);
        const juce::Point<float> at (c.pad ? 30.0f : 200.0f, c.pad ? 30.0f : 45.0f);
        rig.strip.mouseDown (eventAt (rig.strip, at));
        rig.strip.mouseUp (eventAt (rig.strip, at));
        EXPECT_EQ (rig.said.joinIntoString ("/"), c.said) << c.pad << c.on;
    }

    for (bool pad : { false, true })
        for (auto mods : { juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                           juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier) })
        {
            StripRig rig (pad);
            const auto values = rig.processor->knobs();
            for (const juce::Point<float> at : { juce::Point<float> (30.0f, 30.0f), juce::Point<float> (30.0f, 45.0f),
                                                 juce::Point<float> (300.0f, 5.0f), juce::Point<float> (100.0f, 10.0f) })
            {
                rig.strip.mouseDown (eventAt (rig.strip, at, mods));
                rig.strip.mouseUp (eventAt (rig.strip, at, mods));
            }
            EXPECT_FALSE (probe (*rig.processor).getUndoManager ().canUndo()) << pad;
            EXPECT_EQ (rig.processor->knobs(), values);
            EXPECT_TRUE (rig.said.isEmpty()) << rig.said.joinIntoString ("/");
        }
}

// Cell A and row W are the knobs: a press only says so.
TEST (VaivenStripEvents, ShoreAOnlyExplainsItself)
{
    StripRig ferry (false), pad (true);
    click (ferry.strip, { 30.0f, 10.0f });
    click (pad.strip, { 300.0f, 10.0f });
    EXPECT_EQ (ferry.said.joinIntoString ("/"), "SHORE A  |  ALWAYS THE KNOBS  |  TURN A KNOB AND SHORE A CHANGES");
    EXPECT_EQ (pad.said.joinIntoString ("/"), "CORNER W  |  ALWAYS THE KNOBS  |  TURN A KNOB AND W CHANGES");
    EXPECT_FALSE (probe (*ferry.processor).getUndoManager ().canUndo());
}

//==============================================================================
// The shores.

// BY HAND on an empty shore, two knobs turned, then a click on the shore (its cell, or
// its corner row in pad mode): the shore holds those two, the knobs go back, and the
// strip says what rides on it. Without a turn the shore stays empty.
TEST (VaivenStripShores, ByHandRecordsWhatWasTurnedUntilTheShoreIsClicked)
{
    for (bool pad : { false, true })
    {
        StripRig rig (pad);
        const auto knobs = rig.processor->knobs();

        rig.strip.shoreChosen (1, 3, {});
        EXPECT_EQ (rig.processor->getShoreEditPlace(), 1);
        EXPECT_EQ (rig.said[0], "SHORE B BY HAND  |  TURN ANY KNOBS: THEY RIDE ON THIS SHORE ONLY  |  "
                                "CLICK THE SHORE AGAIN OR ESC ENDS IT");

        setRow (*rig.processor, rows::glow, 0.8f);
        setRow (*rig.processor, rows::melt, 0.3f);
        click (rig.strip, pad ? juce::Point<float> (300.0f, 30.0f) : juce::Point<float> (100.0f, 10.0f));

        EXPECT_EQ (rig.processor->getShoreEditPlace(), -1);
        EXPECT_EQ (rig.strip.shoreLabel (1), "BY HAND  (2)");
        EXPECT_EQ (rig.said[1], "SHORE B  |  BY HAND  (2)  |  ONLY THESE KNOBS RIDE ON IT; THE REST FOLLOWS THE KNOBS");
        EXPECT_NEAR (rig.value (rows::glow), knobs[(size_t) rows::glow], 1e-5f);
        EXPECT_NEAR (rig.value (rows::melt), knobs[(size_t) rows::melt], 1e-5f);

        rig.strip.shoreChosen (2, 3, {});
        click (rig.strip, pad ? juce::Point<float> (300.0f, 50.0f) : juce::Point<float> (170.0f, 10.0f));
        EXPECT_EQ (rig.said[3], "SHORE C  |  NOTHING TURNED  |  ONLY THESE KNOBS RIDE ON IT; THE REST FOLLOWS THE KNOBS");
        EXPECT_FALSE (rig.processor->copyShores()[2].has_value());
        EXPECT_EQ (rig.said.size(), 4);
    }
}

// While shore B is under BY HAND, a click on another shore does not end it (the click
// opens that shore's menu instead); only B's own click does. A shore choice other than
// BY HAND leaves B's edit open; BY HAND on C ends B's first.
TEST (VaivenStripShores, OnlyTheEditedShoresClickEndsItsEdit)
{
    StripRig rig (false);
    rig.strip.shoreChosen (1, 3, {});
    setRow (*rig.processor, rows::glow, 0.8f);
    EXPECT_FALSE (rig.strip.endEditingIfOn (2));
    EXPECT_FALSE (rig.strip.endEditingIfOn (0));
    rig.strip.shoreChosen (2, 100, {});
    EXPECT_EQ (rig.processor->getShoreEditPlace(), 1);
    EXPECT_EQ (rig.said.size(), 2);

    rig.strip.shoreChosen (2, 3, {});
    EXPECT_EQ (rig.processor->getShoreEditPlace(), 2);
    EXPECT_EQ (rig.strip.shoreLabel (1), "BY HAND  (1)");
    EXPECT_TRUE (rig.strip.endEditingIfOn (2));
    EXPECT_EQ (rig.processor->getShoreEditPlace(), -1);
    EXPECT_FALSE (rig.strip.endEditingIfOn (2));
}

// THIS SHORE MOVES ONLY ... keeps one module's rows and one " / " suffix, the newest:
// COLOR then EFX keeps nothing, yet the shore stays, holding (0). SHAPES keeps GEN.
TEST (VaivenStripShores, MovesOnlyCutsAShoreDownToOnePart)
{
    StripRig rig (false);
    const int p = presetWithAnAccent();
    const auto& preset = getFactoryPresets()[(size_t) p];
    const auto name = oneLine (preset.name).toUpperCase();

    rig.strip.shoreChosen (1, 100 + p, {});
    EXPECT_EQ (rig.strip.shoreLabel (1), name) << "a shore taken from a preset is whole";

    rig.strip.shoreChosen (1, 56, {});
    EXPECT_EQ (rig.newestStep(), "SHORE B  ONLY COLOR");
    auto shore = *rig.processor->copyShores()[1];
    EXPECT_EQ (shore.name, preset.name + " / COLOR");
    int kept = 0;
    for (int row = 0; row < kParamCount; ++row)
    {
        if (! std::isnan (shore.values[(size_t) row]))
        {
            EXPECT_EQ (partOf (row), "COLOR") << row;
            ++kept;
        }
    }
    EXPECT_GT (kept, 0);
    EXPECT_EQ (rig.strip.shoreLabel (1), name + " / COLOR  (" + juce::String (kept) + ")");

    rig.strip.shoreChosen (1, 62, {});
    EXPECT_EQ (rig.newestStep(), "SHORE B  ONLY EFX");
    EXPECT_EQ (rig.processor->copyShores()[1]->name, preset.name + " / EFX");
    EXPECT_EQ (rig.strip.shoreLabel (1), name + " / EFX  (0)");
    EXPECT_EQ (rig.said.strings.getLast(), "SHORE B  |  " + name + " / EFX  |  UNDO TAKES IT BACK");

    rig.strip.shoreChosen (2, 100 + p, {});
    rig.strip.shoreChosen (2, 61, {});
    EXPECT_EQ (rig.newestStep(), "SHORE C  ONLY GEN");
    const auto gen = *rig.processor->copyShores()[2];
    for (int row = 0; row < kParamCount; ++row)
    {
        if (! std::isnan (gen.values[(size_t) row]))
        {
            EXPECT_EQ (partOf (row), "GEN") << row;
        }
    }

    // UNDO takes back one cut at a time.
    juce::String label;
    rig.processor->undo (label);
    rig.processor->undo (label);
    rig.processor->undo (label);
    EXPECT_EQ (rig.processor->copyShores()[1]->name, preset.name + " / COLOR");
}

// Each choice that changes the shore is its step and says UNDO takes it back; a choice
// that made no step (a preset file that can't be read or has gone, EMPTY or ONLY on a
// shore emptied meanwhile, an item past the file list) says so without the UNDO hint.
TEST (VaivenStripShores, TheUndoHintOnlyFollowsAStep)
{
    StripRig rig (false);
    const auto folder = juce::File::createTempFile ("shore-files");
    folder.createDirectory();
    const auto mine = folder.getChildFile ("Mine.glimmora");
    const auto broken = folder.getChildFile ("Broken.glimmora");
    const auto gone = folder.getChildFile ("Gone.glimmora");
    ASSERT_TRUE (mine.replaceWithText (rig.processor->makeStateTree().toXmlString()));
    ASSERT_TRUE (broken.replaceWithText ("<NOT A PRESET"));
    const juce::Array<juce::File> files { mine, broken, gone };

    const int p = presetWithAnAccent();
    const auto& preset = getFactoryPresets()[(size_t) p];
    rig.processor->setHeld ({ "Mi Tarde", 0 });

    struct Case { int shore; int r; juce::String step; juce::String said; };
    const Case cases[] = {
        { 2, 100 + p, "SHORE C  " + preset.name, "SHORE C  |  " + preset.name.toUpperCase() + "  |  UNDO TAKES IT BACK" },
        { 1, 1, "SHORE B  Mi Tarde (THE KNOBS)", "SHORE B  |  MI TARDE  |  UNDO TAKES IT BACK" },
        { 3, 1000, "SHORE D  Mine", "SHORE D  |  MINE  |  UNDO TAKES IT BACK" },
        { 4, 1001, {}, "SHORE E  |  THIS PRESET CAN'T BE READ" },
        { 4, 1002, {}, "SHORE E  |  THIS PRESET CAN'T BE READ" },
        { 3, 1003, {}, "SHORE D  |  MINE" },
        { 4, 2, {}, "SHORE E  |  EMPTY" },
        { 4, 56, {}, "SHORE E  |  EMPTY" },
        { 1, 2, "SHORE B  EMPTY", "SHORE B  |  EMPTY  |  UNDO TAKES IT BACK" },
        { 1, 2, {}, "SHORE B  |  EMPTY" },
    };
    for (const auto& c : cases)
    {
        const auto before = probe (*rig.processor).getUndoManager ().getUndoDescriptions();
        rig.said.clear();
        rig.strip.shoreChosen (c.shore, c.r, files);
        EXPECT_EQ (rig.said.joinIntoString ("/"), c.said) << c.r;
        if (c.step.isEmpty())
            EXPECT_EQ (probe (*rig.processor).getUndoManager ().getUndoDescriptions(), before) << c.r;
        else
            EXPECT_EQ (rig.newestStep(), c.step) << c.r;
    }

    // Dismissed, or ids no item carries, or no shore place: nothing at all.
    rig.said.clear();
    const auto before = probe (*rig.processor).getUndoManager ().getUndoDescriptions();
    for (int r : { 0, 4, 49, 63, 99 })
        rig.strip.shoreChosen (2, r, files);
    for (int shore : { 0, 8, -1 })
        rig.strip.shoreChosen (shore, 1, files);
    EXPECT_TRUE (rig.said.isEmpty()) << rig.said.joinIntoString ("/");
    EXPECT_EQ (probe (*rig.processor).getUndoManager ().getUndoDescriptions(), before);
    folder.deleteRecursively();
}

//==============================================================================
// The menu.

namespace
{
struct MenuLine
{
    juce::String text;
    int id;
    bool enabled, header, hasSubMenu;
};

std::vector<MenuLine> linesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (! item.isSeparator)
            lines.push_back ({ item.text, item.itemID, item.isEnabled, item.isSectionHeader, item.subMenu != nullptr });
    }
    return lines;
}

const juce::PopupMenu* subMenuOf (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text && it.getItem().subMenu != nullptr)
            return it.getItem().subMenu.get();
    return nullptr;
}
}

// An empty shore's menu: the header, the knobs with the held preset's name, the factory
// presets, BY HAND for an empty shore, and THIS SHORE MOVES ONLY ... and EMPTY disabled;
// no MY PRESETS without a preset folder. A set shore enables both. In pad mode the header
// names the corner.
TEST (VaivenStripMenu, TheShoreMenuFollowsTheShore)
{
    StripRig rig (false);
    rig.processor->setHeld ({ juce::String::fromUTF8 ("Señal"), 3 });
    juce::Array<juce::File> files;
    const auto empty = linesOf (rig.strip.shoreMenu (1, files));
    ASSERT_EQ (empty.size(), 6u);
    EXPECT_TRUE (empty[0].header);
    EXPECT_EQ (empty[0].text, "SHORE B");
    EXPECT_EQ (empty[1].id, 1);
    EXPECT_EQ (empty[1].text, juce::String::fromUTF8 ("THE KNOBS NOW  (SEÑAL)"));
    EXPECT_EQ (empty[2].text, "A FACTORY PRESET");
    EXPECT_EQ (empty[3].id, 3);
    EXPECT_EQ (empty[3].text, "BY HAND: TURN ANY KNOBS (ONLY THEY RIDE ON THIS SHORE)");
    EXPECT_EQ (empty[4].text, "THIS SHORE MOVES ONLY ...");
    EXPECT_FALSE (empty[4].enabled);
    EXPECT_EQ (empty[5].id, 2);
    EXPECT_EQ (empty[5].text, "EMPTY");
    EXPECT_FALSE (empty[5].enabled);
    EXPECT_TRUE (files.isEmpty());

    rig.strip.shoreChosen (1, 100, {});
    const auto menu = rig.strip.shoreMenu (1, files);
    const auto set = linesOf (menu);
    EXPECT_EQ (set[3].text, "BY HAND: TURN KNOBS TO CHANGE OR ADD TO THIS SHORE");
    EXPECT_TRUE (set[4].enabled);
    EXPECT_TRUE (set[5].enabled);

    const auto* only = subMenuOf (menu, "THIS SHORE MOVES ONLY ...");
    ASSERT_NE (only, nullptr);
    const juce::StringArray parts { "CUT", "STEPS", "DISTORT", "BEAM", "AFTERGLOW", "PAPER", "COLOR",
                                    "EARS", "LISTEN", "SCREEN", "LFO", "SHAPES", "EFX" };
    const auto items = linesOf (*only);
    ASSERT_EQ (items.size(), (size_t) parts.size());
    for (int k = 0; k < parts.size(); ++k)
    {
        EXPECT_EQ (items[(size_t) k].text, parts[k]);
        EXPECT_EQ (items[(size_t) k].id, 50 + k);
        EXPECT_TRUE (items[(size_t) k].enabled);
    }

    StripRig pad (true);
    EXPECT_EQ (linesOf (pad.strip.shoreMenu (2, files))[0].text, "CORNER Y  (SHORE C)");
    EXPECT_EQ (linesOf (pad.strip.shoreMenu (7, files))[0].text, "CORNER Z  (SHORE H)");
}

// One submenu per run of categories in the table's order, each titled in the plural
// without doubling a final S; REACT comes back and has two.
TEST (VaivenStripMenu, FactorySubmenusFollowTheRuns)
{
    StripRig rig (false);
    juce::Array<juce::File> files;
    const auto menu = rig.strip.shoreMenu (1, files);
    const auto* factory = subMenuOf (menu, "A FACTORY PRESET");
    ASSERT_NE (factory, nullptr);

    juce::StringArray titles;
    for (const auto& run : linesOf (*factory))
    {
        titles.add (run.text);
        EXPECT_TRUE (run.hasSubMenu) << run.text;
    }
    EXPECT_EQ (titles.joinIntoString (","), "INIT,CUTS,NOCHES,DISTORTS,COLORS,LISTENS,EFXS,REACTS,STEPS,SALTOS,SHOWS,"
                                            "CALMAS,REACTS,MOODS");

    // Every preset once, in table order, under its category's run.
    const auto& presets = getFactoryPresets();
    int next = 100;
    for (juce::PopupMenu::MenuItemIterator it (*factory); it.next();)
        for (const auto& item : linesOf (*it.getItem().subMenu))
        {
            ASSERT_LT (next - 100, (int) presets.size());
            EXPECT_EQ (item.id, next);
            EXPECT_EQ (item.text, presets[(size_t) (next - 100)].name);
            ++next;
        }
    EXPECT_EQ (next - 100, (int) presets.size());
}

// MY PRESETS lists the preset folder's own *.glimmora files, not those of folders in it;
// a folder that is a file, or that holds none, gives no submenu.
TEST (VaivenStripMenu, MyPresetsListsThePresetFolder)
{
    StripRig rig (false);
    const auto folder = EditorDoor::getUserPresetFolder();
    juce::Array<juce::File> files;

    folder.getParentDirectory().createDirectory();
    ASSERT_TRUE (folder.replaceWithText ("a file where the folder should be"));
    EXPECT_EQ (subMenuOf (rig.strip.shoreMenu (1, files), "MY PRESETS"), nullptr);
    EXPECT_TRUE (files.isEmpty());
    folder.deleteFile();

    folder.getChildFile ("Deep").createDirectory();
    folder.getChildFile ("Deep/Inside.glimmora").replaceWithText ("x");
    folder.getChildFile ("notes.txt").replaceWithText ("x");
    EXPECT_EQ (subMenuOf (rig.strip.shoreMenu (1, files), "MY PRESETS"), nullptr);

    const juce::StringArray names { "Alba", juce::String::fromUTF8 ("Mañana"), "Line\nBreak" };
    for (const auto& n : names)
        ASSERT_TRUE (folder.getChildFile (n + ".glimmora").replaceWithText ("x"));
    const auto menu = rig.strip.shoreMenu (1, files);
    const auto* mine = subMenuOf (menu, "MY PRESETS");
    ASSERT_NE (mine, nullptr);
    ASSERT_EQ (files.size(), 3);
    const auto items = linesOf (*mine);
    ASSERT_EQ (items.size(), 3u);
    for (int j = 0; j < 3; ++j)
    {
        EXPECT_EQ (items[(size_t) j].id, 1000 + j);
        EXPECT_EQ (items[(size_t) j].text, oneLine (files[j].getFileNameWithoutExtension()));
        EXPECT_TRUE (names.contains (files[j].getFileNameWithoutExtension()));
    }
    folder.deleteRecursively();
}

//==============================================================================
// Labels.

// The label of a whole shore is its name; of one that holds only some knobs, the name
// and the count; of an empty place (and of A) nothing. Names are shown on one line in
// capitals, however long or many their " / ".
TEST (VaivenStripLabels, ShoreLabelsCountWhatAShoreHolds)
{
    FakeDoor door;
    VaivenStrip strip (door);
    const auto knobs = takenFrom (door.knobs());

    auto three = nothingHeld();
    three[(size_t) rows::glow] = 0.4f;
    three[(size_t) rows::melt] = 0.2f;
    three[(size_t) rows::bright] = 0.9f;
    three[(size_t) rows::quieto] = 1.0f;   // a row VAIVÉN never moves is not counted

    auto colorOnly = knobs;
    int colorRows = 0;
    for (int row = 0; row < kParamCount; ++row)
        if (partOf (row) != "COLOR")
            colorOnly[(size_t) row] = std::numeric_limits<float>::quiet_NaN();
        else if (! vaivenNeverMoves (row))
            ++colorRows;

    const auto longName = juce::String::repeatedString ("LONG / ", 2000);
    ShoreSet set;
    set[1] = shoreOf (juce::String::fromUTF8 ("Noche Rosa é"), knobs);
    set[2] = shoreOf ("BY HAND", three);
    set[3] = shoreOf ("Luto / COLOR", colorOnly);
    set[4] = shoreOf ("Line\nBreak\tTab", knobs);
    set[5] = shoreOf (longName, knobs);
    set[6] = shoreOf ("", nothingHeld());
    door.changeShores (set, "SET", true);

    struct Case { int shore; juce::String label; };
    const Case cases[] = {
        { 0, "" },
        { 1, juce::String::fromUTF8 ("NOCHE ROSA É") },
        { 2, "BY HAND  (3)" },
        { 3, "LUTO / COLOR  (" + juce::String (colorRows) + ")" },
        { 4, "LINE BREAK TAB" },
        { 5, longName },
        { 6, "  (0)" },
        { 7, "" },
        { -1, "" },
        { 8, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (strip.shoreLabel (c.shore), c.label) << c.shore;
}

// Heard positions and knobs out of their ranges, a route or a tide shape past its ends,
// a strip of any size, 0 and 1 pixel high included: every paint finishes and every press
// keeps the parameters in range.
TEST (VaivenStripLabels, BadValuesAndSizesPaintAndPressSafely)
{
    FakeDoor door;
    VaivenStrip strip (door);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    juce::Image image (juce::Image::ARGB, 20, 20, true);

    struct Size { int w, h; };
    for (bool pad : { false, true })
        for (float route : { 0.0f, 6.0f })
            for (float shape : { 0.0f, 3.0f })
                for (const auto& size : { Size { 0, 0 }, Size { 1, 1 }, Size { 572, 1 }, Size { 30, 56 },
                                          Size { 552, 112 }, Size { 159, 300 } })
                {
                    door.getRowParameter (rows::vaivenPad)->setValueNotifyingHost (pad ? 1.0f : 0.0f);
                    door.getRowParameter (rows::vaivenRoute)->setValueNotifyingHost (door.getRowParameter (rows::vaivenRoute)->convertTo0to1 (route));
                    door.getRowParameter (rows::vaivenTideShape)->setValueNotifyingHost (door.getRowParameter (rows::vaivenTideShape)->convertTo0to1 (shape));
                    door.getRowParameter (rows::vaivenTide)->setValueNotifyingHost (1.0f);
                    door.getRowParameter (rows::vaivenOn)->setValueNotifyingHost (1.0f);
                    strip.setSize (size.w, size.h);
                    for (float heard : { nan, inf, -inf, 2.0f, -1.0f, 0.5f })
                    {
                        strip.showHeard (heard, heard, heard);
                        juce::Graphics g (image);
                        strip.paint (g);
                    }
                    for (const juce::Point<float> at : { juce::Point<float> (0.0f, 0.0f), juce::Point<float> (-5.0f, 40.0f),
                                                         juce::Point<float> (1.0e6f, 1.0e6f) })
                    {
                        strip.mouseDown (eventAt (strip, at));
                        strip.mouseDrag (eventAt (strip, at * 2.0f));
                        strip.mouseUp (eventAt (strip, at));
                    }
                    for (int row : { rows::vaivenPosition, rows::vaivenPadX, rows::vaivenPadY })
                    {
                        const float v = door.getRawValue (row);
                        EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << row << " at " << size.w << " x " << size.h;
                    }
                }
}
