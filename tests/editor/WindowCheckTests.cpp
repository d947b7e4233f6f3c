#include "glimmora/editor/WindowCheck.h"

#include "CheckRig.h"

#include <gtest/gtest.h>

using namespace oska::glimmora::checks;

// The fit line comes the first time and then only after the editor moved or changed size.
TEST (WindowCheck, TheFitLineFollowsTheEditor)
{
    WindowCheck check (true);
    const juce::Rectangle<int> window (0, 32, 1490, 932), editor (0, 64, 1490, 900);
    EXPECT_EQ (check.fitLine (window, editor), "OSKA FIT  window 0 32 1490 932  editor 0 64 1490 900  inside yes");
    EXPECT_EQ (check.fitLine (window, editor), "");
    EXPECT_EQ (check.fitLine (window.translated (5, 0), editor), "");
    EXPECT_EQ (check.fitLine (window, editor.withWidth (1600)),
               "OSKA FIT  window 0 32 1490 932  editor 0 64 1600 900  inside NO");
    EXPECT_EQ (check.fitLine (window, editor), "OSKA FIT  window 0 32 1490 932  editor 0 64 1490 900  inside yes");
}

TEST (WindowCheck, TheWindowLineReadsTheStyleFlags)
{
    using Peer = juce::ComponentPeer;
    const juce::Rectangle<int> bounds (10, 42, 1490, 900);
    EXPECT_EQ (windowLineText (true, Peer::windowHasCloseButton | Peer::windowHasMinimiseButton | Peer::windowHasMaximiseButton
                                         | Peer::windowIsResizable | Peer::windowHasTitleBar,
                               bounds),
               "OSKA WINDOW  native yes  close yes  minimise yes  zoom yes  edges resize yes  bounds 10 42 1490 900");
    EXPECT_EQ (windowLineText (false, Peer::windowHasMinimiseButton, bounds),
               "OSKA WINDOW  native no  close no  minimise yes  zoom no  edges resize no  bounds 10 42 1490 900");
}

// On the screen: a component showing inside a window reports where both stand, once
// until it moves; the window line comes once, from the first look after the window
// took the system's title bar, with the bounds it was given.
TEST (WindowCheck, ReportsAWindowOnTheScreen)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no display";

    juce::DocumentWindow window ("W", juce::Colours::black, juce::DocumentWindow::allButtons);
    auto* editor = new juce::Component();
    editor->setSize (300, 200);
    window.setContentOwned (editor, true);
    WindowCheck check (true), off (false);
    juce::String before, drawn, native;
    juce::Rectangle<int> drawnWindow, drawnEditor;
    {
        // Failures go to standard output too: they are told once it is back.
        CapturedOutput output;
        check.watch (*editor);   // not showing yet
        before = output.text();

        window.setBounds (40, 60, 300, 232);
        window.setVisible (true);
        drawnWindow = window.getScreenBounds();
        drawnEditor = editor->getScreenBounds();
        for (int i = 0; i < 2; ++i)
        {
            check.watch (*editor);
            off.watch (*editor);
            check.watch (window);   // the window itself is no editor inside a window
        }
        drawn = output.text().substring (before.length());

        window.setUsingNativeTitleBar (true);
        window.setResizable (true, false);
        window.setBounds (40, 60, 300, 200);
        for (int i = 0; i < 2; ++i)
        {
            check.watch (*editor);
            off.watch (*editor);
        }
        native = output.text().substring (before.length() + drawn.length());
    }
    EXPECT_TRUE (before.isEmpty()) << before;
    EXPECT_EQ (drawn.trimEnd(), fitLineText (drawnWindow, drawnEditor));

    const auto lines = juce::StringArray::fromLines (native.trimEnd());
    ASSERT_EQ (lines.size(), 2) << native;
    EXPECT_EQ (lines[0], fitLineText (window.getScreenBounds(), editor->getScreenBounds()));
    EXPECT_EQ (lines[1], windowLineText (true, window.getPeer()->getStyleFlags(), { 40, 60, 300, 200 }));
    EXPECT_TRUE (lines[1].startsWith ("OSKA WINDOW  native yes  close yes  minimise yes  zoom yes  edges resize yes"));
}
