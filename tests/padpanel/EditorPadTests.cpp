#include "common/MessagePump.h"
#include "common/MouseRig.h"
#include "common/PictureRig.h"
#include "engine/ProcessorRig.h"
#include "glimmora/editor/OskaGlimmoraEditor.h"
#include "oska/lettering/Legible.h"
#include "oska/padpanel/PadPanel.h"

#include <gtest/gtest.h>

namespace
{
// An editor in a window of its own, as the application shows it.
struct EditorOnScreen
{
    EditorOnScreen() : processor (makeProcessor (true)), editor (*processor, oska::glimmora::LaunchOptions {})
    {
        editor.addToDesktop (0);
        editor.setVisible (true);
    }
    ~EditorOnScreen() { editor.removeFromDesktop(); }

    std::unique_ptr<OskaGlimmoraProcessor> processor;
    OskaGlimmoraEditor editor;
};
}

// The XYZ key opens the panel in its place, lit and with the keyboard, and closes it;
// the panel's own CLOSE asks for a later close; a skin change rebuilt by two toggles
// gives a panel in the new colours.
TEST (EditorPad, TheXyzKeyOpensAndClosesThePanel)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no display";

    looktest::SkinScope skin (oska::glimmora::Skin::oska);
    EditorOnScreen screen;
    auto& editor = screen.editor;
    // The editor opens in the skin its settings name (ABISAL on a first run).
    editor.applySkin (oska::glimmora::Skin::oska);
    auto& key = editor.getPadKey();
    EXPECT_EQ (key.getIcon(), 7);
    EXPECT_EQ (key.getTooltip(), key.getName());
    EXPECT_TRUE (key.getTooltip().startsWith ("WXYZ: the OSKA PAD."));
    EXPECT_EQ (editor.getPadPanel(), nullptr);

    key.onClick();
    auto* panel = editor.getPadPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (270, 576, 700, 300));
    EXPECT_EQ (panel->getParentComponent(), &editor.getContent());
    EXPECT_TRUE (panel->isVisible());
    EXPECT_TRUE (key.getToggleState());
    EXPECT_TRUE (panel->hasKeyboardFocus (false));
    EXPECT_EQ (panel->getStyle().title, "WXYZ");
    EXPECT_EQ (panel->getStyle().window, oska::glimmora::getPalette (oska::glimmora::Skin::oska).window);

    // What the panel says reaches the editor's status line.
    panel->resetDot();
    EXPECT_EQ (editor.getSayText(), "PAD  |  RESET  |  THE DOT IN THE MIDDLE, Z / W AT 0, DRIVE OFF");

    // A right-click on the pad opens the MIDI menu of its four axes; MIDI LEARN of one
    // axis from its target menu opens that axis's.
    const auto centre = panel->getPadArea().getCentre().toFloat();
    panel->mouseDown (mouserig::eventOn (*panel, centre, mouserig::kRight));
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    panel->chooseTarget (2, 90000);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());

    key.onClick();
    EXPECT_EQ (editor.getPadPanel(), nullptr);
    EXPECT_FALSE (key.getToggleState());

    // CLOSE: the panel stays until the key's own click has returned.
    key.onClick();
    editor.getPadPanel()->closeKey.onClick();
    EXPECT_NE (editor.getPadPanel(), nullptr);
    EXPECT_TRUE (oska::testing::pumpUntil ([&] { return editor.getPadPanel() == nullptr; }, 60000));
    EXPECT_FALSE (key.getToggleState());

    // The editor closed before the asked close runs: nothing happens.
    {
        EditorOnScreen other;
        other.editor.getPadKey().onClick();
        other.editor.getPadPanel()->closeKey.onClick();
    }
    oska::testing::pumpUntil ([] { return false; }, 100);

    // A change of skin, then two toggles: a new panel in the new palette.
    key.onClick();
    oska::glimmora::currentSkin() = oska::glimmora::Skin::abisal;
    key.onClick();
    key.onClick();
    ASSERT_NE (editor.getPadPanel(), nullptr);
    const auto& abisal = oska::glimmora::getPalette (oska::glimmora::Skin::abisal);
    const auto& style = editor.getPadPanel()->getStyle();
    EXPECT_EQ (style.window, abisal.window);
    EXPECT_EQ (style.well, abisal.well);
    EXPECT_EQ (style.ink, abisal.ink);
    EXPECT_EQ (style.accent, abisal.accent);
    EXPECT_EQ (style.outline, abisal.outline);
    EXPECT_EQ (style.dim, oska::legible::reach (abisal.dim, abisal.panel, 5.0f));
    EXPECT_GE (oska::legible::contrast (style.dim, abisal.panel), 5.0);
    EXPECT_EQ (style.title, "WXYZ");
    EXPECT_TRUE (key.getToggleState());
    EXPECT_EQ (editor.getPadPanel()->getBounds(), juce::Rectangle<int> (270, 576, 700, 300));
}
