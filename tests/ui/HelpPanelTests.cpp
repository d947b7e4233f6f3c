/*
 * These tests hand a help panel its texts and judge it by the title and body it reports, by the
 * repaints it asks for and by the pixels it paints. The painting test has no access to the layout,
 * so ruleRow searches the rendered picture for the rule and the tests compare the rows it finds.
 * Clicks on the close key arrive through the message loop, which is why that test pumps messages.
 */
#include "glimmora/ui/HelpPanel.h"

#include "common/MessagePump.h"
#include "common/PictureRig.h"
#include "glimmora/look/ControlLook.h"
#include "ui/RepaintCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>

using oska::glimmora::ui::HelpPanel;

// A key word before a colon near the start becomes the title; a colon that follows a
// bracket, a full stop or a comma, or comes later, belongs to the body.
TEST (HelpPanel, ATextSplitsIntoTitleAndBody)
{
    // The longest title has 34 characters: with 34 letters the colon still splits the text, with
    // 35 the whole text stays in the body.
    const juce::String a34 = juce::String::repeatedString ("A", 34), a35 = juce::String::repeatedString ("A", 35);
    struct Case { juce::String text, title, body; };
    const Case cases[] = {
        { "LFO: three slow hands on the controls", "LFO", "Three slow hands on the controls" },
        { "BEAM: on / off (OFF keeps every setting). The picture becomes line", "BEAM",
          "On / off (OFF keeps every setting). The picture becomes line" },
        { "  step picture  :   what it shows ", "STEP PICTURE", "What it shows" },
        { "CUT:", "CUT", "" },
        { ":x", "", ":x" },
        { ":", "", ":" },
        { "(", "", "(" },
        { "a note (see: LFO)", "", "A note (see: LFO)" },
        { "Done. Then: this", "", "Done. Then: this" },
        { "one, two: three", "", "One, two: three" },
        { a34 + ": body", a34, "Body" },
        { a35 + ": body", "", a35 + ": body" },
        { "no colon at all", "", "No colon at all" },
        { juce::String::fromUTF8 ("vaivén: ésta"), juce::String::fromUTF8 ("VAIVÉN"), juce::String::fromUTF8 ("Ésta") },
    };
    // One panel serves all the cases, so a title left over from the case before would show up
    // where an empty one is expected.
    HelpPanel panel;
    for (const auto& c : cases)
    {
        panel.show (c.text);
        EXPECT_EQ (panel.getShown(), c.text);
        EXPECT_EQ (panel.getTitle(), c.title) << c.text;
        EXPECT_EQ (panel.getBody(), c.body) << c.text;
    }
    // The last case left both parts filled, so this proves that an empty text clears them.
    panel.show ({});
    EXPECT_TRUE (panel.getTitle().isEmpty() && panel.getBody().isEmpty());
}

// The tick shows the hovered text every 33 ms: only a change repaints.
TEST (HelpPanel, TheSameTextTwiceRepaintsOnce)
{
    HelpPanel panel;
    panel.setSize (250, 900);
    auto& repaints = RepaintCounter::on (panel);
    struct Step { const char* text; int repaints; };
    // An empty text counts as a change when it replaces another, hence 1 and then 0 for the two
    // empty steps.
    for (const auto& s : { Step { "LFO: three slow hands", 1 }, Step { "LFO: three slow hands", 0 }, Step { "", 1 },
                           Step { "", 0 }, Step { "CUT:", 1 }, Step { "CUT:", 0 } })
    {
        panel.show (s.text);
        EXPECT_EQ (repaints.take(), s.repaints) << s.text;
    }
}

TEST (HelpPanel, TheCloseKeyAsksTheOwner)
{
    HelpPanel panel;
    panel.setSize (250, 900);
    ASSERT_EQ (panel.getNumChildComponents(), 1);
    auto* key = dynamic_cast<juce::TextButton*> (panel.getChildComponent (0));
    ASSERT_NE (key, nullptr);
    // In a column 250 wide the key ends at 214 + 22 = 236, which leaves 14 pixels to the right
    // edge.
    EXPECT_EQ (key->getBounds(), juce::Rectangle<int> (214, 16, 22, 20));
    EXPECT_EQ (key->getButtonText(), juce::String::charToString ((juce::juce_wchar) 0x00D7));
    EXPECT_EQ (key->getTooltip(), "CLOSE HELP");
    EXPECT_EQ (oska::glimmora::styleOf (*key), oska::glimmora::KeyStyle::page);

    key->triggerClick();   // nobody listens: nothing happens
    // The condition is never met, so the wait runs its full length and the posted click is
    // delivered while onClose is still empty. Without it that click could arrive later and be
    // counted in closes.
    oska::testing::pumpUntil ([] { return false; }, 50);
    int closes = 0;
    panel.onClose = [&] { ++closes; };
    key->triggerClick();
    EXPECT_TRUE (oska::testing::pumpUntil ([&] { return closes == 1; }, 60000));
}

namespace
{
// The row of the short rule under the title: the first row below the title whose
// pixels 17..42 stand out from the rows two above and two below, while the panel
// beside the rule does not.
int ruleRow (const juce::Image& image)
{
    // The three channel differences are summed: 8 in each gives 24 and still counts as the same
    // colour, 25 counts as different.
    const auto differs = [&] (int x, int y, int otherY)
    {
        const auto a = image.getPixelAt (x, y), b = image.getPixelAt (x, otherY);
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
             + std::abs (a.getBlue() - b.getBlue()) > 24;
    };
    // The search stops two rows short of the bottom because each row is compared with the one two
    // below it.
    for (int y = 60; y < image.getHeight() - 2; ++y)
    {
        int standsOut = 0;
        for (int x = 17; x < 43; ++x)
            standsOut += differs (x, y, y - 2) && differs (x, y, y + 2);
        // Of the 26 pixels looked at, 24 are enough, so blended ends do not hide the rule. Pixel
        // 50 lies past its end and must match the row two above, which rules out an edge running
        // across the panel.
        if (standsOut >= 24 && ! differs (50, y, y - 2))
            return y;
    }
    // A missing rule gives -1, which fails both row checks in the painting test.
    return -1;
}
}

// Idle, and with titles of one line and of two (the rule and the body move down), in
// each skin; a very long body and a tiny column paint without fault.
TEST (HelpPanel, PaintsTheIdleTextOrTheTitleRuleAndBody)
{
    const juce::String body = " what the step shows when it plays: a picture of the pool, a generator, or FOLLOW to "
                              "take whatever the cut brings. Right-click for the list.";
    for (const auto& [skin, name] : looktest::kSkins)
    {
        looktest::SkinScope scope (skin);
        const auto& p = oska::glimmora::getPalette (skin);
        HelpPanel panel;
        panel.setSize (250, 420);

        const auto idle = looktest::renderComponent (panel, p.window);
        looktest::keep (idle, juce::String ("help-idle-") + name);

        panel.show ("STEP PICTURE:" + body);
        const auto shortTitle = looktest::renderComponent (panel, p.window);
        looktest::keep (shortTitle, juce::String ("help-title-") + name);

        // This title has 32 characters, so it is still within the limit of 34 but needs a second
        // line in a panel 250 wide.
        panel.show ("THE PICTURE OF EVERY LOCKED STEP:" + body);
        const auto wrapped = looktest::renderComponent (panel, p.window);
        looktest::keep (wrapped, juce::String ("help-wrapped-") + name);

        // The second title line must push the rule down by more than 10 rows.
        const int one = ruleRow (shortTitle), two = ruleRow (wrapped);
        EXPECT_GT (one, 60) << name;
        EXPECT_GT (two, one + 10) << name;

        if (skin == oska::glimmora::Skin::nocturno)
        {
            EXPECT_TRUE (looktest::matchesReference (idle, "help-idle-nocturno"));
        }
        if (skin == oska::glimmora::Skin::oska)
        {
            EXPECT_TRUE (looktest::matchesReference (wrapped, "help-wrapped-oska"));
        }
    }

    looktest::SkinScope scope (oska::glimmora::Skin::nocturno);
    HelpPanel panel;
    for (const auto size : { juce::Point<int> (250, 900), juce::Point<int> (40, 50), juce::Point<int> (0, 0) })
    {
        panel.setSize (size.x, size.y);
        // 9091 repeats of 11 characters make a body of 100001. The picture is at least 1 by 1 even
        // when the panel is 0 by 0.
        panel.show ("TITLE:" + juce::String::repeatedString ("long words ", 9091));
        (void) looktest::render (std::max (size.x, 1), std::max (size.y, 1), juce::Colours::black,
                                 [&] (juce::Graphics& g) { panel.paintEntireComponent (g, true); });
        // This text has neither a colon nor a space, so it is all body and offers no word break to
        // wrap at.
        panel.show (juce::String::repeatedString ("x", 100000));
        (void) looktest::render (std::max (size.x, 1), std::max (size.y, 1), juce::Colours::black,
                                 [&] (juce::Graphics& g) { panel.paintEntireComponent (g, true); });
    }
}
