#include "common/MessagePump.h"

#include "glimmora/ui/DockContents.h"
#include "glimmora/ui/RandomDock.h"

#include <gtest/gtest.h>

using namespace oska::glimmora::ui;

namespace
{
std::unique_ptr<RandomDock> makeDock (const DockContents& c)
{
    return std::make_unique<RandomDock> (c.chips, c.quicks, c.ticked, c.words);
}

// A click as the user makes it: the framework delivers it on the message loop.
void press (juce::Button& key)
{
    bool clicked = false;
    struct Ear : juce::Button::Listener
    {
        explicit Ear (bool& f) : flag (f) {}
        void buttonClicked (juce::Button*) override { flag = true; }
        bool& flag;
    } ear (clicked);
    key.addListener (&ear);
    key.triggerClick();
    oska::testing::pumpUntil ([&] { return clicked; }, 60000);
    key.removeListener (&ear);
}

juce::StringArray tickedOf (const RandomDock& dock)
{
    juce::StringArray ids;
    for (const auto& chip : dock.chips)
        if (chip->getToggleState())
            ids.add (chip->id);
    return ids;
}
}

// The state text: the amount (read as atoi reads it, held to 0..100), a bar, the ticked
// ids in chip order. A text without a bar leaves the dock as it was; ids match exactly,
// and two spaces make an empty id that ticks nothing.
TEST (RandomDock, StateTextsRestoreAmountAndTicks)
{
    juce::String manyIds;
    for (int k = 0; k < 10000; ++k)
        manyIds << "X" << k << " ";

    struct Case { juce::String text; juce::String state; bool rollEnabled; };
    const Case cases[] = {
        { "", "60|STEPS", true },
        { "abc", "60|STEPS", true },
        { "|", "0|", false },
        { "abc|CUT", "0|CUT", true },
        { "250|CUT", "100|CUT", true },
        { "99999999999|CUT", "100|CUT", true },
        { "999999999999999999999999999999|CUT", "100|CUT", true },
        { "-5|", "0|", false },
        { "60|CUT  STEPS", "60|CUT STEPS", true },
        { "35|STEPS CUT", "35|CUT STEPS", true },
        { "40|cut Steps NOPE", "40|", false },
        { "7|CUT|STEPS", "7|", false },
        { " +12 |GEN EFX", "12|GEN EFX", true },
        { "50|" + manyIds + "EFX", "50|EFX", true },
    };
    for (const auto& c : cases)
    {
        auto dock = makeDock (randomDockContents());
        dock->setState (c.text);
        EXPECT_EQ (dock->getState(), c.state) << c.text.substring (0, 40);
        EXPECT_EQ (dock->rollKey.isEnabled(), c.rollEnabled) << c.text.substring (0, 40);
    }

    // What a dock gives back it takes again.
    auto dock = makeDock (resetDockContents());
    dock->setState ("35|COLOR SHORES CUT");
    EXPECT_EQ (dock->getState(), "35|CUT COLOR SHORES");
    auto again = makeDock (resetDockContents());
    again->setState (dock->getState());
    EXPECT_EQ (again->getState(), "35|CUT COLOR SHORES");
}

TEST (RandomDock, AmountWordsChangeAt25And50And80)
{
    struct Case { int amount; const char* text; };
    for (const auto& c : { Case { 0, "SUBTLE  0%" }, Case { 24, "SUBTLE  24%" }, Case { 25, "MILD  25%" },
                           Case { 49, "MILD  49%" }, Case { 50, "BOLD  50%" }, Case { 79, "BOLD  79%" },
                           Case { 80, "WILD  80%" }, Case { 100, "WILD  100%" } })
        EXPECT_EQ (RandomDock::amountText (c.amount), c.text);
}

// At the editor's 600 pixels both docks lay their chips out in 7 columns of 76 in 2 rows;
// below 540 the AMOUNT label goes, the quick keys narrow to 56 at least and the slider
// follows them 4 pixels on. Keys along the bottom from the right.
TEST (RandomDock, LayoutAtTheEditorsWidthAndNarrower)
{
    for (const auto& contents : { randomDockContents(), resetDockContents() })
    {
        auto dock = makeDock (contents);
        dock->setSize (600, 176);
        ASSERT_TRUE (dock->chips.size() == 13 || dock->chips.size() == 14);
        for (size_t k = 0; k < dock->chips.size(); ++k)
            EXPECT_EQ (dock->chips[k]->getBounds(), juce::Rectangle<int> (16 + (int) (k % 7) * 82, 38 + (int) (k / 7) * 30, 76, 24)) << k;

        int x = 16;
        for (const auto& quick : dock->quicks)
        {
            const auto b = quick.first->getBounds();
            EXPECT_EQ (b.getX(), x);
            EXPECT_EQ (b.getY(), 102);
            EXPECT_GE (b.getWidth(), 66);
            x = b.getRight() + 6;
        }
        EXPECT_TRUE (dock->wide);
        // RESET's long quick keys leave its hidden slider no room at all.
        EXPECT_EQ (dock->amount.getBounds(), juce::Rectangle<int> (x + 70, 102, std::max (std::min (600 - (x + 70) - 96, 160), 0), 24))
            << contents.words.title;
        EXPECT_EQ (dock->amount.isVisible(), contents.words.showAmount);

        EXPECT_EQ (dock->rollKey.getBounds(), juce::Rectangle<int> (496, 140, 88, 24));
        EXPECT_EQ (dock->closeKey.getBounds(), juce::Rectangle<int> (414, 140, 76, 24));
        EXPECT_EQ (dock->originalKey.getBounds(), juce::Rectangle<int> (316, 140, 92, 24));
        EXPECT_EQ (dock->lineArea(), juce::Rectangle<int> (16, 140, 414 - 28, 24));

        dock->setSize (500, 176);
        EXPECT_FALSE (dock->wide);
        EXPECT_EQ (dock->chips[0]->getWidth(), 73);      // 6 columns
        EXPECT_EQ (dock->chips[6]->getY(), 68);
        x = 16;
        for (const auto& quick : dock->quicks)
        {
            EXPECT_EQ (quick.first->getX(), x);
            EXPECT_GE (quick.first->getWidth(), 56);
            x = quick.first->getRight() + 6;
        }
        EXPECT_EQ (dock->amount.getX(), x + 4);
    }

    // The quick keys' minimum is what a short label gets.
    auto narrow = std::make_unique<RandomDock> (std::vector<RandomDock::Chip> { { "A", "A" } },
                                                std::vector<RandomDock::Quick> { { "A", { "A" } } }, juce::StringArray(),
                                                RandomDock::Words());
    narrow->setSize (539, 150);
    EXPECT_EQ (narrow->quicks[0].first->getWidth(), 56);
    narrow->setSize (540, 150);
    EXPECT_EQ (narrow->quicks[0].first->getWidth(), 66);
}

// The ORIGINAL key shows, reads and sizes as the processor's two flags say; the same
// pair twice does nothing the second time.
TEST (RandomDock, OriginalKeyFollowsItsFlags)
{
    auto dock = makeDock (randomDockContents());
    dock->setSize (600, 176);
    EXPECT_FALSE (dock->originalKey.isVisible());
    EXPECT_EQ (dock->originalState, 0);

    dock->setOriginal (true, false);
    EXPECT_TRUE (dock->originalKey.isVisible());
    EXPECT_EQ (dock->originalKey.getButtonText(), "ORIGINAL");
    EXPECT_FALSE (dock->originalKey.getToggleState());
    EXPECT_EQ (dock->originalKey.getWidth(), 92);
    EXPECT_EQ (dock->originalKey.getTooltip(),
               "ORIGINAL: the sound you had before you rolled (one undo step). Click again: back to the roll");

    dock->originalKey.setButtonText ("TOUCHED");
    dock->setOriginal (true, false);
    EXPECT_EQ (dock->originalKey.getButtonText(), "TOUCHED");

    dock->setOriginal (true, true);
    EXPECT_EQ (dock->originalState, 3);
    EXPECT_EQ (dock->originalKey.getButtonText(), "BACK TO RANDOM");
    EXPECT_TRUE (dock->originalKey.getToggleState());
    EXPECT_EQ (dock->originalKey.getWidth(), 128);
    EXPECT_EQ (dock->originalKey.getRight(), 408);
    EXPECT_EQ (dock->originalKey.getTooltip(), "BACK TO RANDOM: the last roll again (one undo step)");
    EXPECT_EQ (dock->lineArea().getRight(), dock->originalKey.getX() - 12);

    dock->setOriginal (false, false);
    EXPECT_FALSE (dock->originalKey.isVisible());
    EXPECT_EQ (dock->lineArea().getRight(), dock->closeKey.getX() - 12);
}

// Return rolls what is ticked, only when something is; Escape closes; neither is taken
// with a modifier held. ROLL is enabled exactly while a chip is ticked.
TEST (RandomDock, ReturnRollsOnlyWithAChipTickedAndEscapeCloses)
{
    auto dock = makeDock (randomDockContents());
    juce::StringArray rolled;
    int closed = 0;
    dock->onRoll = [&] (const juce::StringArray& ids, float amount)
    {
        rolled.add (ids.joinIntoString (" ") + " " + juce::String (amount, 2));
    };
    dock->onClose = [&] { ++closed; };

    const juce::KeyPress returnKey (juce::KeyPress::returnKey), escape (juce::KeyPress::escapeKey);
    EXPECT_TRUE (dock->keyPressed (returnKey));
    dock->setState ("35|CUT COLOR");
    EXPECT_TRUE (dock->keyPressed (returnKey));
    dock->pick ({});
    EXPECT_FALSE (dock->rollKey.isEnabled());
    EXPECT_TRUE (dock->keyPressed (returnKey));
    EXPECT_EQ (rolled.joinIntoString ("/"), "STEPS 0.60/CUT COLOR 0.35");

    for (auto mods : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                       juce::ModifierKeys::altModifier, juce::ModifierKeys::commandModifier })
    {
        dock->pick ({ "CUT" });
        EXPECT_FALSE (dock->keyPressed (juce::KeyPress (juce::KeyPress::returnKey, mods, 0)));
        EXPECT_FALSE (dock->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, mods, 0)));
    }
    EXPECT_EQ (rolled.size(), 2);
    EXPECT_EQ (closed, 0);

    EXPECT_TRUE (dock->keyPressed (escape));
    EXPECT_EQ (closed, 1);
    EXPECT_FALSE (dock->keyPressed (juce::KeyPress ('r')));

    // Without callbacks the keys are still taken and nothing happens.
    dock->onRoll = nullptr;
    dock->onClose = nullptr;
    EXPECT_TRUE (dock->keyPressed (returnKey));
    EXPECT_TRUE (dock->keyPressed (escape));
}

// The keys as the user clicks them: a chip toggles and sets ROLL's enabled state, a
// quick pick ticks exactly its ids (an id no chip has ticks nothing), ROLL rolls,
// CLOSE and ORIGINAL call their callbacks.
TEST (RandomDock, KeysTickPickRollAndClose)
{
    auto contents = randomDockContents();
    contents.quicks.push_back ({ "NONE", { "NOPE", "cut" } });
    auto dock = makeDock (contents);
    juce::StringArray heard;
    dock->onRoll = [&] (const juce::StringArray& ids, float) { heard.add ("roll " + ids.joinIntoString (" ")); };
    dock->onClose = [&] { heard.add ("close"); };
    dock->onOriginal = [&] { heard.add ("original"); };

    press (*dock->chips[1]);   // STEPS off
    EXPECT_TRUE (tickedOf (*dock).isEmpty());
    EXPECT_FALSE (dock->rollKey.isEnabled());
    press (*dock->chips[0]);
    EXPECT_EQ (tickedOf (*dock).joinIntoString (" "), "CUT");
    EXPECT_TRUE (dock->rollKey.isEnabled());

    press (*dock->quicks[1].first);   // THE LOOK
    EXPECT_EQ (tickedOf (*dock).joinIntoString (" "), "DISTORT BEAM AFTERGLOW PAPER COLOR");
    press (*dock->quicks[4].first);
    EXPECT_TRUE (tickedOf (*dock).isEmpty());
    EXPECT_FALSE (dock->rollKey.isEnabled());
    press (*dock->quicks[3].first);   // ALL
    EXPECT_EQ (tickedOf (*dock).size(), 13);

    press (dock->rollKey);
    press (dock->closeKey);
    dock->setOriginal (true, false);
    press (dock->originalKey);
    EXPECT_EQ (heard.joinIntoString ("/"), "roll CUT STEPS DISTORT BEAM AFTERGLOW PAPER COLOR EARS LISTEN SCREEN LFO GEN EFX"
                                           "/close/original");
}

// What the editor builds its docks with, and what the dock makes of it: the chips with
// their tooltips, the quick picks with theirs ("Tick everything" for one that ticks every
// chip), STEPS ticked at 60, the RESET dock's words without the slider.
TEST (RandomDock, TheTwoDocksContents)
{
    const auto random = randomDockContents();
    const auto reset = resetDockContents();
    juce::StringArray ids;
    for (const auto& chip : reset.chips)
        ids.add (chip.id);
    EXPECT_EQ (ids.joinIntoString (" "), "CUT STEPS DISTORT BEAM AFTERGLOW PAPER COLOR EARS LISTEN SCREEN LFO GEN EFX SHORES");
    ASSERT_EQ (random.chips.size(), 13u);
    for (size_t k = 0; k < random.chips.size(); ++k)
    {
        EXPECT_EQ (random.chips[k].id, reset.chips[k].id);
        EXPECT_EQ (random.chips[k].tip, partTip (random.chips[k].id));
    }

    struct Tip { juce::String id, tip; };
    for (const auto& c : { Tip { "GEN", "GEN" }, Tip { "EFX", "EFX" }, Tip { "NOPE", "NOPE" }, Tip { "cut", "cut" }, Tip { "", "" },
                           Tip { "COLOR", "COLOR: the COLOR knob, NOCHE, PALETTE, BLOOM" },
                           Tip { "SHORES", juce::String::fromUTF8 ("SHORES: VAIVÉN's shores B .. H, emptied (A is always the knobs)") } })
        EXPECT_EQ (partTip (c.id), c.tip) << c.id;

    auto randomDock = makeDock (random);
    auto resetDock = makeDock (reset);
    EXPECT_EQ (randomDock->getState(), "60|STEPS");
    EXPECT_EQ (resetDock->getState(), "60|STEPS");
    EXPECT_EQ (randomDock->chips[7]->getTooltip(), partTip ("EARS"));

    struct Quick { const RandomDock* dock; int index; juce::String label, tip; };
    const Quick quicks[] = {
        { randomDock.get(), 0, "THE CUT", "Tick CUT, STEPS" },
        { randomDock.get(), 1, "THE LOOK", "Tick DISTORT, BEAM, AFTERGLOW, PAPER, COLOR" },
        { randomDock.get(), 2, "THE EARS", "Tick EARS, LISTEN" },
        { randomDock.get(), 3, "ALL", "Tick everything" },
        { resetDock.get(), 0, "THE LOOK ONLY", "Tick DISTORT, BEAM, AFTERGLOW, PAPER, COLOR, SCREEN" },
        { resetDock.get(), 1, "ALL BUT THE SHORES", "Tick CUT, STEPS, DISTORT, BEAM, AFTERGLOW, PAPER, COLOR, EARS, "
                                                    "LISTEN, SCREEN, LFO, GEN, EFX" },
        { resetDock.get(), 2, "EVERYTHING", "Tick everything" },
    };
    for (const auto& q : quicks)
    {
        EXPECT_EQ (q.dock->quicks[(size_t) q.index].first->getButtonText(), q.label);
        EXPECT_EQ (q.dock->quicks[(size_t) q.index].first->getTooltip(), q.tip) << q.label;
    }
    EXPECT_EQ (randomDock->quicks.size(), 4u);
    EXPECT_EQ (resetDock->quicks.size(), 3u);

    EXPECT_EQ (randomDock->rollKey.getButtonText(), "ROLL");
    EXPECT_EQ (randomDock->closeKey.getTooltip(), "Close RANDOM (ESC; the RANDOM key opens it again)");
    EXPECT_EQ (randomDock->amount.getTooltip(),
               "AMOUNT: subtle (a nudge from where it is) .. wild (anything goes). Double-click = 60%");
    EXPECT_EQ (resetDock->words.title, "RESET");
    EXPECT_EQ (resetDock->rollKey.getButtonText(), "RESET");
    EXPECT_EQ (resetDock->rollKey.getTooltip(), "RESET (RETURN): what is ticked goes back to the start, as one undo step");
    EXPECT_EQ (resetDock->closeKey.getButtonText(), "CANCEL");
    EXPECT_EQ (resetDock->closeKey.getTooltip(), "CANCEL (ESC): nothing changes. The RESET key opens it again");
    EXPECT_EQ (resetDock->words.hint, "EVERYTHING ELSE STAYS. UNDO TAKES IT BACK.");
    EXPECT_FALSE (resetDock->amount.isVisible());
    EXPECT_TRUE (randomDock->amount.isVisible());
    EXPECT_TRUE (randomDock->rollKey.getToggleState());
}

// A dock with no chip lays out in one column and rolls nothing; any size lays out.
TEST (RandomDock, NoChipsAndOddSizesAreSafe)
{
    RandomDock dock ({}, { { "ALL", {} } }, { "CUT" }, RandomDock::Words());
    bool rolled = false;
    dock.onRoll = [&] (const juce::StringArray&, float) { rolled = true; };
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (600, 176),
                              juce::Point<int> (20, 500) })
    {
        dock.setSize (size.x, size.y);
        juce::Graphics g (image);
        dock.paint (g);
        EXPECT_GE (dock.amount.getWidth(), 0);
        EXPECT_GE (dock.lineArea().getWidth(), 0);
    }
    dock.roll();
    EXPECT_FALSE (rolled);
    EXPECT_EQ (dock.getState(), "60|");
    EXPECT_EQ (dock.quicks[0].first->getTooltip(), "Tick everything");
}
