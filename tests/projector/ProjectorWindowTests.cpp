/*
 * Checks how a projector window behaves on a second screen, where it presents, and on the primary
 * one, where it takes kiosk mode and shows a BACK button. The fixture fills a fake source and the
 * launch options first; a test then opens the window on an area and drives it with keys, pointer
 * moves and direct callback calls. Close requests only raise a counter, so one window can take
 * several and the test itself ends its life. Effects that come through the message loop are pumped
 * or polled for before they are checked.
 */
#include "screen/ScreenRig.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/screen/ProjectorWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace oska::glimmora;
using namespace screentest;

namespace
{
class Projector : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip here returns from SetUp and the test body does not run, but TearDown still does,
        // with window null.
        if (! haveDisplay())
            GTEST_SKIP() << "no display";
        // OSKA_TEST_SHOTS keeps the snapshots for a look after the run.
        const auto kept = juce::SystemStats::getEnvironmentVariable ("OSKA_TEST_SHOTS", {});
        folder = kept.isNotEmpty() ? juce::File (kept) : freshFolder (::testing::UnitTest::GetInstance()->current_test_info()->name());
        folder.createDirectory();
        launch.snapshotFolder = folder.getFullPathName();
        launch.snapshotEveryMs = 50;
        // The colour checks on the snapshots expect nearly pure white and black, so these rows are
        // silenced before a window opens.
        for (int r : { rows::distort, rows::beam, rows::afterglow, rows::paperOn, rows::color, rows::mutate, rows::drift, rows::grain })
            source.setHeard (r, 0.0f);
        source.setMedia ({ pictureMedia (markedPicture (320, 180, juce::Colours::white, juce::Colours::black)) });
        source.setFrame (playingFrame (0));
    }

    void TearDown() override
    {
        // onClose captures this and writes to closes, which is declared after window and would end
        // its life first. Destroying the window here keeps everything it refers to alive.
        window = nullptr;
    }

    // The area of a display that is not the primary one, or an empty one.
    static juce::Rectangle<int> secondArea()
    {
        for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
            if (! d.isMain)
                return d.totalArea;
        return {};
    }

    static juce::Rectangle<int> primaryArea()
    {
        const auto* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        return primary != nullptr ? primary->totalArea : juce::Rectangle<int>();
    }

    void open (juce::Rectangle<int> area)
    {
        // The window takes source and launch as it is built, so both must be filled by now.
        // onClose is set afterwards, so closes counts nothing from the construction.
        window = std::make_unique<ProjectorWindow> (source, area, launch);
        window->onClose = [this] { ++closes; };
    }

    void movePointer (juce::Point<int> at)
    {
        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (at.toFloat());
        pump (200);
    }

    FakeSource source;
    LaunchOptions launch;
    juce::File folder;
    std::unique_ptr<ProjectorWindow> window;
    int closes = 0;
};
}

TEST (ProjectorChoice, TheWantedDisplayWhileItExistsElseAnotherThanTheMain)
{
    struct Case { int wanted; juce::Array<bool> isMain; int expected; };
    // A wanted index inside the list wins, even when it is the main display. Otherwise the first
    // false entry is taken: 5 of { true, false, false } gives 1, and so does -1 of { true, false
    // }. With no false entry the result is 0, also for an empty list, so 0 does not prove that a
    // display exists.
    const Case cases[] = {
        { 1, { true, false }, 1 },
        { 0, { true, false }, 0 },            // the main display, as asked (kiosk mode)
        { 5, { true, false, false }, 1 },     // gone: the first that is not the main one
        { 1, { true }, 0 },                   // the second screen unplugged: the primary
        { 3, { true, true }, 0 },
        { -1, { true, false }, 1 },
        { 0, {}, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ProjectorWindow::chooseDisplay (c.wanted, c.isMain), c.expected) << c.wanted << " of " << c.isMain.size();
}

TEST_F (Projector, OnTheSecondScreenItPresentsThePictureAndClosesOnlyByItsWays)
{
    const auto area = secondArea();
    if (area.isEmpty())
        GTEST_SKIP() << "needs an X server of two screens";

    open (area);
    EXPECT_TRUE (window->isPresenting());
    EXPECT_EQ (window->getScreenBounds(), area);
    EXPECT_TRUE (window->isAlwaysOnTop());
    // On a second screen the window covers the area by its bounds and stays on top; kiosk mode is
    // left free.
    EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), nullptr);
    EXPECT_EQ (window->getBackButton().getParentComponent(), nullptr) << "no BACK while presenting";
    EXPECT_TRUE (window->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NoCursor));
    EXPECT_EQ (window->getView().getBounds(), window->getLocalBounds());

    // The wait is for shot 002 while shot 001 is read below, so the picture checked is not the
    // newest file, which may exist before it is fully written.
    ASSERT_TRUE (pumpUntil ([&] { return folder.getChildFile ("projector_002.png").existsAsFile(); }, oska::testing::kPatienceMs))
        << "the projected view takes no snapshots";
    EXPECT_FALSE (folder.getChildFile ("page_000.png").existsAsFile());
    const auto shot = juce::ImageFileFormat::loadFrom (folder.getChildFile ("projector_001.png"));
    ASSERT_TRUE (shot.isValid());
    const auto middle = meanColour (shot, { 500, 400, 280, 200 });
    EXPECT_GT (middle[1], 0.9f);
    const auto corner = meanColour (shot, { 10, 10, 60, 60 });   // the marked corner, top left
    EXPECT_LT (corner[1], 0.1f);

    // Esc alone closes; Esc with a modifier and other keys do not.
    using KP = juce::KeyPress;
    // Outside macOS JUCE gives commandModifier the same value as ctrlModifier, so there the list
    // holds three distinct modifiers.
    const juce::ModifierKeys mods[] = { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                                        juce::ModifierKeys::altModifier, juce::ModifierKeys::commandModifier };
    for (auto m : mods)
        EXPECT_FALSE (window->keyPressed (KP (KP::escapeKey, m, 0)));
    EXPECT_FALSE (window->keyPressed (KP ('a', {}, 'a')));
    EXPECT_EQ (closes, 0);
    EXPECT_TRUE (window->keyPressed (KP (KP::escapeKey, {}, 0)));
    EXPECT_EQ (closes, 1);
    // An assertion rather than an expectation, because the next line calls it.
    ASSERT_TRUE (window->getView().onDoubleClick);
    window->getView().onDoubleClick();
    EXPECT_EQ (closes, 2);

    // Without an owner's callback nothing happens, and Esc is still taken.
    window->onClose = nullptr;
    EXPECT_TRUE (window->keyPressed (KP (KP::escapeKey, {}, 0)));
    window->getView().onDoubleClick();
    EXPECT_EQ (closes, 2);

    window = nullptr;
    EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), nullptr);
}

TEST_F (Projector, OnThePrimaryItTakesKioskModeAndBackFadesUnlessHovered)
{
    const auto area = primaryArea();
    ASSERT_FALSE (area.isEmpty());

    open (area);
    EXPECT_FALSE (window->isPresenting());
    EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), window.get());
    auto& back = window->getBackButton();
    EXPECT_EQ (back.getParentComponent(), window.get());
    EXPECT_TRUE (back.isVisible());
    EXPECT_EQ (back.getBounds(), juce::Rectangle<int> (24, 24, 84, 30));
    EXPECT_EQ (back.getTooltip(), "BACK: the picture goes home to the app (Esc or a double-click on the picture too)");
    EXPECT_FALSE (back.getWantsKeyboardFocus());

    // Resting over the picture: full strength through the hold, then faded and hidden.
    movePointer (area.getCentre());
    EXPECT_TRUE (back.isVisible());
    // With the 200 of movePointer this makes about 1700 since the movement. Alpha must still be
    // exactly 1, so the fade may not even have begun; only the longer wait below lets BACK go.
    pump (1500);
    EXPECT_TRUE (back.isVisible());
    EXPECT_FLOAT_EQ (back.getAlpha(), 1.0f);
    EXPECT_TRUE (pumpUntil ([&] { return ! back.isVisible(); }, oska::testing::kPatienceMs)) << "BACK never fades";


    // A movement brings it back; resting on it keeps it, long after the hold.
    movePointer (area.getTopLeft() + juce::Point<int> (60, 38));
    // On a busy machine the server's report of the movement can take longer than a pump.
    EXPECT_TRUE (pumpUntil ([&] { return back.isVisible(); }, oska::testing::kPatienceMs)) << "a movement did not bring BACK back";
    pump (4000);
    EXPECT_TRUE (back.isVisible()) << "BACK hid under the pointer";
    EXPECT_FLOAT_EQ (back.getAlpha(), 1.0f);

    // triggerClick posts a message instead of clicking at once, so the count is right only after a
    // pump.
    back.triggerClick();
    pump (100);
    EXPECT_EQ (closes, 1);

    // Closing leaves the desktop out of kiosk mode.
    window = nullptr;
    EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), nullptr);
}

TEST_F (Projector, APageViewUnderTheFullScreenPictureRestsUntilItShowsAgain)
{
    const auto area = primaryArea();
    ASSERT_FALSE (area.isEmpty());
    auto page = std::make_unique<ScreenView> (source, true);
    auto home = std::make_unique<Window> (*page, 640, 360);
    // The page must be seen rendering before it is covered, or a view that never ran would pass
    // the check for resting.
    ASSERT_TRUE (pumpUntil ([&] { return page->framesRendered() > 2; }, oska::testing::kPatienceMs)) << "the page view does not render";

    open (area);
    ASSERT_TRUE (pumpUntil ([&] { return window->getView().framesRendered() > 2; }, oska::testing::kPatienceMs)) << "the projector does not render";
    pump (500);   // the page view sees that it is covered
    const int covered = page->framesRendered();
    const int projected = window->getView().framesRendered();
    EXPECT_TRUE (pumpUntil ([&] { return window->getView().framesRendered() > projected + 5; }, oska::testing::kPatienceMs)) << "the projector stopped";
    // The projector's six or more new frames measure out the time in which the page could have
    // rendered. One page frame is allowed, for a render already under way when the count was
    // taken.
    EXPECT_LE (page->framesRendered() - covered, 1) << "the covered page view kept rendering";

    window = nullptr;
    const int back = page->framesRendered();
    EXPECT_TRUE (pumpUntil ([&] { return page->framesRendered() > back + 3; }, oska::testing::kPatienceMs)) << "the page view did not come back";
    // The window shows *page by reference, so it goes before the view.
    home = nullptr;
    page = nullptr;
}
