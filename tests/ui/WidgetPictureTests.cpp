// The step grid and HISTORY as they are drawn, in every skin: kept for the eye (in the
// folder OSKA_LOOK_SNAPSHOTS names, also three times as large) and held against the
// pictures they were judged by.

#include "GridRig.h"
#include "WidgetMouse.h"
#include "common/FakeDoor.h"
#include "common/PictureRig.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/look/Skin.h"
#include "glimmora/ui/HistoryPanel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <ctime>

namespace rows = oska::glimmora::rows;
using oska::glimmora::ui::HistoryPanel;

namespace
{
// Every action, chances from none to over full, pictures, generators and locks on both
// pages.
void fillSteps (FakeDoor& door)
{
    const float chances[] = { 1.0f, 0.0f, 0.3f, 0.6f, 1.0f, 0.8f };
    for (int step = 0; step < 32; ++step)
    {
        door.setRow (rows::actionOfStep (step), (float) (step % 6));
        door.setRow (rows::chanceOfStep (step), chances[(step / 6) % 6 == 0 ? step % 6 : (step + 3) % 6]);
    }
    door.setRow (rows::pictureOfStep (1), 7.0f);
    door.setRow (rows::pictureOfStep (4), 65.0f);
    door.setRow (rows::pictureOfStep (10), 79.0f);
    door.setRow (rows::pictureOfStep (14), 12.0f);
    door.setRow (rows::pictureOfStep (17), 64.0f);
    door.setRow (rows::pictureOfStep (22), 86.0f);

    auto table = oska::glimmora::emptyLocks();
    for (int step : { 2, 9, 20 })
        table.steps[(size_t) step][(size_t) rows::glow] = 0.5f;
    door.swapLocks (table);
}

juce::Colour ground()
{
    return oska::glimmora::getPalette (oska::glimmora::currentSkin()).panel;
}

// The picture at its size, and kept also three times as large for the eye.
juce::Image picture (juce::Component& c, const juce::String& name)
{
    const auto image = looktest::renderComponent (c, ground());
    looktest::keep (image, name);
    looktest::keep (looktest::render (c.getWidth() * 3, c.getHeight() * 3, ground(), [&c] (juce::Graphics& g)
                                      {
                                          g.addTransform (juce::AffineTransform::scale (3.0f));
                                          c.paintEntireComponent (g, true);
                                      }),
                    name + "-x3");
    return image;
}

// Local times are the test's own: the pictures hold the same digits everywhere.
struct UtcScope
{
    UtcScope()
    {
        if (const char* tz = std::getenv ("TZ"))
            before = tz;
        setenv ("TZ", "UTC", 1);
        tzset();
    }
    ~UtcScope()
    {
        if (before.isEmpty())
            unsetenv ("TZ");
        else
            setenv ("TZ", before.toRawUTF8(), 1);
        tzset();
    }
    juce::String before;
};

bool differs (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
               + std::abs (a.getBlue() - b.getBlue()) > 30;
}
}

// Steps 1..16 with LENGTH 12 (13..16 dimmed) and step 6 playing; steps 17..32 with
// LENGTH 20, FOLLOW on and step 19 playing; a lock edit; CUT off.
TEST (WidgetPictures, TheStepGridInEverySkin)
{
    for (const auto& skin : looktest::kSkins)
    {
        const looktest::SkinScope scope (skin.skin);
        const juce::String name (skin.name);
        FakeDoor door;
        fillSteps (door);
        GridRig rig (door);

        door.setRow (rows::length, 12.0f);
        rig.grid.showFrame (5, true, -1);
        const auto first = picture (rig.grid, "grid-page1-" + name);
        EXPECT_TRUE (looktest::matchesReference (first, "grid-page1-" + name));

        // The playing step's outline in ink, the key column's square beside "1", the lock
        // dot of page 2's steps on key 2.
        const auto& p = oska::glimmora::getPalette (skin.skin);
        const auto cell = rig.grid.cellArea (5).toNearestInt();
        EXPECT_FALSE (differs (looktest::pixel (first, cell.getCentreX(), 0), p.ink)) << name;
        EXPECT_FALSE (differs (looktest::pixel (first, 21, 4), p.ink)) << name;
        EXPECT_FALSE (differs (looktest::pixel (first, 4, 48), p.accent)) << name;

        door.setRow (rows::length, 20.0f);
        rig.grid.pageMenuChosen (3);
        pressAndRelease (rig.grid, { 10.0f, 40.0f });
        rig.grid.showFrame (18, true, -1);
        const auto second = picture (rig.grid, "grid-page2-" + name);
        EXPECT_TRUE (looktest::matchesReference (second, "grid-page2-" + name));
        EXPECT_FALSE (differs (looktest::pixel (second, 4, 21), p.accent)) << name << ": step 3's lock on key 1";
        EXPECT_FALSE (differs (looktest::pixel (second, 13, 55), p.accent)) << name << ": the FOLLOW bar";

        // The lock edit pulses: held against the same grid without it, its outline shows.
        rig.grid.pageMenuChosen (3);
        pressAndRelease (rig.grid, { 10.0f, 10.0f });
        rig.grid.showFrame (5, false, -1);
        const auto still = looktest::renderComponent (rig.grid, ground());
        door.out.lockEditStep = 9;
        rig.grid.showFrame (5, false, 9);
        const auto editing = picture (rig.grid, "grid-lockedit-" + name);
        const auto edited = rig.grid.cellArea (9).toNearestInt();
        EXPECT_TRUE (looktest::pixel (editing, edited.getX() - 1, edited.getCentreY())
                     != looktest::pixel (still, edited.getX() - 1, edited.getCentreY())) << name;
        door.out.lockEditStep = -1;
        rig.grid.showFrame (5, true, -1);

        // CUT off: every fill dimmed, no playing marker, the labels as they were.
        door.setRow (rows::cutOn, 0.0f);
        const auto off = picture (rig.grid, "grid-cutoff-" + name);
        EXPECT_TRUE (differs (looktest::pixel (off, 21, 4), p.ink)) << name;
        EXPECT_TRUE (looktest::pixel (off, cell.getCentreX(), 0)
                     != looktest::pixel (first, cell.getCentreX(), 0)) << name;
    }
}

// HISTORY empty, and with five steps of which three are undone.
TEST (WidgetPictures, HistoryInEverySkin)
{
    const UtcScope utc;
    const juce::String sep = juce::String::charToString (0x1f);
    for (const auto& skin : looktest::kSkins)
    {
        const looktest::SkinScope scope (skin.skin);
        const juce::String name (skin.name);
        FakeDoor door;
        HistoryPanel panel (door);
        panel.setSize (320, 400);
        const auto empty = picture (panel, "history-empty-" + name);
        EXPECT_FALSE (differs (looktest::pixel (empty, 14, 52), oska::glimmora::getPalette (skin.skin).accent))
            << name << ": the NOW row's bar";

        const char* labels[] = { "PRESET  NOCHE", "STEP 3  CUT", "Pool  + dawn.png", "", "LENGTH 32" };
        for (int k = 0; k < 5; ++k)
        {
            door.beginNamedStep (labels[k] + sep + juce::String (1700000000000 + 61000 * k));
            door.setRow (rows::glow, 0.1f * (float) (k + 1));
            door.flushParameters();
        }
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE (door.undo());
        panel.reload();
        const auto walked = picture (panel, "history-steps-" + name);
        EXPECT_TRUE (looktest::matchesReference (walked, "history-steps-" + name));
    }
}

// Readings no parameter can hold (stale or broken heard values, steps out of range, a
// grid too small for its cells) paint without harm.
TEST (WidgetPictures, TheGridPaintsWhateverItReads)
{
    const looktest::SkinScope scope (oska::glimmora::Skin::abisal);
    FakeDoor door;
    fillSteps (door);
    GridRig rig (door);
    door.heardSet = true;
    for (float reading : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0e30f,
                           1.0e30f, 5.0f, -3.0f })
    {
        door.heardValues.fill (reading);
        for (auto size : { juce::Point<int> (392, 64), juce::Point<int> (20, 10), juce::Point<int> (1, 1) })
        {
            rig.grid.setSize (size.x, size.y);
            for (int step : { -7, 0, 31, 40 })
            {
                rig.grid.showFrame (step, true, step);
                const auto image = looktest::renderComponent (rig.grid, ground());
                EXPECT_EQ (image.getWidth(), size.x);
            }
        }
    }
}
