#include "glimmora/ui/PoolStrip.h"

#include "common/EnvScope.h"
#include "common/FakeDoor.h"
#include "common/PictureRig.h"
#include "engine/ProcessorRig.h"
#include "glimmora/ui/HistoryPanel.h"
#include "media/MediaFixtures.h"
#include "oska/lettering/Legible.h"
#include "ui/RepaintCounter.h"
#include "ui/WidgetMouse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

using oska::glimmora::Media;
using oska::glimmora::Pool;
using oska::glimmora::ui::HistoryPanel;
using oska::glimmora::ui::PoolStrip;

namespace
{
juce::Array<juce::File> namedFiles (int count)
{
    juce::Array<juce::File> files;
    for (int i = 0; i < count; ++i)
        files.add (juce::File ("/nowhere/pool/clip" + juce::String (i) + ".png"));
    return files;
}

// A processor whose pool holds three small files read to the end, clip 3 named
// intro.mov, and a strip at the editor's size that notes what it says.
struct PoolRig
{
    PoolRig()
    {
        const auto folder = oska::glimmora::testing::freshFolder ("strip");
        const std::pair<const char*, const char*> made[] = {
            { "photo800.jpg", "first.jpg" }, { "pic.bmp", "second.bmp" }, { "halfrate.mp4", "intro.mov" }
        };
        for (const auto& [fixture, name] : made)
        {
            const auto source = oska::glimmora::testing::fixture (fixture);
            if (source == juce::File() || ! source.copyFileTo (folder.getChildFile (name)))
                return;
            files.add (folder.getChildFile (name));
        }
        door.addMedia (files);
        ready = oska::glimmora::testing::pumpUntil ([this]
        {
            for (int i = 0; i < door.poolSize(); ++i)
                if (door.getPoolSlot (i).media == nullptr)
                    return false;
            return door.poolSize() == 3;
        }, 30000);

        strip.setBounds (0, 0, 460, 54);
        strip.onSay = [this] (const juce::String& text) { said.add (text); };
    }

    int cut() { return probe (*processor).getEngine ().cutRequest.exchange (-1); }
    int undoCount() const { return probe (*processor).getUndoManager ().getUndoDescriptions().size(); }
    juce::String lastStep() const { return HistoryPanel::labelOf (probe (*processor).getUndoManager ().getUndoDescription()); }

    std::unique_ptr<OskaGlimmoraProcessor> processor = makeProcessor (true);
    oska::glimmora::EditorDoor& door = *processor;
    PoolStrip strip { door };
    juce::Array<juce::File> files;
    juce::StringArray said;
    bool ready = false;
};

juce::Point<float> centreOf (const PoolStrip& strip, int clip)
{
    const auto at = strip.geometry();
    return { at.left (clip) + at.thumbWidth() * 0.5f, 4.0f + at.thumbHeight() * 0.5f };
}
}

// Clips sit 6 pixels apart from y 4 to th + 4; a scrolled row moves under the pointer.
TEST (PoolStrip, HitTestFindsClipsOnlyInsideTheirCells)
{
    struct Case { float scroll, x, y; int count, clip; const char* what; };
    // At 460 x 54: th 46, tw 81.78, pitch 87.78; clip 1 starts at 91.78.
    const Case cases[] = {
        { 0, 4.0f, 4.0f, 3, 0, "the first cell's corner" },
        { 0, 3.9f, 20, 3, -1, "left of the first cell" },
        { 0, 20, 3.9f, 3, -1, "above y 4" },
        { 0, 20, 49.9f, 3, 0, "the last row of the cell" },
        { 0, 20, 50.0f, 3, -1, "at y th + 4" },
        { 0, 85.7f, 20, 3, 0, "the cell's right edge" },
        { 0, 85.8f, 20, 3, -1, "in the gap" },
        { 0, 91.7f, 20, 3, -1, "the gap's end" },
        { 0, 91.8f, 20, 3, 1, "the second cell" },
        { 0, 185.0f, 20, 2, -1, "past the last clip" },
        { 100.0f, 4.0f, 20, 3, 1, "scrolled: the second clip under the first place" },
        { 100.0f, 76.0f, 20, 3, -1, "scrolled: a gap" },
        { 0, 20, 20, 0, -1, "an empty pool" },
    };
    for (const auto& c : cases)
        EXPECT_EQ ((PoolStrip::Geometry { 460, 54, c.scroll }.clipAt ({ c.x, c.y }, c.count)), c.clip) << c.what;
}

// The wheel scrolls no further than the row is long, never below 0, and takes the
// horizontal delta before the vertical one.
TEST (PoolStrip, TheWheelStopsAtBothEndsOfTheRow)
{
    EXPECT_NEAR ((PoolStrip::Geometry { 460, 54, 0 }.scrollLimit (20)), 1303.56f, 0.01f);
    EXPECT_EQ ((PoolStrip::Geometry { 460, 54, 0 }.scrollLimit (5)), 0.0f);
    EXPECT_EQ ((PoolStrip::Geometry { 460, 54, 0 }.scrollLimit (0)), 0.0f);

    FakeDoor door;
    PoolStrip strip (door);
    strip.setBounds (0, 0, 460, 54);
    const auto turn = [&] (float dx, float dy)
    {
        juce::MouseWheelDetails wheel { dx, dy, false, false, false };
        strip.mouseWheelMove (pressAt (strip, { 10, 10 }), wheel);
        return strip.getScroll();
    };

    // The tick's write of the clip on screen repaints only a change.
    auto& repaints = RepaintCounter::on (strip);
    for (const auto& [clip, count] : { std::pair (2, 1), std::pair (2, 0), std::pair (-1, 1), std::pair (-1, 0) })
    {
        strip.setShown (clip);
        EXPECT_EQ (repaints.take(), count) << clip;
    }

    EXPECT_EQ (turn (0, -1.0e6f), 0.0f);    // an empty pool never scrolls
    door.poolFiles = namedFiles (20);
    struct Step { float dx, dy, scroll; };
    const Step steps[] = {
        { 0, -0.5f, 120.0f }, { 0, 0, 120.0f }, { 0.25f, -1.0f, 60.0f }, { 0, -1.0e6f, 1303.56f },
        { 0, -1.0f, 1303.56f }, { 1.0e6f, 1.0e6f, 0.0f }, { 0, 1.0f, 0.0f },
    };
    for (const auto& s : steps)
        EXPECT_NEAR (turn (s.dx, s.dy), s.scroll, 0.01f) << s.dx << " " << s.dy;

    // A shorter pool keeps the scroll until the next turn clamps it.
    turn (0, -1.0e6f);
    door.poolFiles = namedFiles (10);
    EXPECT_NEAR (strip.getScroll(), 1303.56f, 0.01f);
    EXPECT_NEAR (turn (0, 0), (PoolStrip::Geometry { 460, 54, 0 }.scrollLimit (10)), 0.01f);
}

TEST (PoolStrip, TheBandNumbersTheClipAndTimesAVideo)
{
    Media video, picture, generator;
    video.kind = Media::kindVideo;
    video.seconds = 12.5;
    generator.kind = Media::kindGenerator;
    Media still = video;
    still.seconds = 0.04;

    struct Case { int clip; const Media* media; const char* text; };
    const Case cases[] = {
        { 2, &video, "03  12.5 s" }, { 0, &still, "01  0.0 s" }, { 0, &picture, "01" },
        { 9, &generator, "10" }, { 63, nullptr, "64" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PoolStrip::bandText (c.clip, c.media), c.text);
}

// The menu names the clip by its file as it is, and lets it move only where it can.
TEST (PoolStrip, TheClipMenuOffersWhatTheClipAllows)
{
    FakeDoor door;
    PoolStrip strip (door);
    const auto read = [&] (int clip)
    {
        juce::StringArray items;
        const auto menu = strip.clipMenu (clip);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            items.add (item.isSeparator ? juce::String ("--")
                       : item.isSectionHeader ? "[" + item.text + "]"
                                              : juce::String (item.itemID) + (item.isEnabled ? " " : " (off) ") + item.text);
        }
        return items.joinIntoString (" / ");
    };

    door.poolFiles = { juce::File (juce::String::fromUTF8 ("/clips/Ça va $(x) `y` 'z'.mov")) };
    EXPECT_EQ (read (0), juce::String::fromUTF8 ("[CLIP 1  Ça va $(x) `y` 'z'.mov] / 1 SHOW NOW / 2 (off) MOVE LEFT / 3 (off) MOVE RIGHT / -- / "
                         "4 REMOVE  (UNDO brings it back) / 5 EMPTY THE POOL  (UNDO brings it back) / -- / 6 SHOW IN FOLDER"));

    door.poolFiles = namedFiles (4);
    struct Case { int clip; bool left, right; };
    for (const auto& c : { Case { 0, false, true }, Case { 2, true, true }, Case { 3, true, false } })
    {
        const auto items = read (c.clip);
        EXPECT_TRUE (items.contains (juce::String (c.left ? "2 " : "2 (off) ") + "MOVE LEFT")) << items;
        EXPECT_TRUE (items.contains (juce::String (c.right ? "3 " : "3 (off) ") + "MOVE RIGHT")) << items;
    }
}

// A click shows the clip at once without a step; a click anywhere else does nothing.
TEST (PoolStrip, AClickShowsTheClipAndSaysItsName)
{
    PoolRig rig;
    ASSERT_TRUE (rig.ready);
    const int before = rig.undoCount();

    rig.strip.mouseDown (pressAt (rig.strip, centreOf (rig.strip, 2)));
    EXPECT_EQ (rig.cut(), 2);
    EXPECT_EQ (rig.said, juce::StringArray ("SHOW  |  CLIP 3  INTRO.MOV"));

    for (const auto at : { juce::Point<float> (88, 20), juce::Point<float> (20, 2), juce::Point<float> (20, 51) })
        rig.strip.mouseDown (pressAt (rig.strip, at));
    EXPECT_EQ (rig.cut(), -1);
    EXPECT_EQ (rig.said.size(), 1);
    EXPECT_EQ (rig.undoCount(), before);

    // SHOW NOW from the menu cuts and says nothing.
    rig.strip.menuChosen (1, rig.files[1], PoolStrip::showNow);
    EXPECT_EQ (rig.cut(), 1);
    EXPECT_EQ (rig.said.size(), 1);
    EXPECT_EQ (rig.undoCount(), before);
}

// Moving, removing and emptying are each one named step that UNDO takes back, and the
// hint to undo follows only a step that was made.
TEST (PoolStrip, EveryChangeOfTheListIsOneNamedStep)
{
    PoolRig rig;
    ASSERT_TRUE (rig.ready);
    const auto& f = rig.files;
    const juce::String hint = "POOL  |  UNDO TAKES IT BACK";
    int steps = rig.undoCount();

    rig.strip.menuChosen (2, f[2], PoolStrip::removeClip);
    EXPECT_EQ (rig.door.getPoolFiles(), juce::Array<juce::File> ({ f[0], f[1] }));
    EXPECT_EQ (rig.undoCount(), ++steps);
    EXPECT_EQ (rig.lastStep(), "POOL  - INTRO.MOV");
    EXPECT_EQ (rig.said, juce::StringArray (hint));
    ASSERT_TRUE (rig.door.undo());
    EXPECT_EQ (rig.door.getPoolFiles(), f);
    --steps;

    rig.strip.menuChosen (1, f[1], PoolStrip::moveRight);
    EXPECT_EQ (rig.door.getPoolFiles(), juce::Array<juce::File> ({ f[0], f[2], f[1] }));
    EXPECT_EQ (rig.lastStep(), "POOL  MOVE SECOND.BMP");
    EXPECT_EQ (rig.undoCount(), ++steps);
    rig.strip.menuChosen (1, f[2], PoolStrip::moveLeft);
    EXPECT_EQ (rig.door.getPoolFiles(), juce::Array<juce::File> ({ f[2], f[0], f[1] }));
    EXPECT_EQ (rig.undoCount(), ++steps);
    EXPECT_EQ (rig.said.size(), 3);

    // A move off either end (a stale menu's disabled item) makes no step and no hint.
    rig.strip.menuChosen (0, f[2], PoolStrip::moveLeft);
    rig.strip.menuChosen (2, f[1], PoolStrip::moveRight);
    EXPECT_EQ (rig.undoCount(), steps);
    EXPECT_EQ (rig.said.size(), 3);

    rig.strip.menuChosen (1, f[0], PoolStrip::emptyPool);
    EXPECT_EQ (rig.door.poolSize(), 0);
    EXPECT_EQ (rig.lastStep(), "POOL  EMPTIED");
    EXPECT_EQ (rig.undoCount(), ++steps);
    EXPECT_EQ (rig.said.size(), 4);
    ASSERT_TRUE (rig.door.undo());
    EXPECT_EQ (rig.door.getPoolFiles(), juce::Array<juce::File> ({ f[2], f[0], f[1] }));
}

// A menu is answered later: when a finished read, an undo or another edit has changed
// the list, the answer finds another file (or none) at its clip and does nothing.
TEST (PoolStrip, AnAnswerAfterTheListChangedDoesNothing)
{
    PoolRig rig;
    ASSERT_TRUE (rig.ready);
    const auto f = rig.files;

    rig.door.beginStep ("ELSEWHERE");
    rig.door.swapPool ({ f[0], f[2], f[1] });
    const int steps = rig.undoCount();
    for (int result = PoolStrip::showNow; result <= PoolStrip::emptyPool; ++result)
        rig.strip.menuChosen (2, f[2], result);
    EXPECT_EQ (rig.door.getPoolFiles(), juce::Array<juce::File> ({ f[0], f[2], f[1] }));
    EXPECT_EQ (rig.cut(), -1);

    // Emptied meanwhile: EMPTY THE POOL makes no step and says nothing.
    rig.door.beginStep ("ELSEWHERE");
    rig.door.swapPool ({});
    rig.strip.menuChosen (0, f[0], PoolStrip::emptyPool);
    rig.strip.menuChosen (0, f[0], PoolStrip::removeClip);
    EXPECT_EQ (rig.undoCount(), steps + 1);
    EXPECT_TRUE (rig.said.isEmpty()) << rig.said.joinIntoString ("; ");
}

// The menu's answer may come after the strip is gone (the editor closed): it is dropped.
TEST (PoolStrip, AMenuOutlivingTheStripIsDropped)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no display: the menu opens a window";
    PoolRig rig;
    ASSERT_TRUE (rig.ready);
    auto strip = std::make_unique<PoolStrip> (rig.door);
    strip->setBounds (0, 0, 460, 54);
    strip->mouseDown (pressAt (*strip, centreOf (*strip, 0), kRightButton));
    EXPECT_EQ (rig.cut(), -1);

    strip.reset();
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());   // the menu was open
    oska::glimmora::testing::pumpMessages (100);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_EQ (rig.door.poolSize(), 3);
}

// SHOW IN FOLDER hands the slot's file to the file manager (here a stub xdg-open that
// notes its arguments, with no session bus) and says why when none answers.
TEST (PoolStrip, ShowInFolderAsksTheFileManagerOrSaysWhyNot)
{
    const auto root = oska::glimmora::testing::freshFolder ("reveal");
    const auto record = root.getChildFile ("args");
    const auto stub = root.getChildFile ("bin").getChildFile ("xdg-open");
    ASSERT_TRUE (stub.getParentDirectory().createDirectory());
    ASSERT_TRUE (stub.replaceWithText ("#!/bin/sh\nprintf '[%s]' \"$@\" > \"" + record.getFullPathName() + ".part\"\nmv \""
                                       + record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n",
                                       false, false, "\n"));
    ASSERT_TRUE (stub.setExecutePermission (true));
    const auto folder = root.getChildFile ("clips$(touch " + root.getChildFile ("PWNED").getFullPathName() + ")");
    const auto file = folder.getChildFile ("-intro `x`.mov");
    ASSERT_TRUE (folder.createDirectory() && file.create());

    FakeDoor door;
    door.poolFiles = { file };
    PoolStrip strip (door);
    juce::StringArray said;
    strip.onSay = [&] (const juce::String& text) { said.add (text); };

    const EnvScope noBus ("DBUS_SESSION_BUS_ADDRESS", nullptr);
    {
        const EnvScope stubFirst ("PATH", (stub.getParentDirectory().getFullPathName() + ":/usr/bin:/bin").toRawUTF8());
        strip.menuChosen (0, file, PoolStrip::showInFolder);
        EXPECT_TRUE (oska::glimmora::testing::pumpUntil ([&] { return record.existsAsFile(); }, 60000));
        EXPECT_EQ (record.loadFileAsString(), "[" + folder.getFullPathName() + "]");
        EXPECT_TRUE (said.isEmpty());
    }
    {
        const EnvScope nowhere ("PATH", root.getChildFile ("nowhere").getFullPathName().toRawUTF8());
        strip.menuChosen (0, file, PoolStrip::showInFolder);
        EXPECT_EQ (said, juce::StringArray ("POOL  |  NO FILE MANAGER ANSWERS"));
    }
    EXPECT_FALSE (root.getChildFile ("PWNED").exists());
    EXPECT_TRUE (door.asked.isEmpty());
    root.deleteRecursively();
}

namespace
{
std::shared_ptr<const Media> pictureOf (int width, int height, juce::Colour a, juce::Colour b, int kind = Media::kindPicture,
                                        double seconds = 0.0)
{
    auto media = std::make_shared<Media>();
    media->kind = kind;
    media->seconds = seconds;
    media->thumbnail = juce::Image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (media->thumbnail);
    g.setGradientFill (juce::ColourGradient (a, 0, 0, b, (float) width, (float) height, false));
    g.fillAll();
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    g.drawEllipse (juce::Rectangle<float> ((float) width, (float) height).reduced (8).withSizeKeepingCentre (30, 30), 3);
    return media;
}

Pool::Slot slotOf (const juce::String& name, std::shared_ptr<const Media> media, const juce::String& why = {})
{
    return { juce::File ("/clips/" + name), std::move (media), why };
}

// Pixels of the area whose colour lies within `within` of the colour in every channel.
int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int within = 40)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            n += std::abs (c.getRed() - colour.getRed()) <= within && std::abs (c.getGreen() - colour.getGreen()) <= within
              && std::abs (c.getBlue() - colour.getBlue()) <= within;
        }
    return n;
}
}

// The strip in each skin: pictures of three shapes, a video of 12.5 s on screen (so
// outlined), a clip being read, a missing one, a generator entry, a panorama and a
// read error; and the empty strip.
TEST (PoolStrip, PaintsThumbnailsReasonsNumbersAndTheClipOnScreen)
{
    using oska::glimmora::media::generatorFile;
    using oska::glimmora::media::makeGeneratorEntry;
    auto processor = makeProcessor (true);
    PoolStrip strip (*processor);
    const auto red = juce::Colour (0xffff0000);

    std::vector<Pool::Slot> slots {
        slotOf ("dawn.jpg", pictureOf (160, 90, juce::Colour (0xff2040a0), juce::Colour (0xffa040c0))),
        slotOf ("street.png", pictureOf (160, 120, juce::Colour (0xffe0a030), juce::Colour (0xff603010))),
        slotOf ("intro.mov", pictureOf (160, 90, juce::Colour (0xff10a080), juce::Colour (0xff104060), Media::kindVideo, 12.5)),
        slotOf ("later.mov", nullptr, "READING"),
        slotOf ("gone.jpg", nullptr, "NOT FOUND"),
        { generatorFile ("SINE", 1), makeGeneratorEntry (generatorFile ("SINE", 1)), {} },
        slotOf ("tall.jpg", pictureOf (90, 160, juce::Colour (0xff8080ff), juce::Colour (0xff202040))),
        slotOf ("wide.jpg", pictureOf (160, 20, red, red)),
        slotOf ("broken.mp4", nullptr, "CAN'T READ THIS VIDEO"),
    };
    probe (*processor).getPool ().setSlots (slots);
    strip.setBounds (0, 0, 806, 54);
    strip.setShown (2);

    for (const auto& [skin, name] : looktest::kSkins)
    {
        looktest::SkinScope scope (skin);
        const auto& p = oska::glimmora::getPalette (skin);
        const auto image = looktest::renderComponent (strip, p.window);
        looktest::keep (image, juce::String ("pool-strip-") + name);

        const auto at = strip.geometry();
        const auto cell = [&] (int clip)
        {
            return juce::Rectangle<float> (at.left (clip), 4, at.thumbWidth(), at.thumbHeight()).toNearestInt();
        };
        // The clip on screen, and only it, is outlined in the accent.
        EXPECT_GT (pixelsNear (image, cell (2).expanded (3).withWidth (3), p.accent, 24), 30) << name;
        EXPECT_EQ (pixelsNear (image, cell (1).expanded (3).withWidth (3), p.accent, 8), 0) << name;
        // A missing clip's reason in the warning colour; one being read in the legible dim.
        EXPECT_GT (pixelsNear (image, cell (4).withHeight (30), p.warning), 10) << name;
        EXPECT_EQ (pixelsNear (image, cell (3).withHeight (30), p.warning, 10), 0) << name;
        EXPECT_GT (pixelsNear (image, cell (3).withHeight (30), oska::legible::reach (p.dim, p.panel, 5.0f)), 10) << name;
        // The panorama covers its own cell and stays out of the gaps beside it.
        EXPECT_GT (pixelsNear (image, cell (7).withHeight (20), red, 10), 900) << name;
        EXPECT_EQ (pixelsNear (image, cell (7).expanded (5, 0).withWidth (4), red, 60), 0) << name;
        EXPECT_EQ (pixelsNear (image, cell (7).expanded (5, 0).withTrimmedLeft (cell (7).getWidth() + 6), red, 60), 0) << name;

        if (skin == oska::glimmora::Skin::abisal)
        {
            EXPECT_TRUE (looktest::matchesReference (image, "pool-strip-abisal"));
        }
    }

    // Scrolled to its end, the last clip ends where the first began: its gap and 4 pixels before the edge.
    strip.setSize (460, 54);
    strip.mouseWheelMove (pressAt (strip, { 10, 10 }), { 0, -100.0f, false, false, false });
    EXPECT_NEAR (strip.geometry().left (8) + strip.geometry().thumbWidth(), 450.0f, 0.01f);
    {
        looktest::SkinScope scope (oska::glimmora::Skin::abisal);
        looktest::keep (looktest::renderComponent (strip, juce::Colours::black), "pool-strip-scrolled");
    }

    // Empty: the field and the text that says how to fill it.
    probe (*processor).getPool ().setSlots ({});
    strip.setShown (-1);
    for (const auto& [skin, name] : looktest::kSkins)
    {
        looktest::SkinScope scope (skin);
        const auto& p = oska::glimmora::getPalette (skin);
        const auto image = looktest::renderComponent (strip, p.window);
        looktest::keep (image, juce::String ("pool-strip-empty-") + name);
        EXPECT_GT (pixelsNear (image, { 10, 10, 300, 34 }, oska::legible::reach (p.dim, p.panel, 5.0f), 30), 40) << name;
        if (skin == oska::glimmora::Skin::abisal)
        {
            EXPECT_TRUE (looktest::matchesReference (image, "pool-strip-empty-abisal"));
        }
    }
}

// Odd slots paint and answer clicks like any other: thumbnails of one pixel and of a
// 16000-pixel line, a reason of 10000 characters, names with control characters, a
// right-to-left name, a leading "-"; a full pool scrolled to its last clip.
TEST (PoolStrip, OddSlotsAndAFullPoolStayInBounds)
{
    auto processor = makeProcessor (true);
    PoolStrip strip (*processor);
    juce::StringArray said;
    strip.onSay = [&] (const juce::String& text) { said.add (text); };
    strip.setBounds (0, 0, 460, 54);

    std::vector<Pool::Slot> slots {
        slotOf ("dot.png", pictureOf (1, 1, juce::Colours::red, juce::Colours::red)),
        slotOf ("line.png", pictureOf (16000, 1, juce::Colours::blue, juce::Colours::green)),
        slotOf (juce::String ("tab\tline\nfeed\x01.png"), nullptr, juce::String::repeatedString ("WHY ", 2500)),
        slotOf (juce::String::fromUTF8 ("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d.mov"), nullptr, {}),
        slotOf ("-rf.jpg", std::make_shared<Media>()),
    };
    while (slots.size() < 64)
        slots.push_back (slotOf ("more" + juce::String ((int) slots.size()) + ".jpg", nullptr, "READING"));
    probe (*processor).getPool ().setSlots (slots);
    strip.setShown (std::numeric_limits<int>::max());

    looktest::SkinScope scope (oska::glimmora::Skin::oska);
    looktest::keep (looktest::renderComponent (strip, juce::Colours::black), "pool-strip-odd");
    strip.mouseDown (pressAt (strip, centreOf (strip, 2)));
    EXPECT_EQ (said[0], "SHOW  |  CLIP 3  TAB\tLINE\nFEED\x01.PNG");

    strip.mouseWheelMove (pressAt (strip, { 10, 10 }), { 0, -1.0e6f, false, false, false });
    looktest::keep (looktest::renderComponent (strip, juce::Colours::black), "pool-strip-full-end");
    strip.mouseDown (pressAt (strip, { 440, 20 }));
    EXPECT_EQ (probe (*processor).getEngine ().cutRequest.load(), 63);
    EXPECT_EQ (said[1], "SHOW  |  CLIP 64  MORE63.JPG");
}
