/*
 * Drives a thanks page and a clickable name spot by hand: each is given a size, then its mouse,
 * key and timer handlers are called directly, and the resulting layout, scroll offset, hover and
 * close count are read back through getters. No event loop or real waiting is involved. The page
 * is shown over an area inside a desktop window, so the area has to outlive it. Items are laid out
 * when the page is shown or resized, which is why the tests read them only after that.
 */
#include "oska/lettering/Thanks.h"

#include <gtest/gtest.h>

using oska::thanks::Entry;
using oska::thanks::NameSpot;
using oska::thanks::Page;

namespace
{
using Style = Page::Style;

// What the page is shown over: an area of the given size in a window on the desktop, as
// the editor is when the user asks for the page, so that the page can take the keys.
struct Cover
{
    Cover (int w, int h)
    {
        // The window stays 400 by 300 whatever w and h are. A child may be larger than its parent,
        // so a page of 1240 by 2000 is still laid out in full.
        window.setSize (400, 300);
        window.addToDesktop (0);
        window.setVisible (true);
        area.setSize (w, h);
        window.addAndMakeVisible (area);
    }
    ~Cover() { window.removeFromDesktop(); }

    // Members die in reverse order, so the area leaves the window before the window itself goes.
    juce::Component window, area;
};

struct ShownPage
{
    explicit ShownPage (int w, int h) : cover (w, h)
    {
        // Set before showOver, which installs its own hiding callback when it finds none. The
        // lambda holds this, so a ShownPage has to stay where it was built.
        page.onClose = [this] { ++closed; };
        page.showOver (cover.area);
    }

    // Declared before the page, so that the page is destroyed while the area it lies in still
    // exists.
    Cover cover;
    Page page { "OSKA GLIMMORA" };
    int closed = 0;
};

// Takes the height of the first name as that of them all. A page without names gives 0, which
// fails the size checks instead of passing unnoticed.
float nameSize (const Page& page)
{
    for (const auto& item : page.getItems())
        if (item.style == Style::name)
            return item.font.getHeight();
    return 0;
}

juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods = {})
{
    // The press and the release share one position and time, with one click and no drag, so a
    // mouseUp made from this counts as a plain click.
    return { juce::Desktop::getInstance().getMainMouseSource(), p, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &c, &c, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false };
}
}

TEST (Thanks, TheTableHoldsItsSectionsInOrder)
{
    const auto& t = oska::thanks::entries();
    // An assertion, as front() and back() on an empty table would be undefined. The 84 entries are
    // 78 names (32 + 22 + 3 + 21), 4 headings, the dedication and the closing.
    ASSERT_EQ (t.size(), 84u);
    EXPECT_EQ (t.front().kind, (juce::uint32) Entry::dedication);
    EXPECT_EQ (t.back().kind, (juce::uint32) Entry::closing);

    juce::StringArray headings;
    std::vector<int> counts;
    for (const auto& e : t)
    {
        if (e.kind == Entry::heading)
        {
            headings.add (e.text);
            // Each heading opens a new counter, so a name is counted under the latest heading
            // before it.
            counts.push_back (0);
        }
        else if (e.kind == Entry::name)
        {
            // A name ahead of the first heading would have no counter to add to.
            ASSERT_FALSE (counts.empty());
            ++counts.back();
            EXPECT_EQ (e.sub, nullptr);
            // Counted in characters after decoding, not in bytes: an accented letter is one here,
            // though it takes two bytes in the table.
            const int n = juce::String::fromUTF8 (e.text).length();
            EXPECT_TRUE (n >= 3 && n <= 29) << e.text;
        }
    }
    EXPECT_EQ (headings, juce::StringArray ({ "FAMILY", "FRIENDS", "COMMUNITY", "INSPIRATION" }));
    EXPECT_EQ (counts, (std::vector<int> { 32, 22, 3, 21 }));
}

TEST (Thanks, ATallPageCentresItsContentAndNeverScrolls)
{
    ShownPage shown (1240, 2000);
    auto& page = shown.page;
    EXPECT_FLOAT_EQ (nameSize (page), 17.0f);
    EXPECT_LT (page.getContentHeight(), 2000.0f - 30.0f);
    EXPECT_EQ (page.footerText(), "CLICK OR ESC = CLOSE");

    // Half the height left over. A content of 1000, for example, would give (2000 - 30 - 1000) / 2
    // = 485 and put the first item at 34 + 485 = 519.
    const float shift = (2000.0f - 30.0f - page.getContentHeight()) / 2.0f;
    EXPECT_FLOAT_EQ (page.getItems().front().y, 34.0f + shift);
    EXPECT_EQ (page.getItems().front().style, Style::lockup);

    // A negative wheel step moves down the content. Here everything fits, so the scroll range is
    // nothing and the offset stays at 0.
    page.mouseWheelMove (mouseAt (page, { 10, 10 }), { 0.0f, -3.0f, false, false, false });
    EXPECT_EQ (page.getScroll(), 0.0f);
}

TEST (Thanks, ANarrowPageShrinksTheNamesToElevenThenScrolls)
{
    ShownPage roomy (1240, 900);
    EXPECT_LE (roomy.page.getContentHeight(), 870.0f);

    ShownPage narrow (320, 300);
    auto& page = narrow.page;
    EXPECT_FLOAT_EQ (nameSize (page), 11.0f * 1.0f);
    EXPECT_GT (page.getContentHeight(), 270.0f);
    EXPECT_EQ (page.footerText(), "SCROLL = MOVE   CLICK OR ESC = CLOSE");

    // Every row fits the column, or holds one name alone.
    const float column = 320.0f - 80.0f;
    // Names of one row share exactly the same y, so a float works as the key. Each row gathers its
    // summed widths and its number of names.
    std::map<float, std::pair<float, int>> rows;
    for (const auto& item : page.getItems())
        if (item.style == Style::name)
        {
            auto& row = rows[item.y];
            row.first += item.w - 4.0f;
            ++row.second;
        }
    // The gap shrinks with the font: 30 * 11 / 17 is about 19.4, so three names in a row may take
    // 240 - 38.8 = 201.2 together. A single name can not be broken, hence the exception, and 0.01
    // absorbs rounding.
    for (const auto& [y, row] : rows)
        EXPECT_TRUE (row.second == 1 || row.first + (row.second - 1) * 30.0f * (11.0f / 17.0f) <= column + 0.01f) << y;

    // Scrolling stops at both ends.
    const float most = page.getContentHeight() - 270.0f;
    page.mouseWheelMove (mouseAt (page, { 10, 10 }), { 0.0f, -1000.0f, false, false, false });
    EXPECT_FLOAT_EQ (page.getScroll(), most);
    // The key is consumed even at the end, where it moves nothing.
    EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::pageDownKey)));
    EXPECT_FLOAT_EQ (page.getScroll(), most);
    page.mouseWheelMove (mouseAt (page, { 10, 10 }), { 0.0f, 1000.0f, false, false, false });
    EXPECT_EQ (page.getScroll(), 0.0f);
    EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    // One press moves 120 from the top, or less where the whole range is shorter. It also leaves
    // an offset above 0 for the resize below to pull back.
    EXPECT_FLOAT_EQ (page.getScroll(), std::min (120.0f, most));

    // A taller window keeps the offset within the new range.
    narrow.cover.area.setSize (320, 100000);
    // At this height all the content fits, so the range shrinks to nothing and the offset has to
    // follow it to 0.
    page.setSize (320, 100000);
    EXPECT_EQ (page.getScroll(), 0.0f);
}

TEST (Thanks, KeysAndClicksClose)
{
    struct Case { juce::KeyPress key; bool consumed, closes; };
    const Case cases[] = {
        { juce::KeyPress (juce::KeyPress::escapeKey), true, true },
        { juce::KeyPress (juce::KeyPress::returnKey), true, true },
        { juce::KeyPress (juce::KeyPress::spaceKey), true, true },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::commandModifier, 0), false, false },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0), false, false },
        { juce::KeyPress ('a'), false, false },
    };
    for (const auto& c : cases)
    {
        // A fresh page for each key, since a close leaves the timer stopped and the count raised.
        ShownPage shown (800, 600);
        // A key that is not consumed travels on to the parent component, so shortcuts with a
        // modifier still reach the window.
        EXPECT_EQ (shown.page.keyPressed (c.key), c.consumed) << c.key.getTextDescription();
        EXPECT_EQ (shown.closed, c.closes ? 1 : 0) << c.key.getTextDescription();
        // The callback here only counts, so it is the page itself that stops its timer on closing.
        EXPECT_EQ (shown.page.isTimerRunning(), ! c.closes);
    }

    ShownPage clicked (800, 600);
    // Any button closes the page, unlike the name spot below, which answers the left one alone.
    clicked.page.mouseUp (mouseAt (clicked.page, { 5, 5 }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (clicked.closed, 1);

    // Without a close callback of its own, showing gives it one that hides the page.
    Cover cover (400, 300);
    Page page ("OSKA GLIMMORA");
    page.showOver (cover.area);
    EXPECT_TRUE (page.isVisible());
    EXPECT_EQ (page.getParentComponent(), &cover.area);
    page.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (page.isVisible());
    page.showOver (cover.area);
    EXPECT_TRUE (page.isVisible());
    // Showing the same page again reuses it instead of stacking a second child.
    EXPECT_EQ (cover.area.getNumChildComponents(), 1);
}

TEST (Thanks, HoverFindsOnlyNames)
{
    ShownPage shown (1240, 900);
    auto& page = shown.page;
    const auto& items = page.getItems();
    const auto name = std::find_if (items.begin(), items.end(), [] (const auto& i) { return i.style == Style::name; });
    const auto title = std::find_if (items.begin(), items.end(), [] (const auto& i) { return i.style == Style::title; });
    // Both iterators are dereferenced below, which is undefined at the end of the list.
    ASSERT_NE (name, items.end());
    ASSERT_NE (title, items.end());

    page.mouseMove (mouseAt (page, { name->x + 1, name->y + 1 }));
    // The hovered value is an index into the item list, with -1 for none.
    EXPECT_EQ (page.getHovered(), (int) (name - items.begin()));
    page.mouseMove (mouseAt (page, { name->x + name->w, name->y + 1 }));  // the right edge is outside
    EXPECT_NE (page.getHovered(), (int) (name - items.begin()));
    page.mouseMove (mouseAt (page, { title->x + title->w / 2, title->y + 2 }));
    EXPECT_EQ (page.getHovered(), -1);
    // Hover a name again first, so that the exit has something to clear.
    page.mouseMove (mouseAt (page, { name->x + 1, name->y + 1 }));
    page.mouseExit (mouseAt (page, { 0, 0 }));
    EXPECT_EQ (page.getHovered(), -1);
}

TEST (Thanks, TheTimerSlowsAfterThreeSeconds)
{
    ShownPage shown (400, 300);
    auto& page = shown.page;
    EXPECT_EQ (page.getPeriod(), 33);
    // Time advances by the period on each call, not by the clock: at 33 ms, 90 calls give 2.97 and
    // the 91st gives 3.003, which ends the loop.
    while (page.getElapsed() <= 3.0f)
        page.timerCallback();
    EXPECT_EQ (page.getPeriod(), 66);
    const float before = page.getElapsed();
    page.timerCallback();
    EXPECT_NEAR (page.getElapsed() - before, 0.066f, 1e-5f);

    // Showing the page again restarts both the elapsed time and the fast period.
    page.showOver (shown.cover.area);
    EXPECT_EQ (page.getElapsed(), 0.0f);
    EXPECT_EQ (page.getPeriod(), 33);
}

TEST (Thanks, TinyAndHugePagesLayOutAndPaint)
{
    for (auto size : { juce::Point<int> (50, 50), juce::Point<int> (8000, 8000), juce::Point<int> (1, 1),
                       juce::Point<int> (0, 0) })
    {
        ShownPage shown (size.x, size.y);
        // A hundred ticks carry the page past the three seconds, so the paint below meets the slow
        // state.
        for (int i = 0; i < 100; ++i)
            shown.page.timerCallback();
        // The picture keeps this size for each page, so the largest is painted mostly outside the
        // clip.
        juce::Image image (juce::Image::ARGB, 300, 300, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        shown.page.paint (g);
        if (size.x == 0)
            EXPECT_TRUE (shown.page.getItems().empty());
        else
            EXPECT_FALSE (shown.page.getItems().empty());
    }
}

TEST (Thanks, NameSpotAnswersPlainClicksInsideIt)
{
    NameSpot spot;
    spot.setSize (120, 32);
    int clicks = 0;
    spot.mouseUp (mouseAt (spot, { 10, 10 }));  // no callback yet: nothing happens
    spot.onClick = [&] { ++clicks; };
    spot.mouseUp (mouseAt (spot, { 10, 10 }));
    spot.mouseUp (mouseAt (spot, { 10, 10 }, juce::ModifierKeys::rightButtonModifier));
    // Control with the left button is the context click on macOS, so it is not a plain click.
    spot.mouseUp (mouseAt (spot, { 10, 10 }, juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier));
    // x 130 lies outside the width of 120: releasing off the spot cancels the click.
    spot.mouseUp (mouseAt (spot, { 130, 10 }));
    EXPECT_EQ (clicks, 1);
}
