#include "glimmora/editor/InputRules.h"
#include "glimmora/editor/WindowStep.h"

#include "common/FakeDoor.h"

#include <gtest/gtest.h>

using namespace oska::glimmora;
using juce::ModifierKeys;

// The key table with this platform's command key, ctrl: undo and redo need exactly their
// keys; ESC and SPACE count without shift, ctrl and alt, whatever the mouse holds.
TEST (KeyTable, MatchesExactlyTheKeysNamed)
{
    constexpr int ctrl = ModifierKeys::ctrlModifier, shift = ModifierKeys::shiftModifier,
                  alt = ModifierKeys::altModifier, left = ModifierKeys::leftButtonModifier;
    const struct
    {
        int key, mods;
        bool standalone;
        KeyUse use;
    } cases[] = {
        { juce::KeyPress::escapeKey, 0, false, KeyUse::escape },
        { juce::KeyPress::escapeKey, left, true, KeyUse::escape },
        { juce::KeyPress::escapeKey, shift, true, KeyUse::none },
        { juce::KeyPress::escapeKey, ctrl, true, KeyUse::none },
        { juce::KeyPress::spaceKey, 0, true, KeyUse::startPause },
        { juce::KeyPress::spaceKey, 0, false, KeyUse::none },
        { juce::KeyPress::spaceKey, alt, true, KeyUse::none },
        { 'z', ctrl, false, KeyUse::undo },
        { 'Z', ctrl, true, KeyUse::undo },
        { 'z', 0, true, KeyUse::none },
        { 'z', ctrl | left, true, KeyUse::none },
        { 'y', ctrl, true, KeyUse::redo },
        { 'Y', ctrl, true, KeyUse::redo },
        { 'Z', ctrl | shift, true, KeyUse::redo },
        { 'z', ctrl | shift, true, KeyUse::redo },
        { 'Y', ctrl | shift, true, KeyUse::none },
        { 'z', ctrl | alt, true, KeyUse::none },
        { 'x', ctrl, true, KeyUse::none },
    };
    for (const auto& c : cases)
        EXPECT_EQ (keyUse (juce::KeyPress (c.key, ModifierKeys (c.mods), 0), c.standalone), c.use)
            << "key " << c.key << " mods " << c.mods << (c.standalone ? " standalone" : " in a host");
}

// ESC takes the first thing open in the chain's order, one at a time.
TEST (EscChain, TakesTheNearestThingFirst)
{
    EXPECT_EQ (escStep ({}), EscStep::nothing);

    EscOpen learnAndProjector;
    learnAndProjector.learnArmed = learnAndProjector.projector = true;
    EXPECT_EQ (escStep (learnAndProjector), EscStep::cancelLearn);
    learnAndProjector.learnArmed = false;
    EXPECT_EQ (escStep (learnAndProjector), EscStep::closeProjector);

    // Everything open: each ESC takes the next, in order.
    EscOpen all;
    bool* flags[] = { &all.learnArmed, &all.shoreEdit, &all.lockEdit, &all.projector, &all.randomDock, &all.resetDock,
                      &all.padPanel, &all.history, &all.credits, &all.help, &all.recording, &all.quieto, &all.padDriven };
    const EscStep order[] = { EscStep::cancelLearn, EscStep::endShoreEdit, EscStep::endLockEdit, EscStep::closeProjector,
                              EscStep::closeRandomDock, EscStep::closeResetDock, EscStep::closePadPanel,
                              EscStep::closeHistory, EscStep::closeCredits, EscStep::closeHelp, EscStep::stopFilm,
                              EscStep::letGo, EscStep::padOff };
    for (auto* flag : flags)
        *flag = true;
    for (size_t i = 0; i < std::size (flags); ++i)
    {
        EXPECT_EQ (escStep (all), order[i]) << i;
        *flags[i] = false;
    }
    EXPECT_EQ (escStep (all), EscStep::nothing);

    // A single thing open deep in the chain is found past everything closed.
    EscOpen help;
    help.help = true;
    help.padDriven = true;
    EXPECT_EQ (escStep (help), EscStep::closeHelp);

    EXPECT_EQ (lockEditEndedText (4, 3), "STEP 5  |  3 LOCKS KEPT  |  THE KNOBS ARE BACK FOR THE OTHER STEPS");
    EXPECT_EQ (learnCancelledText(), "MIDI LEARN  |  CANCELLED");
}

// A drag is taken as soon as one path is a folder or has a picture or video extension;
// text files alone are not.
TEST (FileDrops, WhatADragBrings)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("drops", "");
    ASSERT_TRUE (folder.createDirectory());
    const auto text = folder.getChildFile ("notes.txt");
    const auto picture = folder.getChildFile ("a.JPEG");
    ASSERT_TRUE (text.replaceWithText ("x"));

    EXPECT_FALSE (wantsDrop ({}));
    EXPECT_FALSE (wantsDrop ({ text.getFullPathName(), "relative/b.png", "" }));
    EXPECT_TRUE (wantsDrop ({ text.getFullPathName(), picture.getFullPathName() })) << "by its extension alone";
    EXPECT_TRUE (wantsDrop ({ folder.getFullPathName() }));
    EXPECT_TRUE (wantsDrop ({ folder.getChildFile ("clip.m4v").getFullPathName() }));
    EXPECT_FALSE (wantsDrop ({ folder.getChildFile ("missing folder").getFullPathName() }));
    folder.deleteRecursively();
}

// The report counts what the pool took, and promises an UNDO only when it took something.
TEST (FileDrops, ReportSaysWhatThePoolTook)
{
    const struct
    {
        int yielded, added, alreadyThere;
        juce::String text;
    } cases[] = {
        { 0, 0, 0, "POOL  |  NO PICTURES OR VIDEOS THERE" },
        { 1, 1, 0, "POOL  |  + 1 FILE  |  READING ...  |  UNDO TAKES IT BACK" },
        { 64, 64, 0, "POOL  |  + 64 FILES  |  READING ...  |  UNDO TAKES IT BACK" },
        { 64, 10, 20, "POOL  |  + 10 FILES  |  READING ...  |  UNDO TAKES IT BACK" },
        { 64, 0, 63, "POOL  |  FULL (64)" },
        { 3, 0, 3, "POOL  |  ALREADY IN THE POOL" },
        { 64, 0, 64, "POOL  |  ALREADY IN THE POOL" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (dropReport (c.yielded, c.added, c.alreadyThere), c.text);
}

// The window goes inside the free area with room for the title bar above it, no larger
// than the area; an area without room leaves it where it was.
TEST (WindowStep, OnTheSystemTitleBar)
{
    using R = juce::Rectangle<int>;
    const struct
    {
        R before, area, after;
    } cases[] = {
        { { 100, 100, 800, 600 }, { 0, 0, 1920, 1080 }, { 100, 100, 800, 600 } },
        { { 100, 0, 800, 600 }, { 0, 0, 1920, 1080 }, { 100, 32, 800, 600 } },
        { { 1500, 900, 800, 600 }, { 0, 0, 1920, 1080 }, { 1120, 480, 800, 600 } },
        { { -50, 10, 2000, 1200 }, { 0, 0, 1920, 1080 }, { 0, 32, 1920, 1048 } },
        { { 10, 10, 800, 600 }, { 1920, 24, 1280, 1000 }, { 1920, 56, 800, 600 } },
        { { 10, 10, 800, 600 }, { 0, 0, 0, 0 }, { 10, 10, 800, 600 } },
        { { 10, 10, 800, 600 }, { 0, 0, 500, 32 }, { 10, 10, 800, 600 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (oska::fit::onSystemTitleBar (c.before, c.area), c.after) << c.before.toString() << " in " << c.area.toString();
}

// The size limits of a resizable editor are freed: any aspect, at least 16384 each way,
// the minimum kept; an editor its host may not resize is left alone.
TEST (WindowStep, FreeShapeLiftsTheLimits)
{
    struct Plain : juce::AudioProcessorEditor
    {
        explicit Plain (juce::AudioProcessor& p) : AudioProcessorEditor (p) {}
    };
    FakeDoor door;
    Plain editor (door.getAudioProcessor());
    editor.setResizable (true, false);
    editor.setResizeLimits (868, 630, 2170, 1575);
    editor.getConstrainer()->setFixedAspectRatio (1240.0 / 900.0);

    EXPECT_TRUE (oska::fit::freeShape (editor));
    const auto* limits = editor.getConstrainer();
    EXPECT_EQ (limits->getFixedAspectRatio(), 0.0);
    EXPECT_EQ (limits->getMinimumWidth(), 868);
    EXPECT_EQ (limits->getMinimumHeight(), 630);
    EXPECT_EQ (limits->getMaximumWidth(), 16384);
    EXPECT_EQ (limits->getMaximumHeight(), 16384);
    EXPECT_FALSE (oska::fit::freeShape (editor)) << "nothing left to free";

    editor.setResizeLimits (868, 630, 2170, 1575);
    EXPECT_TRUE (oska::fit::freeShape (editor)) << "limits set again are freed again";

    Plain fixed (door.getAudioProcessor());
    fixed.setResizeLimits (868, 630, 2170, 1575);
    fixed.setResizable (false, false);
    EXPECT_FALSE (oska::fit::freeShape (fixed));
    juce::Component notAnEditor;
    EXPECT_FALSE (oska::fit::freeShape (notAnEditor));
}
