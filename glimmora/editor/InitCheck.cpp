/*
 * Runs a timed check of INIT and UNDO, driven by the count of ticks. It sets up a pad that drives
 * COLOR and adds a picture, loads factory preset 0, checks that both are gone, undoes, and checks
 * that both are back. Values measured at one stage are compared or printed at a later one, and a
 * single failure anywhere decides the final line.
 */
#include "glimmora/editor/InitCheck.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/door/EditorDoor.h"
#include "oska/pad/PadEngine.h"
#include "oska/pad/Template.h"

#include <algorithm>

namespace oska::glimmora::checks
{
namespace
{
// A driven COLOR must read above 0.05, a still one must stay within 0.0001 of zero, so 0.01 passes
// neither test.
constexpr float kDriven = 0.05f;
constexpr float kStill = 0.0001f;
}

void printCheck (bool& ok, bool pass, const juce::String& text)
{
    if (! pass)
        ok = false;
    printLine ((pass ? "  PASS  " : "  FAIL  ") + text);
}

InitCheck::InitCheck (const juce::String& picture) : pic (picture.isNotEmpty() ? fileOf (picture) : juce::File()), on (picture.isNotEmpty()) {}

bool InitCheck::driveOn (EditorDoor& door) const
{
    auto* pad = door.getPadEngine();
    return pad != nullptr && pad->isDriveOn();
}

bool InitCheck::tick (EditorDoor& door, RunEnd& runEnd)
{
    if (! on)
        return false;

    ++step;
    // The window opens three ticks after INIT (93 against 90) and closes one before the verdict
    // (159 against 160), so the extremes hold no value from the driven phase.
    if (step >= kWatchFrom && step <= kWatchTo)
    {
        const float colour = door.getRawValue (rows::color);
        minC = std::min (minC, colour);
        maxC = std::max (maxC, colour);
    }

    switch (step)
    {
        case kSetUpTick: setUp (door); break;
        case kFirstColourTick: c0 = door.getRawValue (rows::color); break;
        case kInitTick: beforeInit (door); break;
        case kAfterInitTick: afterInit (door); break;
        case kAfterUndoTick:
            afterUndo (door);
            runEnd.end();
            return true;
        default: break;
    }
    return false;
}

void InitCheck::setUp (EditorDoor& door)
{
    if (auto* pad = door.getPadEngine())
    {
        pad->applyTemplate (oska::pad::cornersTemplate ("CHECK", { "color", "melt", "color", "slit" }, {}), true);
        pad->setDrive (true);
    }
    door.addMedia ({ pic });
}

void InitCheck::beforeInit (EditorDoor& door)
{
    c1 = door.getRawValue (rows::color);
    pictures = door.poolSize();
    printCheck (ok, driveOn (door) && c1 > kDriven,
                "before: the pad DRIVEs COLOR (" + numberText (c0) + " -> " + numberText (c1) + ")");
    printCheck (ok, pictures > 0, "before: " + juce::String (pictures) + " pictures in");
    // The load comes after the pool is counted, because afterUndo needs the number from before
    // INIT.
    door.loadFactoryPreset (0);
}

void InitCheck::afterInit (EditorDoor& door)
{
    printCheck (ok, maxC < kStill && minC > -kStill,
                "INIT: COLOR stays at 0 for a second (" + numberText (minC) + " .. " + numberText (maxC) + ")");
    printCheck (ok, ! driveOn (door), "INIT: the pad's DRIVE is off");
    printCheck (ok, door.poolSize() == 0, "INIT: no pictures");
    door.undo();
}

void InitCheck::afterUndo (EditorDoor& door)
{
    printCheck (ok, door.poolSize() == pictures, "UNDO: the pictures are back (" + juce::String (door.poolSize()) + ")");
    printCheck (ok, driveOn (door), "UNDO: the DRIVE is back");
    printLine (ok ? "INIT CHECK PASS" : "INIT CHECK FAIL");
}
}
