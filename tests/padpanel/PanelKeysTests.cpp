#include "PanelRig.h"

#include "oska/pad/Drive.h"

using padpaneltest::PanelRig;

namespace
{
juce::StringArray texts (const std::array<juce::TextButton, 4>& keys)
{
    juce::StringArray t;
    for (const auto& key : keys)
        t.add (key.getButtonText());
    return t;
}
}

// The keys read the engine: slot letters and names by mode, the switches' texts and
// states, the DRIVE choices clamped into their lists.
TEST (PadPanelKeys, RefreshShowsTheEngineInEachMode)
{
    PanelRig rig;
    auto& panel = *rig.panel;
    auto& engine = rig.engine;

    EXPECT_EQ (texts (panel.targetKeys), (juce::StringArray { "X   STRETCH", "Y   MELT", "Z   TEAR", "W   SLIT" }));
    EXPECT_EQ (panel.targetKeys[2].getTooltip(), "What Z moves (click to choose; MIDI LEARN is in the same menu)");
    EXPECT_EQ (panel.onKey.getButtonText(), "ON");
    EXPECT_TRUE (panel.onKey.getToggleState());
    EXPECT_EQ (panel.modeKey.getButtonText(), "AXES");
    EXPECT_FALSE (panel.holdKey.getToggleState());
    EXPECT_EQ (panel.driveKey.getButtonText(), "DRIVE");
    EXPECT_EQ (panel.shapeKey.getButtonText(), "CIRCLE");
    EXPECT_EQ (panel.rateKey.getButtonText(), "1 BAR");
    EXPECT_NEAR (panel.sizeSlider.getValue(), 0.7, 1e-6);

    // CORNERS from THE STADIUM: its fourth corner names a parameter outside the list.
    engine.applyTemplate (engine.getSetup().factory[1], false);
    panel.refresh();
    EXPECT_EQ (texts (panel.targetKeys), (juce::StringArray { "W   TEAR", "X   MELT", "Y   STRETCH", "Z   -" }));
    EXPECT_EQ (texts (panel.pullKeys), (juce::StringArray { "+", "+", "+", "-" }));
    EXPECT_EQ (panel.targetKeys[2].getTooltip(), "What Y moves (click to choose; MIDI LEARN is in the same menu)");
    EXPECT_EQ (panel.modeKey.getButtonText(), "CORNERS");

    // Settings from a state, in range or not; the toggles never toggle themselves.
    struct Case { juce::var shape, rate, size; const char* shapeText; const char* rateText; double slider; };
    const Case cases[] = {
        { 5, 5, 0.25, "DRIFT", "8 BARS", 0.25 },
        { -4, 99, 5.0, "CIRCLE", "8 BARS", 1.0 },
        { 40, "fast", std::numeric_limits<double>::quiet_NaN(), "DRIFT", "1/4", 0.7 },
    };
    for (const auto& c : cases)
    {
        engine.set ("shape", c.shape);
        engine.set ("rate", c.rate);
        engine.set ("size", c.size);
        engine.set ("on", false);
        engine.setHold (true);
        engine.setDrive (true);
        panel.timerCallback();   // the engine's change count moved: the tick refreshes
        EXPECT_EQ (panel.shapeKey.getButtonText(), c.shapeText);
        EXPECT_EQ (panel.rateKey.getButtonText(), c.rateText);
        EXPECT_NEAR (panel.sizeSlider.getValue(), c.slider, 1e-6);
        EXPECT_EQ (engine.getSetup().params[0]->getValue(), 0.2f) << "SIZE did not run";
        EXPECT_EQ (panel.onKey.getButtonText(), "OFF");
        EXPECT_FALSE (panel.onKey.getToggleState());
        EXPECT_TRUE (panel.holdKey.getToggleState());
        EXPECT_EQ (panel.driveKey.getButtonText(), "DRIVE ON");
        EXPECT_TRUE (panel.driveKey.getToggleState());
        engine.setDrive (false);
        engine.set ("on", true);
    }
    EXPECT_TRUE (rig.log.balanced());
}

// Choosing what the pad moves forgets the template's name; setting how it moves keeps it.
TEST (PadPanelKeys, OnlyKeysThatChangeTargetsForgetTheTemplateName)
{
    struct Case { const char* key; bool corners; std::function<void (oska::pad::Panel&)> press; bool keepsName; };
    const Case cases[] = {
        { "ON", false, [] (oska::pad::Panel& p) { p.toggleOn(); }, true },
        { "MODE", false, [] (oska::pad::Panel& p) { p.toggleMode(); }, true },
        { "HOLD", false, [] (oska::pad::Panel& p) { p.toggleHold(); }, true },
        { "DRIVE", false, [] (oska::pad::Panel& p) { p.toggleDrive(); }, true },
        { "shape", false, [] (oska::pad::Panel& p) { p.pickShape (3); }, true },
        { "rate", false, [] (oska::pad::Panel& p) { p.pickRate (0); }, true },
        { "SIZE", false, [] (oska::pad::Panel& p) { p.sizeSlider.setValue (0.3, juce::sendNotificationSync); }, true },
        { "RESET", false, [] (oska::pad::Panel& p) { p.resetDot(); }, true },
        { "a target", false, [] (oska::pad::Panel& p) { p.chooseTarget (0, 90001); }, false },
        { "RANDOM", false, [] (oska::pad::Panel& p) { p.randomTargets(); }, false },
        { "a pull", true, [] (oska::pad::Panel& p) { p.togglePull (1); }, false },
    };
    for (const auto& c : cases)
    {
        PanelRig rig;
        if (c.corners)
            rig.engine.applyTemplate (rig.engine.getSetup().factory[1], false);
        const auto name = rig.engine.templateName();
        c.press (*rig.panel);
        EXPECT_EQ (rig.engine.templateName(), c.keepsName ? name : juce::String()) << c.key;
    }

    // What each wrote.
    PanelRig rig;
    auto& panel = *rig.panel;
    panel.sizeSlider.setValue (0.3, juce::sendNotificationSync);
    EXPECT_NEAR (rig.engine.driveSize(), 0.3f, 1e-6f);
    panel.pickShape (-2);
    EXPECT_EQ (rig.engine.driveShape(), 0);
    panel.pickRate (17);
    EXPECT_EQ (rig.engine.driveRate(), 5);
    EXPECT_EQ (panel.rateKey.getButtonText(), "8 BARS");
    panel.toggleMode();
    panel.togglePull (2);
    EXPECT_TRUE (rig.engine.cornerDown (2));
    EXPECT_EQ (panel.pullKeys[2].getButtonText(), "-");
    panel.togglePull (2);
    EXPECT_EQ (panel.pullKeys[2].getButtonText(), "+");
}

// RESET: the dot to the middle, Z and W to 0, DRIVE off; the targets follow on the
// engine's next step, as after any movement; a touch the pad held ends first.
TEST (PadPanelKeys, ResetPutsTheDotHomeAndTheTargetsFollow)
{
    PanelRig rig;
    rig.processor.move ("padX", 0.9f);
    rig.processor.move ("padZ", 0.6f);
    rig.step();
    ASSERT_TRUE (rig.engine.isTouching());
    rig.engine.setDrive (true);

    rig.panel->resetDot();
    EXPECT_FALSE (rig.engine.isDriveOn());
    EXPECT_FALSE (rig.engine.isTouching());
    for (const auto& [id, v] : { std::pair { "padX", 0.5f }, { "padY", 0.5f }, { "padZ", 0.0f }, { "padW", 0.0f } })
        EXPECT_EQ (rig.value (id), v) << id;
    EXPECT_EQ (rig.said.strings.getLast(), "PAD  |  RESET  |  THE DOT IN THE MIDDLE, Z / W AT 0, DRIVE OFF");
    EXPECT_EQ (rig.panel->driveKey.getButtonText(), "DRIVE");

    rig.step();
    EXPECT_EQ (rig.value ("stretch"), 0.5f);
    EXPECT_EQ (rig.value ("tear"), 0.0f);
    rig.step (30);
    EXPECT_TRUE (rig.log.balanced());
}

// Turning the pad off, or the mode over, ends the open touch: the targets keep what the
// touch gave them.
TEST (PadPanelKeys, OnAndModeEndTheTouch)
{
    for (const bool mode : { false, true })
    {
        PanelRig rig;
        rig.processor.move ("padX", 0.9f);
        rig.step();
        ASSERT_TRUE (rig.engine.isTouching());
        mode ? rig.panel->toggleMode() : rig.panel->toggleOn();
        EXPECT_FALSE (rig.engine.isTouching());
        EXPECT_EQ (rig.value ("stretch"), 0.9f);
        EXPECT_EQ (rig.log.begun (rig.indexOf ("stretch")), 1);
        EXPECT_EQ (rig.log.ended (rig.indexOf ("stretch")), 1);
    }
}

// A shape picked while DRIFT glides starts a new glide from the centre; the twin that
// picked nothing goes on where it was.
TEST (PadPanelKeys, PickingAShapeStartsANewDriftGlide)
{
    PanelRig picked, twin;
    for (auto* rig : { &picked, &twin })
    {
        rig->engine.set ("shape", oska::pad::kDriveDrift);
        rig->engine.setDrive (true);
        rig->step (45);   // into the second quarter turn, gliding from the first point
    }
    ASSERT_EQ (picked.value ("padX"), twin.value ("padX"));

    picked.panel->pickShape (oska::pad::kDriveDrift);
    twin.engine.set ("shape", oska::pad::kDriveDrift);
    picked.step();
    twin.step();
    EXPECT_NE (picked.value ("padX"), twin.value ("padX"));
    EXPECT_EQ (picked.panel->shapeKey.getButtonText(), "DRIFT");
}
