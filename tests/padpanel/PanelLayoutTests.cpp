#include "PanelRig.h"

using padpaneltest::PanelRig;

namespace
{
using Box = juce::Rectangle<int>;
}

// The editor gives the panel 700 x 300: every key's place in both modes.
TEST (PadPanelLayout, KeysAndPadAtSevenHundredByThreeHundred)
{
    PanelRig rig;
    auto& panel = *rig.panel;

    struct Case { const juce::Component& key; Box axes; };
    int i = 0;
    const Case cases[] = {
        { panel.closeKey, { 624, 13, 64, 22 } },
        { panel.targetKeys[0], { 12, 44, 196, 24 } },
        { panel.targetKeys[1], { 12, 72, 196, 24 } },
        { panel.targetKeys[2], { 12, 100, 196, 24 } },
        { panel.targetKeys[3], { 12, 128, 196, 24 } },
        { panel.onKey, { 13, 164, 47, 22 } },
        { panel.modeKey, { 62, 164, 47, 22 } },
        { panel.holdKey, { 111, 164, 47, 22 } },
        { panel.resetKey, { 160, 164, 47, 22 } },
        { panel.templatesKey, { 13, 190, 96, 22 } },
        { panel.randomKey, { 111, 190, 96, 22 } },
        { panel.driveKey, { 560, 42, 128, 30 } },
        { panel.shapeKey, { 560, 78, 128, 24 } },
        { panel.rateKey, { 560, 106, 128, 24 } },
        { panel.sizeSlider, { 560, 152, 128, 22 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.key.getBounds(), c.axes) << "case " << i++;
    EXPECT_EQ (panel.getPadArea(), Box (218, 42, 332, 246));
    for (const auto& pull : panel.pullKeys)
        EXPECT_FALSE (pull.isVisible());

    // CORNERS: the pull keys take the right of each slot row.
    panel.toggleMode();
    for (int slot = 0; slot < 4; ++slot)
    {
        EXPECT_EQ (panel.targetKeys[(size_t) slot].getBounds(), Box (12, 44 + 28 * slot, 168, 24)) << slot;
        EXPECT_EQ (panel.pullKeys[(size_t) slot].getBounds(), Box (183, 44 + 28 * slot, 25, 24)) << slot;
        EXPECT_TRUE (panel.pullKeys[(size_t) slot].isVisible());
    }
    EXPECT_EQ (panel.getPadArea(), Box (218, 42, 332, 246));
}

// Width goes to the left column first, then to the right column, then to the pad's
// sides; from 0 x 0 to 8000 x 8000 nothing is laid out of its strip.
TEST (PadPanelLayout, NarrowPanelsGiveUpThePadFirstThenTheRightThenTheLeftColumn)
{
    struct Case { int width, height, left, right, pad; };
    const Case cases[] = {
        { 700, 300, 196, 128, 332 },
        { 369, 300, 196, 128, 1 },
        { 368, 300, 196, 128, 0 },   // the pad has no width left
        { 348, 300, 196, 128, 0 },
        { 347, 300, 196, 127, 0 },   // the right column narrows
        { 220, 300, 196, 0, 0 },
        { 219, 300, 195, 0, 0 },     // and then the left one
        { 24, 24, 0, 0, 0 },
        { 0, 0, 0, 0, 0 },
        { 8000, 8000, 196, 128, 7632 },
    };
    for (const auto& c : cases)
    {
        PanelRig rig (c.width, c.height);
        auto& panel = *rig.panel;
        EXPECT_EQ (panel.targetKeys[0].getWidth(), c.left) << c.width;
        EXPECT_EQ (panel.driveKey.getWidth(), c.right) << c.width;
        EXPECT_EQ (panel.getPadArea().getWidth(), c.pad) << c.width;
        EXPECT_GE (panel.getPadArea().getHeight(), 0) << c.width;
        EXPECT_GE (panel.sizeSlider.getHeight(), 0) << c.width;
        for (auto* key : { &panel.onKey, &panel.templatesKey, &panel.randomKey, &panel.closeKey })
            EXPECT_GE (key->getWidth(), 0) << c.width;
    }

    // Without RANDOM, TEMPLATES takes the whole row.
    padtest::PadProcessor processor;
    auto setup = padtest::makeSetup (processor);
    setup.allowRandom = false;
    oska::pad::Engine engine (processor.parameters, std::move (setup));
    engine.stopTimer();
    oska::pad::Panel panel (engine, {}, {}, {});
    panel.setSize (700, 300);
    EXPECT_EQ (panel.templatesKey.getBounds(), Box (13, 190, 194, 22));
    EXPECT_FALSE (panel.randomKey.isVisible());
}
