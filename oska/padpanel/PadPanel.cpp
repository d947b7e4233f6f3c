/*
 * Builds the pad's control panel, turns clicks into engine settings and keeps the keys in step
 * with them. The engine holds the settings, so a click handler writes there and the keys are then
 * filled by reading the engine back. Changes made elsewhere arrive by polling: the tick compares
 * the engine's change count and the dot's position with what it last saw. Handlers that change the
 * mode, a slot or the ON state end the open touch first, because its gestures belong to the
 * targets it began with. Slots 0..3 stand for axes or corners according to the mode.
 */
#include "oska/padpanel/PadPanel.h"

#include "oska/pad/Drive.h"

namespace oska::pad
{
namespace
{
// Sizes of the layout, in pixels.
constexpr int kMargin = 12;
constexpr int kHeader = 24;
constexpr int kCloseWidth = 64;
constexpr int kHeaderGap = 6;
constexpr int kLeftColumn = 196;
constexpr int kRightColumn = 128;
constexpr int kSlotRow = 28;
constexpr int kPullWidth = 28;
constexpr int kKeyRow = 26;
constexpr int kPadSide = 10;

// Lets refresh() go over the keys at any engine change while touching just those whose text
// differs.
void setTextIfNew (juce::Button& key, const juce::String& text)
{
    if (key.getButtonText() != text)
        key.setButtonText (text);
}

void setTooltipIfNew (juce::TextButton& key, const juce::String& tip)
{
    if (key.getTooltip() != tip)
        key.setTooltip (tip);
}
}

Panel::Panel (Engine& e, Style s, MidiLearn learn, Say sayText)
    : engine (e), style (std::move (s)), onMidiLearn (std::move (learn)), say (std::move (sayText))
{
    rng.setSeedRandomly();
    // The slot, shape and rate keys are built without text; refresh() fills them from the engine,
    // so it has to come after.
    buildKeys();
    setWantsKeyboardFocus (true);
    refresh();
    startTimer (kTickMs);
}

Panel::~Panel()
{
    stopTimer();

    // The hand is gone with the panel: what its press opened closes here, or the host
    // would see gestures that never end and DRIVE would wait for a release that
    // cannot come.
    if (axisGesturesOpen)
    {
        endAxisGestures();
        engine.setDragging (false);
        // endTouch() and not releaseTouch(): the targets keep the values the hand gave them, with
        // no spring-back even when HOLD is off.
        engine.endTouch();
    }
}

void Panel::buildKeys()
{
    const auto add = [this] (juce::TextButton& key, const juce::String& text, const juce::String& tip,
                             std::function<void()> click)
    {
        key.setButtonText (text);
        key.setTooltip (tip);
        key.onClick = std::move (click);
        addAndMakeVisible (key);
    };

    for (int slot = 0; slot < 4; ++slot)
    {
        add (targetKeys[(size_t) slot], {}, {}, [this, slot] { showTargetMenu (slot); });
        add (pullKeys[(size_t) slot], {}, "+ pulls this corner's control up as the dot comes near, - pulls it down",
             [this, slot] { togglePull (slot); });
        // Hidden until refresh() finds the pad in CORNERS mode, the one mode in which resized()
        // gives these keys a place.
        pullKeys[(size_t) slot].setVisible (false);
    }

    add (onKey, "ON", "The pad ON / OFF (OFF: moving it changes nothing; every setting stays)", [this] { toggleOn(); });
    add (modeKey, "AXES",
         "AXES: X, Y, Z and W each move one control.  CORNERS: W X Y Z are four corners; the dot blends them",
         [this] { toggleMode(); });
    add (holdKey, "HOLD", "HOLD off: let go and the controls spring back.  On: they stay where you leave them",
         [this] { toggleHold(); });
    add (resetKey, "RESET",
         "RESET: the dot back to the middle, Z and W to 0, DRIVE off (the targets stay; UNDO takes it back)",
         [this] { resetDot(); });
    add (templatesKey, "TEMPLATES", "TEMPLATES: ready-made pad setups, and yours (SAVE THIS PAD AS A TEMPLATE)",
         [this] { showTemplates(); });
    add (randomKey, "RANDOM", "RANDOM: four new targets for the pad (UNDO takes them back)", [this] { randomTargets(); });
    // Set once, here; resized() reads the same flag and gives TEMPLATES the whole row when RANDOM
    // is absent.
    randomKey.setVisible (engine.getSetup().allowRandom);
    // onClose is looked up at the click, so it may be set after the panel is built, and an empty
    // one does nothing.
    add (closeKey, "CLOSE", "Close the pad (ESC). It keeps working: MIDI and the DAW still move it",
         [this] { if (onClose) onClose(); });
    add (driveKey, "DRIVE",
         "DRIVE: the dot moves by itself in a shape, in time with the song. Touch the pad: your hand takes over; "
         "let go and the drive carries on from there",
         [this] { toggleDrive(); });
    add (shapeKey, {},
         "The shape the dot draws: CIRCLE, FIGURE 8, SWEEP, BOUNCE, SQUARE (corner to corner), DRIFT (wanders)",
         [this]
         {
             showChoice (shapeKey, "DRIVE SHAPE", engine.driveShape(), kDriveShapes, driveShapeName,
                         [this] (int v) { pickShape (v); });
         });
    add (rateKey, {}, "How long one turn of the shape takes, in time with the tempo: 1/4 note .. 8 bars",
         [this]
         {
             showChoice (rateKey, "ONE TURN TAKES", engine.driveRate(), kDriveRates, driveRateName,
                         [this] (int v) { pickRate (v); });
         });

    sizeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    sizeSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // An interval of 0 makes the slider continuous; the ends match the clamp in sizeChanged().
    sizeSlider.setRange (0.1, 1.0, 0.0);
    sizeSlider.setTooltip ("DRIVE SIZE: how far the shape reaches from where the dot was");
    sizeSlider.onValueChange = [this] { sizeChanged(); };
    addAndMakeVisible (sizeSlider);
}

// Without a say callback the status texts are dropped.
void Panel::tellSay (const juce::String& text) const
{
    if (say)
        say (text);
}

juce::String Panel::slotLetter (int slot) const
{
    slot = juce::jlimit (0, 3, slot);
    return engine.isCorners() ? cornerLetter (slot) : axisLetter (slot);
}

// The property that holds a slot's target in the current mode: slot 2 gives "c2" in CORNERS mode
// and "t2" in AXES mode, so each mode keeps its own targets. The slot isn't clamped here; callers
// pass 0..3.
juce::String Panel::slotKey (int slot) const
{
    return (engine.isCorners() ? "c" : "t") + juce::String (slot);
}

//==============================================================================
// Layout.

void Panel::resized()
{
    // Columns are cut from the sides and the pad gets what remains. A 600 x 300 panel is 576 x 276
    // inside the margin; the header and its gap take 30 of the height, the columns 196 and 128 and
    // the side gaps 20 of the width, which leaves the pad 232 x 246.
    auto content = getLocalBounds().reduced (kMargin);

    auto header = content.removeFromTop (kHeader);
    closeKey.setBounds (header.removeFromRight (kCloseWidth).reduced (0, 1));
    content.removeFromTop (kHeaderGap);

    auto body = content;
    const bool corners = engine.isCorners();

    auto left = body.removeFromLeft (juce::jmin (kLeftColumn, body.getWidth()));
    const int columnWidth = left.getWidth();
    for (size_t slot = 0; slot < 4; ++slot)
    {
        auto row = left.removeFromTop (kSlotRow).reduced (0, 2);
        // Cut from the right end first, so the target key below gets the full row in AXES mode and
        // 28 pixels less in CORNERS mode.
        if (corners)
            pullKeys[slot].setBounds (row.removeFromRight (kPullWidth).withTrimmedLeft (3));
        targetKeys[slot].setBounds (row);
    }
    left.removeFromTop (8);

    auto settings = left.removeFromTop (kKeyRow);
    // The full column of 196 gives four cells of 49, each key 47 wide after the inset; a narrower
    // column shrinks all four alike.
    const int quarter = columnWidth / 4;
    for (auto* key : { &onKey, &modeKey, &holdKey, &resetKey })
        key->setBounds (settings.removeFromLeft (quarter).reduced (1, 2));

    auto templates = left.removeFromTop (kKeyRow);
    if (engine.getSetup().allowRandom)
    {
        templatesKey.setBounds (templates.removeFromLeft (columnWidth / 2).reduced (1, 2));
        randomKey.setBounds (templates.reduced (1, 2));
    }
    else
    {
        templatesKey.setBounds (templates.reduced (1, 2));
    }

    auto right = body.removeFromRight (juce::jmin (kRightColumn, body.getWidth()));
    driveKey.setBounds (right.removeFromTop (30));
    right.removeFromTop (6);
    shapeKey.setBounds (right.removeFromTop (24));
    right.removeFromTop (4);
    rateKey.setBounds (right.removeFromTop (24));
    right.removeFromTop (22);   // the SIZE caption
    sizeSlider.setBounds (right.removeFromTop (22));

    body.removeFromLeft (kPadSide);
    body.removeFromRight (kPadSide);
    padArea = body;
}

//==============================================================================
// Keys.

void Panel::refresh()
{
    const bool corners = engine.isCorners();

    for (int slot = 0; slot < 4; ++slot)
    {
        const auto letter = slotLetter (slot);
        auto& target = targetKeys[(size_t) slot];
        setTextIfNew (target, letter + "   " + engine.targetName (engine.target (slot)));
        setTooltipIfNew (target, "What " + letter + " moves (click to choose; MIDI LEARN is in the same menu)");

        auto& pull = pullKeys[(size_t) slot];
        pull.setVisible (corners);
        setTextIfNew (pull, engine.cornerDown (slot) ? "-" : "+");
    }

    setTextIfNew (onKey, engine.isOn() ? "ON" : "OFF");
    onKey.setToggleState (engine.isOn(), juce::dontSendNotification);
    setTextIfNew (modeKey, corners ? "CORNERS" : "AXES");
    holdKey.setToggleState (engine.isHold(), juce::dontSendNotification);
    setTextIfNew (driveKey, engine.isDriveOn() ? "DRIVE ON" : "DRIVE");
    driveKey.setToggleState (engine.isDriveOn(), juce::dontSendNotification);
    // Shape and rate are clamped before the name lookup, so a stored number outside the list shows
    // as the nearest choice.
    setTextIfNew (shapeKey, driveShapeName (juce::jlimit (0, kDriveShapes - 1, engine.driveShape())));
    setTextIfNew (rateKey, driveRateName (juce::jlimit (0, kDriveRates - 1, engine.driveRate())));

    const float size = engine.driveSize();
    // Set silently: a notification would run sizeChanged() and write the value back through the
    // undo manager. A size that is not finite shows as 0.7.
    sizeSlider.setValue (std::isfinite (size) ? size : 0.7, juce::dontSendNotification);

    // A mode change alters the key rows but not the panel's size, so JUCE would not call resized()
    // by itself.
    if (corners != laidOutCorners)
    {
        laidOutCorners = corners;
        resized();
    }
    repaint();
}

void Panel::toggleOn()
{
    engine.endTouch();
    engine.set ("on", ! engine.isOn());
    refresh();
}

void Panel::toggleMode()
{
    // The engine picks a slot's target by mode, so the touch ends while the mode it was opened in
    // still holds.
    engine.endTouch();
    engine.set ("corners", ! engine.isCorners());
    refresh();
}

void Panel::toggleHold()
{
    engine.setHold (! engine.isHold());
    refresh();
}

void Panel::togglePull (int slot)
{
    slot = juce::jlimit (0, 3, slot);
    engine.endTouch();
    engine.set ("d" + juce::String (slot), ! engine.cornerDown (slot));
    // The pulls are part of a template, so the changed setup no longer goes by the template's
    // name.
    engine.set ("template", juce::String());
    refresh();
}

void Panel::toggleDrive()
{
    engine.setDrive (! engine.isDriveOn());
    refresh();
}

void Panel::sizeChanged()
{
    // Runs at each value change of a slider drag. The write raises the engine's change count, so
    // the next tick refreshes the keys and a repaint is enough here.
    engine.set ("size", (double) juce::jlimit (0.1f, 1.0f, (float) sizeSlider.getValue()));
    repaint();
}

void Panel::pickShape (int shape)
{
    engine.set ("shape", juce::jlimit (0, kDriveShapes - 1, shape));
    engine.startNewDriftGlide();
    refresh();
}

void Panel::pickRate (int rate)
{
    engine.set ("rate", juce::jlimit (0, kDriveRates - 1, rate));
    refresh();
}

void Panel::resetDot()
{
    // DRIVE goes off first, or its later steps would carry the dot away from the middle again.
    engine.setDrive (false);
    engine.endTouch();

    // Plain writes, so the engine takes them as a movement and the targets follow the
    // dot to the middle.
    const float home[] = { 0.5f, 0.5f, 0.0f, 0.0f };
    for (int axis = 0; axis < 4; ++axis)
        setAxisValue (axis, home[axis]);

    engine.endTouch();
    tellSay ("PAD  |  RESET  |  THE DOT IN THE MIDDLE, Z / W AT 0, DRIVE OFF");
    refresh();
}

void Panel::randomTargets()
{
    const auto& setup = engine.getSetup();
    if (! setup.allowRandom)
    {
        refresh();
        return;
    }

    // Only what moves smoothly: switches, short choice lists and short whole-number
    // ranges are never picked.
    std::vector<int> candidates;
    // A parameter with 16 steps is left out, one with 17 is in. Null entries are skipped but still
    // counted by r, so each candidate stays a valid index into setup.params.
    for (size_t r = 0; r < setup.params.size(); ++r)
        if (setup.params[r] != nullptr && setup.params[r]->getNumSteps() > 16)
            candidates.push_back ((int) r);

    // The four slots get four different parameters; with fewer candidates the setup stays as it
    // is.
    if (candidates.size() < 4)
    {
        refresh();
        return;
    }

    // A Fisher-Yates shuffle: position k swaps with a random one from 0 to k, itself included.
    // With five candidates k runs 4, 3, 2, 1. Taking the first four afterwards gives four
    // different indexes with no check for repeats.
    for (int k = (int) candidates.size() - 1; k >= 1; --k)
        std::swap (candidates[(size_t) k], candidates[(size_t) rng.nextInt (k + 1)]);

    // Placed after the early returns, so a press that changes nothing leaves an open touch alone.
    engine.endTouch();
    const bool corners = engine.isCorners();
    juce::StringArray names;
    for (int slot = 0; slot < 4; ++slot)
    {
        const int index = candidates[(size_t) slot];
        // Writes the current mode's slots alone; the targets chosen for the other mode stay.
        engine.set (slotKey (slot), engine.targetId (index));
        if (corners)
            engine.set ("d" + juce::String (slot), rng.nextBool());
        names.add (engine.targetName (index));
    }
    engine.set ("template", juce::String());

    tellSay ("PAD  |  RANDOM  |  " + names.joinIntoString (" / "));
    refresh();
}

//==============================================================================
// The tick.

void Panel::timerCallback()
{
    const float x = engine.axisValue (0), y = engine.axisValue (1);
    if (x != lastX || y != lastY)
    {
        lastX = x;
        lastY = y;
        // The trail is a ring: trailHead is the next place to write, so once the array is full the
        // oldest point is overwritten. A resting dot adds no points.
        trail[(size_t) trailHead] = { x, y, 0.0f };
        trailHead = (trailHead + 1) % kTrailPoints;
    }

    // Ageing goes on while the dot rests, so old points run out by themselves. Each tick adds
    // 0.04, starting with the tick that made the point, so it reaches the cap of 1 after about 25
    // ticks.
    for (auto& point : trail)
        point.age = juce::jmin (1.0f, point.age + 0.04f);

    // Several changes between two ticks cost one refresh, as the counts are only compared for a
    // difference.
    if (engine.getChangeCount() != seenCounter)
    {
        seenCounter = engine.getChangeCount();
        refresh();
    }
    else
    {
        // With no setting changed, just the pad and 4 pixels around it are redrawn, cut to the
        // panel's bounds; refresh() repaints the whole panel.
        repaint (padArea.expanded (4).getIntersection (getLocalBounds()));
    }
}
}
