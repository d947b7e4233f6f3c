// The editor's PROJECT on the X server of two screens: presenting on the second while the
// editor keeps working, the main display chosen from the menu taking kiosk mode, and each
// of the window's own ways closing it.

#include "editor/EditorRig.h"

namespace
{
struct EditorProjection : ::testing::Test
{
    void SetUp() override
    {
        if (! EditorRig::hasDisplay() || juce::Desktop::getInstance().getDisplays().displays.size() < 2)
            GTEST_SKIP() << "needs an X server of two screens";
        rig = std::make_unique<EditorRig>();
        rig->editor->setMenuShower ([this] (const juce::PopupMenu&, juce::Component*, std::function<void (int)> answer)
        {
            menuAnswer = std::move (answer);
        });
        rig->show();
        rig->editor->grabKeyboardFocus();
        EditorRig::settle (100);
    }

    OskaGlimmoraEditor& editor() { return *rig->editor; }
    juce::Rectangle<int> displayArea (int index) const
    {
        return juce::Desktop::getInstance().getDisplays().displays.getReference (index).totalArea;
    }

    std::unique_ptr<EditorRig> rig;
    std::function<void (int)> menuAnswer;
};
}

TEST_F (EditorProjection, PresentsOnTheSecondScreenAndTheMainOneFromTheMenuTakesKioskMode)
{
    auto& e = editor();
    e.actionKeys().project->triggerClick();
    EditorRig::settle (50);
    ASSERT_NE (e.getProjector(), nullptr);
    EXPECT_TRUE (e.getProjector()->isPresenting());
    EXPECT_EQ (e.getProjector()->getScreenBounds(), displayArea (1));
    EXPECT_TRUE (e.getSayText().startsWith ("PRESENTING ON DISPLAY 2  |  ")) << e.getSayText();
    EXPECT_TRUE (e.hasKeyboardFocus (true));

    // Display 1 from the menu closes the window and opens it again full screen there.
    e.showDisplayMenu();
    ASSERT_TRUE (menuAnswer);
    menuAnswer (1);
    ASSERT_NE (e.getProjector(), nullptr);
    EXPECT_FALSE (e.getProjector()->isPresenting());
    EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), e.getProjector());
    EXPECT_TRUE (e.getSayText().startsWith ("PROJECT  |  DISPLAY 1  |  ")) << e.getSayText();
}

TEST_F (EditorProjection, EscBackAndADoubleClickEachCloseTheWindow)
{
    auto& e = editor();
    using KP = juce::KeyPress;
    const std::function<void (oska::glimmora::ProjectorWindow&)> ways[] = {
        [] (oska::glimmora::ProjectorWindow& w) { w.keyPressed (KP (KP::escapeKey, {}, 0)); },
        [] (oska::glimmora::ProjectorWindow& w) { w.getBackButton().triggerClick(); },
        [] (oska::glimmora::ProjectorWindow& w) { w.getView().onDoubleClick(); },
    };
    for (int display : { 0, 1 })
        for (size_t way = 0; way < std::size (ways); ++way)
        {
            SCOPED_TRACE ("display " + juce::String (display + 1) + ", way " + juce::String ((int) way));
            // BACK is a key of the main display's window only.
            if (display == 1 && way == 1)
                continue;
            e.displayChosen (display + 1);
            e.toggleProjector();
            ASSERT_NE (e.getProjector(), nullptr);
            // The window's picture is drawing before it is closed, as a user's would be.
            ASSERT_TRUE (oska::testing::pumpUntil ([&] { return e.getProjector()->getView().framesRendered() > 1; },
                                                   20000));
            ways[way] (*e.getProjector());
            EditorRig::settle (50);
            EXPECT_EQ (e.getProjector(), nullptr);
            EXPECT_EQ (e.getSayText(), "PROJECT  |  OFF");
            EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), nullptr);
        }
}
