/*
 * Tests the layout check from its parts up to the whole mode: the search for misplaced rectangles,
 * the report's heading, the names given to controls, and the tick that walks the pages. The mode
 * is handed a show callback that lays out a page and then inspects the content component's
 * children. A small Page stands in for the editor's content, with flags that put one control in a
 * wrong place, so each run has one known problem to report.
 */
#include "glimmora/editor/LayoutCheck.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/door/EditorDoor.h"

#include "common/FakeDoor.h"

#include <gtest/gtest.h>

using namespace oska::glimmora::checks;

namespace
{
// The bounds given to the problem finder; Page sets its content to the same size.
const juce::Point<int> kPage { 1240, 900 };
}

// What the finder calls a problem: leaving the page by a pixel, or covering another
// control by at least 2 x 2; a shared border or a 1-pixel sliver is none.
TEST (LayoutCheck, TheProblemFinder)
{
    struct Case
    {
        const char* what;
        std::vector<Placed> placed;
        juce::StringArray problems;
    };
    // An overlap must be at least 2 pixels in both directions. [A] covers x 0 to 99, so a [B] at x
    // 99 shares a strip 1 wide and passes however tall it is, while a [B] at 98, 18 shares 2 x 2
    // and is reported. Right and bottom edges may equal the page size: 1220 + 20 would fit, 1221 +
    // 20 = 1241 does not.
    const std::vector<Case> cases {
        { "side by side, sharing a 1-pixel border",
          { { "[A]", { 0, 0, 100, 20 } }, { "[B]", { 99, 0, 100, 20 } } }, {} },
        { "touching edges", { { "[A]", { 0, 0, 100, 20 } }, { "[B]", { 100, 0, 100, 20 } } }, {} },
        { "a 1 x 5 sliver", { { "[A]", { 0, 0, 100, 20 } }, { "[B]", { 99, 5, 10, 5 } } }, {} },
        { "a 2 x 2 corner",
          { { "[A]", { 0, 0, 100, 20 } }, { "[B]", { 98, 18, 50, 50 } } },
          { "PAGE 0  OVERLAP  [A] 0 0 100 20   x   [B] 98 18 50 50" } },
        { "at the page's edges", { { "<ON>", { 0, 0, 1240, 900 } } }, {} },
        { "x -1", { { "<ON>", { -1, 10, 20, 20 } } }, { "PAGE 0  OUTSIDE  <ON> -1 10 20 20" } },
        { "y -1", { { "<ON>", { 10, -1, 20, 20 } } }, { "PAGE 0  OUTSIDE  <ON> 10 -1 20 20" } },
        { "right edge at 1241", { { "GLOW", { 1221, 0, 20, 20 } } }, { "PAGE 0  OUTSIDE  GLOW 1221 0 20 20" } },
        { "bottom edge at 901", { { "GLOW", { 0, 881, 20, 20 } } }, { "PAGE 0  OUTSIDE  GLOW 0 881 20 20" } },
        { "outside lines first, then pairs earlier first",
          { { "[A]", { 0, 0, 50, 50 } }, { "[B]", { 10, 10, 50, 50 } }, { "[C]", { 1230, 10, 20, 20 } },
            { "[D]", { 20, 20, 5, 5 } } },
          { "PAGE 0  OUTSIDE  [C] 1230 10 20 20", "PAGE 0  OVERLAP  [A] 0 0 50 50   x   [B] 10 10 50 50",
            "PAGE 0  OVERLAP  [A] 0 0 50 50   x   [D] 20 20 5 5", "PAGE 0  OVERLAP  [B] 10 10 50 50   x   [D] 20 20 5 5" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (findLayoutProblems ("PAGE 0", c.placed, kPage), c.problems) << c.what;

    // The heading counts the lines that follow it, and "problems" stays plural even for one.
    EXPECT_EQ (layoutReport ({}), juce::StringArray ("PASS  0 problems"));
    EXPECT_EQ (layoutReport ({ "PAGE 3 PAD  OUTSIDE  x", "y" }),
               juce::StringArray ({ "FAIL  2 problems", "PAGE 3 PAD  OUTSIDE  x", "y" }));
}

// A control's name in the report, by the first rule that applies.
TEST (LayoutCheck, ComponentLabels)
{
    // The order tried is the button's text or the box's selected item, then the tooltip up to its
    // colon, then the type's name. A tooltip without a colon is cut at 30 characters, and a box
    // with nothing selected falls through to its tooltip.
    juce::TextButton named ("CUT"), blank;
    blank.setTooltip ("RANDOM: rolls the ticked chips");
    juce::Slider knob, longTip, untipped;
    knob.setTooltip ("GLOW: how long the light stays");
    longTip.setTooltip ("a tooltip with no colon that runs on well past thirty characters");
    juce::ComboBox box, tipped;
    box.addItem ("ABISAL", 1);
    box.setSelectedId (1);
    tipped.setTooltip ("PALETTE");
    juce::Component plain;

    EXPECT_EQ (componentLabel (named), "[CUT]");
    EXPECT_EQ (componentLabel (blank), "RANDOM");
    EXPECT_EQ (componentLabel (knob), "GLOW");
    EXPECT_EQ (componentLabel (longTip), "a tooltip with no colon that r");
    EXPECT_EQ (componentLabel (box), "<ABISAL>");
    EXPECT_EQ (componentLabel (tipped), "PALETTE");
    // Type names differ between compilers, so the expected text comes from typeid too, with the
    // same 30-character cut.
    EXPECT_EQ (componentLabel (untipped), juce::String (typeid (juce::Slider).name()).substring (0, 30));
    EXPECT_EQ (componentLabel (plain), juce::String (typeid (juce::Component).name()));
}

namespace
{
// A page of a few controls that a test lays out per page, the picture among them.
struct Page
{
    Page()
    {
        content.setSize (1240, 900);
        for (auto* c : { (juce::Component*) &picture, (juce::Component*) &a, (juce::Component*) &b,
                         (juce::Component*) &hidden, (juce::Component*) &empty })
            content.addAndMakeVisible (*c);
        // Has to follow the loop, which makes every child visible.
        hidden.setVisible (false);
    }

    // Sets every control's bounds afresh on each call, so a control moved for one page is back in
    // place on the next.
    void layOut (int page)
    {
        laidOut.add (page);
        picture.setBounds (0, 0, 1240, 900);
        a.setBounds (10, 10, 100, 30);
        b.setBounds (200, 10, 100, 30);
        // Lies exactly over [CUT], so counting hidden controls would add an overlap line. The
        // picture fills the page and would likewise collide with both buttons.
        hidden.setBounds (a.getBounds());
        empty.setBounds (10, 10, 0, 30);
        if (padPage && page == 3)
            b.setBounds (1200, 10, 100, 30);
        // [CUT] ends at x 110 and y 40; the moved [LOCK] starts at 108, 38, which leaves the
        // smallest overlap that is reported.
        if (movedOnto && page == 0)
            b.setBounds (a.getBounds().translated (98, 28));
    }

    juce::Component content, picture, empty;
    juce::TextButton a { "CUT" }, b { "LOCK" }, hidden { "HIDDEN" };
    juce::Array<int> laidOut;
    bool padPage = false;
    // One control moved onto another on page 0, by a corner of 2 x 2.
    bool movedOnto = false;
};
}

// The mode: nothing before its tick; at tick 30 PAD off over pages 0 to 6, then PAD on
// over page 3, the report written and the run ended; the page's picture, hidden and
// empty controls are left out.
TEST (LayoutCheck, ChecksEveryPageAtItsTick)
{
    FakeDoor door;
    Page page;
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("layout");
    // Clears any earlier report, so the later exists() check means something, and leaves the mode
    // to write into a folder that is not there yet.
    folder.deleteRecursively();
    const auto report = folder.getChildFile ("layout.txt");
    int quits = 0;
    RunEnd runEnd ([&] { ++quits; return true; });

    LayoutCheck check (report.getFullPathName());
    ASSERT_TRUE (check.isOn());
    // Reads the pad's value at each call, so page 3 is laid out differently on its second visit,
    // once the mode has turned PAD on. [LOCK] then ends at 1200 + 100 = 1300, past the page's
    // 1240.
    const std::function<void (int)> show = [&] (int p)
    {
        page.padPage = door.getRawValue (oska::glimmora::rows::vaivenPad) > 0.5f;
        page.layOut (p);
    };
    for (int tick = 1; tick < LayoutCheck::kCheckTick; ++tick)
        EXPECT_FALSE (check.tick (door, page.content, &page.picture, show, runEnd));
    EXPECT_TRUE (page.laidOut.isEmpty());
    EXPECT_FALSE (report.exists());

    EXPECT_TRUE (check.tick (door, page.content, &page.picture, show, runEnd));
    EXPECT_EQ (page.laidOut, juce::Array<int> ({ 0, 1, 2, 3, 4, 5, 6, 3 }));
    EXPECT_EQ (quits, 1);
    EXPECT_EQ (report.loadFileAsString(), "FAIL  1 problems\r\nPAGE 3 PAD  OUTSIDE  [LOCK] 1200 10 100 30");

    // Later ticks are still counted but no longer report an end.
    EXPECT_FALSE (check.tick (door, page.content, &page.picture, show, runEnd));
    EXPECT_EQ (check.ticks(), LayoutCheck::kCheckTick + 1);

    // An empty path switches the mode off, and then its ticks are not even counted.
    LayoutCheck off ({});
    EXPECT_FALSE (off.isOn());
    for (int tick = 1; tick <= LayoutCheck::kCheckTick; ++tick)
        EXPECT_FALSE (off.tick (door, page.content, &page.picture, show, runEnd));
    EXPECT_EQ (off.ticks(), 0);
}

// One control moved onto another on one page fails the check with its one line.
TEST (LayoutCheck, AControlMovedOntoAnotherFails)
{
    FakeDoor door;
    Page page;
    page.movedOnto = true;
    const auto report = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("layout-onto.txt");
    RunEnd runEnd ([] { return true; });
    LayoutCheck check (report.getFullPathName());
    // Leaves padPage false whatever the door says, so both visits to page 3 are clean and page 0,
    // shown once, gives the single problem line.
    const std::function<void (int)> show = [&] (int p) { page.layOut (p); };
    for (int tick = 1; tick <= LayoutCheck::kCheckTick; ++tick)
        check.tick (door, page.content, &page.picture, show, runEnd);
    EXPECT_EQ (report.loadFileAsString(), "FAIL  1 problems\r\nPAGE 0  OVERLAP  [CUT] 10 10 100 30   x   [LOCK] 108 38 100 30");
}
