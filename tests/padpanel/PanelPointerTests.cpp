#include "PanelRig.h"

using padpaneltest::PanelRig;

namespace
{
using Mods = juce::ModifierKeys;
const Mods kLeft { Mods::leftButtonModifier };
const Mods kAlt { Mods::leftButtonModifier | Mods::altModifier };
const Mods kShift { Mods::leftButtonModifier | Mods::shiftModifier };
const Mods kRight { Mods::rightButtonModifier };
const Mods kCtrl { Mods::leftButtonModifier | Mods::ctrlModifier };

// Where X and Y put the dot at 700 x 300: the pad (218, 42, 332, 246) less 8 each side.
juce::Point<float> at (float x, float y)
{
    return { 226.0f + x * 316.0f, 50.0f + (1.0f - y) * 230.0f };
}

const char* const kTargets[] = { "stretch", "melt", "tear", "slit" };
const char* const kAxes[] = { "padX", "padY", "padZ", "padW" };

// Every axis and target had exactly one gesture, begun and ended.
void expectOneGestureEach (PanelRig& rig, const char* what)
{
    for (const auto* ids : { kTargets, kAxes })
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (rig.log.begun (rig.indexOf (ids[i])), 1) << what << " " << ids[i];
            EXPECT_EQ (rig.log.ended (rig.indexOf (ids[i])), 1) << what << " " << ids[i];
        }
}
}

// A press jumps the dot to the pointer and the drag moves it; what the release does
// depends on HOLD and DRIVE. Each parameter's gesture begins once and ends once.
TEST (PadPanelPointer, ReleaseRestoresKeepsOrHandsOverToDrive)
{
    struct Case { const char* what; bool hold, drive; };
    const Case cases[] = { { "HOLD off, DRIVE off", false, false }, { "HOLD on", true, false }, { "DRIVE on", false, true } };

    for (const auto& c : cases)
    {
        PanelRig rig;
        rig.engine.setHold (c.hold);
        rig.engine.setDrive (c.drive);

        const auto p = at (0.25f, 0.75f);
        rig.press (p.x, p.y);
        EXPECT_TRUE (rig.engine.isDragging()) << c.what;
        EXPECT_NEAR (rig.value ("padX"), 0.25f, 1e-6f) << c.what;
        EXPECT_NEAR (rig.value ("padY"), 0.75f, 1e-6f) << c.what;
        rig.step();
        const auto q = at (0.9f, 0.1f);
        rig.drag (q.x, q.y);
        rig.drag (900.0f, -50.0f);   // past the pad: clamped to its edge
        EXPECT_EQ (rig.value ("padX"), 1.0f) << c.what;
        EXPECT_EQ (rig.value ("padY"), 1.0f) << c.what;
        rig.drag (q.x, q.y);
        rig.step (40);               // a hand held still keeps the touch open, DRIVE waits
        EXPECT_TRUE (rig.engine.isTouching()) << c.what;
        EXPECT_NEAR (rig.value ("stretch"), 0.9f, 1e-6f) << c.what;
        EXPECT_NEAR (rig.value ("melt"), 0.1f, 1e-6f) << c.what;

        rig.release (q.x, q.y);
        EXPECT_FALSE (rig.engine.isDragging()) << c.what;
        EXPECT_FALSE (rig.engine.isTouching()) << c.what;
        expectOneGestureEach (rig, c.what);

        if (! c.hold && ! c.drive)
        {
            // Everything back to where it was before the press.
            EXPECT_EQ (rig.value ("stretch"), 0.2f);
            EXPECT_EQ (rig.value ("melt"), 0.2f);
            EXPECT_EQ (rig.value ("padX"), 0.5f);
            EXPECT_EQ (rig.value ("padY"), 0.5f);
            rig.step();
            EXPECT_EQ (rig.value ("stretch"), 0.2f) << "the dot's return moves no target";
        }
        else
        {
            EXPECT_NEAR (rig.value ("stretch"), 0.9f, 1e-6f) << c.what;
            if (c.drive)
            {
                const auto centre = rig.engine.getDriveCentre();
                EXPECT_NEAR (centre[0], 0.9f, 1e-6f);
                EXPECT_NEAR (centre[1], 0.1f, 1e-6f);
            }
            else
            {
                EXPECT_NEAR (rig.value ("padX"), 0.9f, 1e-6f);
            }
        }
        EXPECT_EQ (rig.log.outOfRange, 0) << c.what;
    }
}

// Alt (this platform's Option) drags Z and Shift drags W, one pad height for the whole
// range; in CORNERS both drag the dot like a plain press.
TEST (PadPanelPointer, AltDragsZAndShiftDragsW)
{
    struct Case { Mods mods; bool corners; float dy; const char* moved; float expected; };
    const Case cases[] = {
        { kAlt, false, -246.0f, "padZ", 1.0f },     // one pad height up
        { kAlt, false, -123.0f, "padZ", 0.5f },
        { kAlt, false, 500.0f, "padZ", 0.0f },      // clamped
        { kShift, false, -61.5f, "padW", 0.25f },
        { kAlt, true, -100.0f, "padZ", 0.0f },      // CORNERS: Z stays
        { kShift, true, -100.0f, "padW", 0.0f },
    };
    for (const auto& c : cases)
    {
        PanelRig rig;
        if (c.corners)
            rig.panel->toggleMode();
        const auto p = at (0.7f, 0.3f);
        rig.press (p.x, p.y, c.mods);
        EXPECT_EQ (rig.panel->getDragAxis(), c.corners ? -1 : (c.mods.isAltDown() ? 2 : 3));
        EXPECT_NEAR (rig.value ("padX"), c.corners ? 0.7f : 0.5f, 1e-6f) << "only a plain drag jumps the dot";
        rig.drag (p.x + 40.0f, p.y + c.dy, c.mods);
        EXPECT_NEAR (rig.value (c.moved), c.expected, 1e-6f) << c.moved << " " << c.dy;
        if (! c.corners)
        {
            EXPECT_EQ (rig.value ("padX"), 0.5f) << "a Z or W drag leaves X alone";
        }
        rig.release (p.x, p.y);
        EXPECT_EQ (rig.panel->getDragAxis(), -1);
        EXPECT_TRUE (rig.log.balanced());
    }
}

// The wheel moves Z (W with Shift) by half its delta, the larger of the two axes with a
// tie going to the horizontal one; not in CORNERS, not outside the pad; also while off.
TEST (PadPanelPointer, TheWheelMovesZOrW)
{
    struct Case { Mods mods; float dx, dy; bool corners, off; juce::Point<float> where; float z, w; };
    const auto in = at (0.5f, 0.5f);
    const Case cases[] = {
        { {}, 0.0f, 0.2f, false, false, in, 0.1f, 0.0f },
        { {}, 0.2f, -0.2f, false, false, in, 0.1f, 0.0f },   // |dx| = |dy|: dx
        { {}, 0.1f, -0.3f, false, false, in, 0.0f, 0.0f },   // dy wins, clamped at 0
        { Mods (Mods::shiftModifier), 0.4f, 0.0f, false, false, in, 0.0f, 0.2f },
        { {}, 1.0e6f, 0.0f, false, false, in, 1.0f, 0.0f },
        { {}, -1.0e6f, 0.0f, false, false, in, 0.0f, 0.0f },
        { {}, 0.0f, 0.2f, false, true, in, 0.1f, 0.0f },     // the pad off
        { {}, 0.0f, 0.2f, true, false, in, 0.0f, 0.0f },     // CORNERS
        { {}, 0.0f, 0.2f, false, false, { 100.0f, 100.0f }, 0.0f, 0.0f },
        { {}, std::numeric_limits<float>::quiet_NaN(), 0.0f, false, false, in, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        PanelRig rig;
        if (c.corners)
            rig.panel->toggleMode();
        if (c.off)
            rig.panel->toggleOn();
        juce::MouseWheelDetails wheel {};
        wheel.deltaX = c.dx;
        wheel.deltaY = c.dy;
        rig.panel->mouseWheelMove (rig.event (c.where.x, c.where.y, c.mods), wheel);
        EXPECT_NEAR (rig.value ("padZ"), c.z, 1e-6f) << c.dx << ", " << c.dy;
        EXPECT_NEAR (rig.value ("padW"), c.w, 1e-6f) << c.dx << ", " << c.dy;
        EXPECT_TRUE (rig.log.counts.empty()) << "the wheel opens no gesture";
        EXPECT_EQ (rig.log.outOfRange, 0);
    }
}

// Popup clicks open MIDI learn for the four axes, on or off; a press on an off pad says
// so and holds nothing; presses outside the pad do nothing.
TEST (PadPanelPointer, PopupClicksAndPressesOnAnOffPad)
{
    PanelRig rig;
    auto& panel = *rig.panel;
    const auto p = at (0.5f, 0.5f);

    for (const auto mods : { kRight, kCtrl })
    {
        rig.press (p.x, p.y, mods);
        ASSERT_FALSE (rig.learned.empty());
        EXPECT_EQ (rig.learned.back().axes, (std::vector<int> { 0, 1, 2, 3 }));
        EXPECT_EQ (rig.learned.back().title, "THE PAD");
        EXPECT_EQ (rig.learned.back().anchor, &panel);
        EXPECT_FALSE (rig.engine.isDragging());
    }

    // The pad's edges: left and top belong to it, right and bottom do not.
    const auto pad = panel.getPadArea().toFloat();
    for (const auto& outside : { juce::Point<float> { pad.getRight(), p.y }, { p.x, pad.getBottom() },
                                 { pad.getX() - 0.5f, p.y }, { 300.0f, 20.0f } })
    {
        rig.press (outside.x, outside.y, kRight);
        rig.press (outside.x, outside.y);
        EXPECT_FALSE (rig.engine.isDragging()) << outside.toString();
    }
    EXPECT_EQ (rig.learned.size(), 2u);
    rig.press (pad.getX(), pad.getY());
    EXPECT_TRUE (rig.engine.isDragging());
    rig.release (pad.getX(), pad.getY());

    panel.toggleOn();
    rig.said.clear();
    rig.press (p.x, p.y);
    EXPECT_EQ (rig.said, juce::StringArray { "PAD IS OFF  |  PRESS ON" });
    EXPECT_FALSE (rig.engine.isDragging());
    rig.drag (p.x + 50.0f, p.y);
    rig.release (p.x + 50.0f, p.y);
    EXPECT_EQ (rig.value ("padX"), 0.5f);
    rig.press (p.x, p.y, kRight);
    EXPECT_EQ (rig.learned.size(), 3u) << "MIDI learn also while off";
    EXPECT_TRUE (rig.log.balanced());

    // Without callbacks nothing is said or learned, and nothing breaks.
    oska::pad::Panel bare (rig.engine, {}, {}, {});
    bare.setSize (700, 300);
    bare.mouseDown (mouserig::eventOn (bare, p, kRight));
    bare.mouseDown (mouserig::eventOn (bare, p, kLeft));
    bare.mouseUp (mouserig::eventOn (bare, p, {}));
}

TEST (PadPanelPointer, EscapeAsksToClose)
{
    PanelRig rig;
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    EXPECT_FALSE (rig.panel->keyPressed (escape)) << "nobody to ask";

    int asked = 0;
    rig.panel->onClose = [&asked] { ++asked; };
    EXPECT_TRUE (rig.panel->keyPressed (escape));
    EXPECT_FALSE (rig.panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, Mods (Mods::shiftModifier), 0)));
    EXPECT_FALSE (rig.panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, Mods (Mods::altModifier), 0)));
    EXPECT_FALSE (rig.panel->keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (asked, 1);
    rig.panel->closeKey.onClick();
    EXPECT_EQ (asked, 2);
}

// The panel closed while the hand holds the dot (Escape, the XYZ key) ends what the
// press opened, so the host sees every gesture end and DRIVE moves on.
TEST (PadPanelPointer, APanelDeletedMidDragEndsEveryGesture)
{
    for (const auto mods : { kLeft, kAlt })
    {
        PanelRig rig;
        rig.engine.setDrive (true);
        const auto p = at (0.3f, 0.3f);
        rig.press (p.x, p.y, mods);
        rig.drag (p.x + 30.0f, p.y - 30.0f, mods);
        rig.step();
        ASSERT_TRUE (rig.engine.isDragging());

        rig.panel = nullptr;
        EXPECT_FALSE (rig.engine.isDragging());
        EXPECT_FALSE (rig.engine.isTouching());
        expectOneGestureEach (rig, mods.isAltDown() ? "Z drag" : "X / Y drag");

        EXPECT_TRUE (rig.log.balanced());

        const float x = rig.value ("padX");
        rig.step (10);
        EXPECT_NE (rig.value ("padX"), x) << "DRIVE moves again";
        rig.engine.setDrive (false);
        EXPECT_TRUE (rig.log.balanced());
    }
}

// Pads from nothing to huge: no press divides by nothing, no value outside 0..1 or
// that is no number reaches a parameter, any size paints; missing pad parameters are
// never written.
TEST (PadPanelPointer, AnySizeAndMissingAxesKeepEveryValueInRange)
{
    struct Case { int width, height; };
    for (const auto& c : { Case { 0, 0 }, Case { 368, 40 }, Case { 385, 300 }, Case { 386, 16 }, Case { 8000, 8000 } })
    {
        PanelRig rig (c.width, c.height);
        const auto pad = rig.panel->getPadArea().toFloat();
        for (const auto mods : { kLeft, kAlt, kShift })
        {
            rig.press (pad.getX(), pad.getY(), mods);
            rig.drag (pad.getCentreX() + 3.0f, pad.getBottom() + 9.0f, mods);
            rig.drag (-1.0e9f, 1.0e9f, mods);
            rig.release (0.0f, 0.0f);
        }
        EXPECT_EQ (rig.log.outOfRange, 0) << c.width << " x " << c.height;
        EXPECT_TRUE (rig.log.balanced());
        for (const auto* id : kAxes)
            EXPECT_TRUE (std::isfinite (rig.value (id))) << id;

        // Painted in both modes, with DRIVE's path, the pad off, and settings out of range.
        juce::Image image (juce::Image::ARGB, 64, 64, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        rig.engine.set ("size", 1.0e30);
        rig.engine.set ("shape", -7);
        rig.engine.setDrive (true);
        for (int i = 0; i < 2; ++i)
        {
            rig.panel->timerCallback();
            rig.panel->paintEntireComponent (g, false);
            rig.panel->toggleMode();
            rig.panel->toggleOn();
        }
    }

    // A product whose pad parameters are missing: the axes read as 0 and nothing is written.
    padtest::PadProcessor processor;
    auto setup = padtest::makeSetup (processor, "knob");
    oska::pad::Engine engine (processor.parameters, std::move (setup));
    engine.stopTimer();
    oska::pad::Panel panel (engine, {}, {}, {});
    panel.setSize (700, 300);
    padpaneltest::GestureLog log;
    for (auto* p : processor.getParameters())
        p->addListener (&log);
    const auto p = at (0.8f, 0.8f);
    panel.mouseDown (mouserig::eventOn (panel, p, kLeft));
    panel.mouseDrag (mouserig::eventOn (panel, p.translated (-20.0f, 0.0f), kLeft));
    panel.mouseUp (mouserig::eventOn (panel, p, {}));
    panel.mouseWheelMove (mouserig::eventOn (panel, p, {}), {});
    panel.resetDot();
    panel.timerCallback();
    for (auto* p2 : processor.getParameters())
        p2->removeListener (&log);
    EXPECT_EQ (processor.value ("padX"), 0.5f);
    EXPECT_TRUE (log.balanced());
    EXPECT_EQ (log.outOfRange, 0);
}

// The trail: nothing at start, the dot recorded on the first tick and whenever it moves,
// each point gone 25 ticks after it was recorded.
TEST (PadPanelPointer, TheTrailRecordsTheDotAndFades)
{
    PanelRig rig;
    auto& panel = *rig.panel;
    const auto alive = [&panel]
    {
        int n = 0;
        for (const auto& point : panel.getTrail())
            n += point.age < 1.0f ? 1 : 0;
        return n;
    };

    EXPECT_EQ (alive(), 0);
    panel.timerCallback();
    EXPECT_EQ (alive(), 1);
    EXPECT_EQ (panel.getTrail()[0].x, 0.5f);
    EXPECT_NEAR (panel.getTrail()[0].age, 0.04f, 1e-6f);
    panel.timerCallback();
    EXPECT_EQ (alive(), 1) << "a dot that stays adds nothing";

    for (int i = 0; i < 40; ++i)
    {
        rig.processor.move ("padX", (float) i / 40.0f);
        panel.timerCallback();
    }
    EXPECT_EQ (alive(), 24) << "ages 0.04 to 0.96: the 25th tick takes a point away";
    for (int i = 0; i < 25; ++i)
        panel.timerCallback();
    EXPECT_EQ (alive(), 0);
}
