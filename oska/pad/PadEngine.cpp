/*
 * Drives target parameters from four pad axes, either one target per axis or up to four targets
 * blended by the distance to the corners. The parameter listener only raises a flag per axis; the
 * timer step collects the flags, opens a touch and writes the targets. DRIVE writes X and Y from
 * that same step, and its movement comes back through the listener like a hand's, so the targets
 * follow one step later. A touch brackets these writes in host gestures and remembers the values
 * from before it, which the blend and the release both need. The settings live in the PAD child of
 * the plugin state, and a replaced state is flagged and taken up at the next step.
 */
#include "oska/pad/PadEngine.h"

#include "oska/pad/Drive.h"
#include "oska/pad/TemplateFile.h"
#include "oska/folders/FileReplacer.h"

#include <algorithm>

namespace oska::pad
{
namespace
{
constexpr const char* kPad = "PAD";   // a plain text: nothing to build before main
// Differences up to this size count as rounding, not as movement of an axis.
constexpr float kLeastMove = 1.0e-6f;
constexpr double kLongestTick = 0.25;  // seconds a late tick may advance DRIVE at most

// A null pointer and a parameter without an ID both give an empty text, because dynamic_cast turns
// either into null.
juce::String idOf (const juce::AudioProcessorParameter* p)
{
    if (auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (p))
        return withId->paramID;
    return {};
}

// A normalised value as the pad may use it: within 0..1, and a value that is no
// number at all (from a broken state) reads as the parameter's default.
float unitValueOf (const juce::AudioProcessorParameter& p)
{
    float v = p.getValue();
    if (! std::isfinite (v))
        v = p.getDefaultValue();
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}

float unit (float v, float fallback)
{
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : fallback;
}
}

// The last axis values are filled in before the timer starts, so the first step has something to
// compare with. The tree listener is attached after ensureSetup, so a first template is counted
// once by applyTemplate and not again for each property it writes.
Engine::Engine (juce::AudioProcessorValueTreeState& parameterState, Setup newSetup)
    : state (parameterState), setup (std::move (newSetup)),
      clock ([] { return juce::Time::getMillisecondCounterHiRes(); })
{
    for (auto& flag : moved)
        flag.store (false);
    for (auto& flag : internalSet)
        flag.store (false);

    random.setSeedRandomly();

    for (int axis = 0; axis < 4; ++axis)
    {
        const auto id = setup.prefix + axisLetter (axis);
        // The ID is kept beside the pointer: parameterChanged compares against it, and the
        // destructor needs the same text to take the listener off again.
        axisIds[(size_t) axis] = id;
        axes[(size_t) axis] = state.getParameter (id);
        state.addParameterListener (id, this);
        last[(size_t) axis] = axisValue (axis);
    }

    ensureSetup();
    state.state.addListener (this);
    startTimer (kTimerMs);
}

Engine::~Engine()
{
    // The timer stops first, so no step runs on an engine whose listeners are already being
    // removed.
    stopTimer();
    state.state.removeListener (this);

    for (int axis = 0; axis < 4; ++axis)
        state.removeParameterListener (axisIds[(size_t) axis], this);
}

juce::AudioProcessorParameter* Engine::getAxis (int axis) const noexcept
{
    return axis >= 0 && axis < 4 ? axes[(size_t) axis] : nullptr;
}

float Engine::getLast (int axis) const noexcept
{
    return axis >= 0 && axis < 4 ? last[(size_t) axis] : 0.0f;
}

bool Engine::isMoveWaiting (int axis) const noexcept
{
    return axis >= 0 && axis < 4 && moved[(size_t) axis].load();
}

float Engine::axisValue (int axis) const
{
    const auto* p = getAxis (axis);
    return p != nullptr ? unitValueOf (*p) : 0.0f;
}

void Engine::setClock (std::function<double()> millisecondCounter)
{
    // An empty function is ignored, because timerCallback calls the clock without testing it.
    if (millisecondCounter)
        clock = std::move (millisecondCounter);
}

//==============================================================================
// The "PAD" settings.

juce::ValueTree Engine::padTree() const
{
    // Reading a setting may add the PAD child, since the getters come through here too. The child
    // is added without the undo manager, so creating it is no undo step of its own.
    auto& root = state.state;
    if (! root.isValid())
        return {};

    auto pad = root.getChildWithName (kPad);
    if (! pad.isValid())
    {
        pad = juce::ValueTree (kPad);
        root.appendChild (pad, nullptr);
    }
    return pad;
}

juce::var Engine::property (const juce::Identifier& name, const juce::var& fallback) const
{
    const auto pad = padTree();
    return pad.isValid() ? pad.getProperty (name, fallback) : fallback;
}

bool Engine::isOn() const            { return (bool) property ("on", true); }
bool Engine::isCorners() const       { return (bool) property ("corners", false); }
bool Engine::isHold() const          { return (bool) property ("hold", false); }
bool Engine::isDriveOn() const       { return (bool) property ("drive", false); }
int Engine::driveRate() const        { return (int) property ("rate", 2); }
int Engine::driveShape() const       { return (int) property ("shape", 0); }
float Engine::driveSize() const      { return (float) (double) property ("size", 0.7); }
juce::String Engine::templateName() const { return property ("template", juce::String()).toString(); }

int Engine::targetIndexOf (const juce::String& id) const
{
    // An empty ID must stop here: idOf gives an empty text for a parameter without an ID, and an
    // unassigned slot would otherwise match it.
    if (id.isEmpty())
        return -1;

    // Null entries are skipped, so a result of 0 or more always points at a real parameter. The
    // callers that index setup.params with it rely on that.
    for (size_t i = 0; i < setup.params.size(); ++i)
        if (setup.params[i] != nullptr && idOf (setup.params[i]) == id)
            return (int) i;

    return -1;
}

juce::AudioProcessorParameter* Engine::targetParameter (int index) const noexcept
{
    return index >= 0 && index < (int) setup.params.size() ? setup.params[(size_t) index] : nullptr;
}

juce::String Engine::targetId (int index) const
{
    return idOf (targetParameter (index));
}

juce::String Engine::targetName (int index) const
{
    const auto* p = targetParameter (index);
    return p != nullptr ? p->getName (40).toUpperCase() : juce::String ("-");
}

juce::String Engine::valueText (int index, float value) const
{
    const auto* target = targetParameter (index);
    if (target == nullptr)
        return {};

    const auto& p = *target;
    const auto text = p.getText (unit (value, 0.0f), 12).trim();
    const auto label = p.getLabel().trim();

    // Some parameters put the unit into their text already: "50%" with the label "%" stays "50%",
    // while "50" becomes "50 %".
    if (label.isEmpty() || text.endsWithIgnoreCase (label))
        return text;
    return text + " " + label;
}

int Engine::axisTarget (int slot) const
{
    return targetIndexOf (property ("t" + juce::String (slot), juce::String()).toString());
}

int Engine::cornerTarget (int slot) const
{
    return targetIndexOf (property ("c" + juce::String (slot), juce::String()).toString());
}

bool Engine::cornerDown (int slot) const
{
    return (bool) property ("d" + juce::String (slot), false);
}

int Engine::target (int slot) const
{
    // The two sets of assignments are stored side by side under "t" and "c", so switching the mode
    // loses neither.
    return isCorners() ? cornerTarget (slot) : axisTarget (slot);
}

void Engine::set (const juce::String& name, const juce::var& value)
{
    auto pad = padTree();
    if (! pad.isValid())
        return;

    // Writing an equal value makes the tree send no callback, so the count below is raised here as
    // well as in the listener.
    pad.setProperty (name, value, state.undoManager);
    ++changeCount;
}

void Engine::setDrive (bool on)
{
    if (on == isDriveOn())
        return;

    // DRIVE circles the place where the dot stands when it is switched on. Clearing driftQuarter
    // makes driftPoint start from that centre instead of its old destination.
    if (on)
    {
        driveCentre = { axisValue (0), axisValue (1) };
        phase = 0.0;
        driftQuarter = kNoQuarter;
    }
    else
    {
        // DRIVE keeps its touch open for as long as it runs, so switching it off has to end the
        // gestures.
        endTouch();
    }

    set ("drive", on);
}

void Engine::setHold (bool on)
{
    set ("hold", on);
}

void Engine::setDriveCentre (float x, float y) noexcept
{
    driveCentre = { unit (x, 0.5f), unit (y, 0.5f) };
}

void Engine::restartDriveAt (float x, float y) noexcept
{
    setDriveCentre (x, y);
    // The phase matters only while DRIVE runs freely; with a song position the place in the turn
    // comes from the song and this reset does not show.
    phase = 0.0;
    driftQuarter = kNoQuarter;
}

//==============================================================================
// Templates.

void Engine::applyTemplate (const Template& t, bool undoable)
{
    // The open gestures belong to the old assignments, so they end before the slots change.
    endTouch();

    auto* undo = undoable ? state.undoManager : nullptr;
    auto pad = padTree();
    if (! pad.isValid())
        return;

    pad.setProperty ("corners", t.corners, undo);

    for (int i = 0; i < 4; ++i)
    {
        const juce::String n (i);
        pad.setProperty ("t" + n, t.axisIds[(size_t) i], undo);
        pad.setProperty ("c" + n, t.cornerIds[(size_t) i], undo);
        pad.setProperty ("d" + n, t.pullDown[(size_t) i], undo);
    }

    pad.setProperty ("template", t.name, undo);
    ++changeCount;
}

void Engine::ensureSetup()
{
    const auto pad = padTree();
    // applyTemplate writes every slot, even an empty one, so either property shows that a setup
    // was made. Slots the user has emptied are therefore not refilled, although this runs on every
    // timer step.
    if (! pad.isValid() || pad.hasProperty ("t0") || pad.hasProperty ("c0"))
        return;

    if (! setup.factory.empty())
        applyTemplate (setup.factory.front(), false);
}

std::vector<Template> Engine::userTemplates() const
{
    std::vector<Template> templates;
    juce::String whyNot;
    readTemplateFile (setup.userFile, templates, whyNot);
    return templates;
}

bool Engine::writeUserTemplates (const std::vector<Template>& templates) const
{
    juce::String whyNot;
    return writeTemplateFile (setup.userFile, templates, whyNot);
}

bool Engine::saveUserTemplate (const juce::String& name, juce::String& whyNot)
{
    whyNot = {};
    // Names are stored trimmed and in capitals, so " lead " replaces an existing "LEAD" instead of
    // standing beside it.
    const auto clean = name.trim().toUpperCase();
    if (clean.isEmpty())
        return false;   // a dialog left blank: nothing to save and nothing to say

    const auto& file = setup.userFile;
    std::vector<Template> templates;
    juce::String why;

    // Something that is no plain file where the templates belong is never read, kept
    // aside or written: it is refused with its reason.
    if (! oska::folders::canReplace (file, why))
    {
        whyNot = "PAD  |  " + oska::folders::notWrittenText (file, why) + "  |  NOT SAVED";
        return false;
    }

    if (! readTemplateFile (file, templates, why))
    {
        // A file that is not XML may still hold the user's templates: it goes aside
        // whole before a new file takes its place.
        juce::String asideWhy;
        if (! oska::folders::keepAside (file, asideWhy))
        {
            whyNot = "PAD  |  " + why + "  |  NOT SAVED, THE FILE IS KEPT";
            return false;
        }
        templates.clear();
    }

    // Saving under an existing name removes the old entry and appends the new one, so the template
    // moves to the end of the list.
    templates.erase (std::remove_if (templates.begin(), templates.end(),
                                     [&clean] (const Template& t) { return t.name == clean; }),
                     templates.end());

    Template t;
    t.name = clean;
    t.corners = isCorners();
    for (int i = 0; i < 4; ++i)
    {
        const juce::String n (i);
        t.axisIds[(size_t) i] = property ("t" + n, juce::String()).toString();
        t.cornerIds[(size_t) i] = property ("c" + n, juce::String()).toString();
        t.pullDown[(size_t) i] = cornerDown (i);
    }
    templates.push_back (std::move (t));

    if (! writeTemplateFile (file, templates, why))
    {
        whyNot = "PAD  |  " + why + "  |  NOT SAVED";
        return false;
    }

    // The name becomes current only once the file is written; a failed save leaves the setting as
    // it was.
    set ("template", clean);
    return true;
}

bool Engine::deleteUserTemplate (const juce::String& name, juce::String& whyNot)
{
    whyNot = {};
    std::vector<Template> templates;
    juce::String why;

    if (! oska::folders::canReplace (setup.userFile, why))
    {
        whyNot = "PAD  |  " + oska::folders::notWrittenText (setup.userFile, why) + "  |  NOTHING DELETED";
        return false;
    }

    // Unlike a save, a delete has nothing new to store, so an unreadable file stays where it is
    // and is not put aside.
    if (! readTemplateFile (setup.userFile, templates, why))
    {
        whyNot = "PAD  |  " + why + "  |  NOTHING DELETED, THE FILE IS KEPT";
        return false;
    }

    templates.erase (std::remove_if (templates.begin(), templates.end(),
                                     [&name] (const Template& t) { return t.name == name; }),
                     templates.end());

    if (! writeTemplateFile (setup.userFile, templates, why))
    {
        whyNot = "PAD  |  " + why + "  |  NOTHING DELETED";
        return false;
    }
    return true;
}

//==============================================================================
// Touches and axes.

void Engine::beginTouch()
{
    // Calling this again inside a touch changes nothing. timerCallback depends on that, as it
    // calls it for every movement, and the starting values must stay those of the first call.
    if (touching)
        return;

    touching = true;
    touchStart = { axisValue (0), axisValue (1) };
    touched.clear();

    for (int slot = 0; slot < 4; ++slot)
    {
        const int index = target (slot);
        if (index < 0)
            continue;

        const bool taken = std::any_of (touched.begin(), touched.end(),
                                        [index] (const Touched& t) { return t.first == index; });
        // Two slots may name the same parameter. It is listed once, so that its gesture begins
        // once and ends once.
        if (taken)
            continue;

        auto* p = setup.params[(size_t) index];
        // The value is taken before the engine writes the parameter in this touch: blendCorners
        // uses it as its base, and releaseTouch returns to it when HOLD is off.
        touched.emplace_back (index, unitValueOf (*p));
        p->beginChangeGesture();
    }
}

// Ends the gestures and leaves every value where it is; going back to the starting values is the
// work of releaseTouch alone.
void Engine::endTouch()
{
    if (! touching)
        return;

    touching = false;

    for (const auto& entry : touched)
        if (entry.first >= 0 && entry.first < (int) setup.params.size())
            if (auto* p = setup.params[(size_t) entry.first])
                p->endChangeGesture();

    touched.clear();
    ++changeCount;
}

// With DRIVE on, letting go makes the release point the new centre and the values stay. Otherwise
// HOLD decides: on keeps the values, off brings the targets and then X and Y back to where the
// touch found them.
void Engine::releaseTouch()
{
    dragging = false;

    if (isDriveOn())
    {
        restartDriveAt (axisValue (0), axisValue (1));
        endTouch();
        return;
    }

    if (! touching)
        return;

    touching = false;
    const bool hold = isHold();

    for (const auto& entry : touched)
    {
        auto* p = setup.params[(size_t) entry.first];
        // The value goes back before its gesture ends, so the host sees the return as part of the
        // same touch.
        if (! hold)
            move (*p, entry.second);
        p->endChangeGesture();
    }

    if (! hold)
    {
        // setAxis is used here and not move: the return of the dot must raise no flag, or the next
        // step would take it for a new touch and move the targets again.
        setAxis (0, touchStart[0]);
        setAxis (1, touchStart[1]);
    }

    touched.clear();
    ++changeCount;
}

void Engine::setAxis (int axis, float value)
{
    auto* p = getAxis (axis);
    if (p == nullptr || ! std::isfinite (value))
        return;

    // The listener is called inside setValueNotifyingHost, so the flag need only stand round that
    // one call to keep parameterChanged from reporting the engine's own write.
    auto& internal = internalSet[(size_t) axis];
    internal.store (true);
    p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
    internal.store (false);
    // A movement still waiting for the timer is dropped, since this write replaces it. The last
    // value is then read back from the parameter, so the next comparison starts from what it
    // really holds.
    moved[(size_t) axis].store (false);
    last[(size_t) axis] = unitValueOf (*p);
}

void Engine::move (juce::AudioProcessorParameter& p, float value)
{
    // The parameter is noted before it is written, so a listener called by the write can already
    // find it. It is listed once however often it moves, until takeMoved removes it.
    if (std::find (movedParams.begin(), movedParams.end(), &p) == movedParams.end())
        movedParams.push_back (&p);
    p.setValueNotifyingHost (value);
}

// Tells whether the engine has written this parameter since the last question, and forgets it in
// answering: several writes give one true, then false.
bool Engine::takeMoved (const juce::AudioProcessorParameter& p)
{
    const auto found = std::find (movedParams.begin(), movedParams.end(), &p);
    if (found == movedParams.end())
        return false;
    movedParams.erase (found);
    return true;
}

//==============================================================================
// The 16 ms step.

void Engine::timerCallback()
{
    // A replaced state is taken up before any axis flag is read, or the values it brought would
    // look like movements. The exchange clears the flag first, so another replacement arriving
    // meanwhile waits for the next step.
    if (resync.exchange (false))
        resynchronise();

    // A state that arrives without pad settings gets the first factory template.
    ensureSetup();

    const double now = clock();

    std::array<bool, 4> movedAxes {};
    bool anyMoved = false;

    for (int axis = 0; axis < 4; ++axis)
    {
        if (! moved[(size_t) axis].exchange (false))
            continue;

        const auto* p = axes[(size_t) axis];
        const float raw = p != nullptr ? p->getValue() : 0.0f;
        if (! std::isfinite (raw))
            continue;   // no number is no movement

        const float v = juce::jlimit (0.0f, 1.0f, raw);
        // A change too small to count leaves the last value alone, so slow movement is not lost:
        // small changes add up until the sum passes the limit.
        if (std::abs (v - last[(size_t) axis]) > kLeastMove)
        {
            last[(size_t) axis] = v;
            movedAxes[(size_t) axis] = true;
            anyMoved = true;
        }
    }

    if (anyMoved)
    {
        ++changeCount;   // also while the pad is off, so the panel shows where it is

        if (isOn())
        {
            lastTouchMs = std::floor (now);
            // The touch must open before the targets move, because it records the values they had.
            beginTouch();
            moveTargets (movedAxes);
        }
    }

    // The first step has no earlier time and advances nothing. A pause of one second counts as
    // 0.25, so DRIVE does not leap, and a clock that runs backwards counts as 0.
    const double dt = lastTickMs > 0.0 ? juce::jlimit (0.0, kLongestTick, (now - lastTickMs) / 1000.0) : 0.0;
    lastTickMs = now;

    // While DRIVE steps, the idle test is not reached, so its touch stays open. A held drag stops
    // both: the hand leads, and resting it does not end the touch.
    if (isDriveOn() && ! dragging && isOn())
        driveStep (dt);
    else if (touching && ! dragging && std::floor (now) - lastTouchMs > kIdleMs)
        endTouch();
}

void Engine::resynchronise()
{
    // The touch belongs to the state that went: its gestures end here, or a host
    // would see a touch that never ends and the next touch would begin them twice.
    endTouch();

    for (int axis = 0; axis < 4; ++axis)
    {
        // Loading a state changes the axis parameters and so raises these flags. They are cleared
        // so that the restored targets keep their own values instead of being moved to the axes.
        moved[(size_t) axis].store (false);
        last[(size_t) axis] = axisValue (axis);
    }
    driveCentre = { last[0], last[1] };
}

void Engine::moveTargets (const std::array<bool, 4>& movedAxes)
{
    if (isCorners())
    {
        // Z and W have no place among the corners.
        if (movedAxes[0] || movedAxes[1])
            blendCorners();
        return;
    }

    for (int axis = 0; axis < 4; ++axis)
    {
        if (! movedAxes[(size_t) axis])
            continue;

        // The values in last are already limited to 0..1 by timerCallback. If two moved axes share
        // a target, the later axis is written last and its value stays.
        const int index = axisTarget (axis);
        if (index >= 0)
            move (*setup.params[(size_t) index], last[(size_t) axis]);
    }
}

void Engine::blendCorners()
{
    const float x = last[0], y = last[1];
    // The weights run top left, top right, bottom left, bottom right and add up to 1. In the
    // middle each is 0.25; at x = 0, y = 1 the first is 1 and the others are 0.
    const std::array<float, 4> weights { (1.0f - x) * y, x * y, (1.0f - x) * (1.0f - y), x * (1.0f - y) };

    std::array<int, 4> corner {};
    for (int i = 0; i < 4; ++i)
        corner[(size_t) i] = cornerTarget (i);

    for (int i = 0; i < 4; ++i)
    {
        const int c = corner[(size_t) i];
        // For corners { 3, 5, 3, -1 } the entry at i = 2 is skipped: i = 0 has already written
        // parameter 3 with the pulls of both corners.
        if (c < 0 || std::find (corner.begin(), corner.begin() + i, c) != corner.begin() + i)
            continue;   // each parameter is written once, with every pull on it

        auto* p = setup.params[(size_t) c];

        // The base is the value from before the touch, so moving back and forth
        // inside one touch never adds up.
        const auto before = std::find_if (touched.begin(), touched.end(),
                                          [c] (const Touched& t) { return t.first == c; });
        const float u = before != touched.end() ? before->second : unitValueOf (*p);

        float v = u;
        // Each corner pulls from the base towards 1, or towards 0 if it is set to pull down. With
        // a base of 0.4 and the dot in the middle, one corner up adds 0.6 * 0.25 = 0.15 and one
        // down takes 0.1, which gives 0.45.
        for (int k = 0; k < 4; ++k)
            if (corner[(size_t) k] == c)
                v += ((cornerDown (k) ? 0.0f : 1.0f) - u) * weights[(size_t) k];

        move (*p, juce::jlimit (0.0f, 1.0f, v));
    }
}

void Engine::driveStep (double dt)
{
    const double beats = driveBeats (juce::jlimit (0, kDriveRates - 1, driveRate()));
    const double songBeat = beat.load (std::memory_order_relaxed);

    double p;
    if (hasPosition.load (std::memory_order_relaxed) && std::isfinite (songBeat))
    {
        // At rate index 2 a turn takes 4 beats, so song beat 6 gives p = 1.5, halfway through the
        // second turn. The phase member stands still meanwhile, and free running later goes on
        // from it.
        p = songBeat / beats;   // locked to the song: one turn every `beats` quarter notes from 0
    }
    else
    {
        // At 120 bpm and 4 beats a turn, a step of 0.016 s adds 0.016 * 2 / 4 = 0.008 of a turn.
        phase += dt * bpm.load (std::memory_order_relaxed) / 60.0 / beats;
        // One tempo that is not a finite number would otherwise stay in the sum for good.
        if (! std::isfinite (phase))
            phase = 0.0;
        p = phase;
    }

    float size = driveSize();
    if (! std::isfinite (size))
        size = 0.7f;

    const auto point = driveShape() == kDriveDrift ? driftPoint (p, size)
                                                   : drivePoint (driveShape(), p, size, driveCentre[0], driveCentre[1]);

    // Not an internal write: the listener raises the flags and the next step moves
    // the targets, inside the touch this movement keeps open.
    for (int axis = 0; axis < 2; ++axis)
        if (auto* a = axes[(size_t) axis])
            move (*a, unit (point[(size_t) axis], 0.5f));
}

// Wanders between random points, one glide per quarter turn. The current glide is kept in
// driftFrom, driftTo and driftQuarter, so calls within the same quarter follow one path.
Engine::Point Engine::driftPoint (double p, float size)
{
    double quarter = std::floor (4.0 * p);
    // The limit lies well inside the range of a 64-bit integer, which keeps the cast below
    // defined. Writing the test as a negation also sends a NaN into this branch.
    if (! (std::abs (quarter) < 1.0e15))
    {
        // A song position too far out to count quarters in: its place in the turn is kept.
        p = std::fmod (p, 1.0);
        quarter = std::floor (4.0 * p);
    }
    const auto q = (juce::int64) quarter;

    if (q != driftQuarter)
    {
        // Each glide starts where the last one was heading, so the dot does not jump from one
        // quarter to the next. The first starts at the centre.
        driftFrom = driftQuarter == kNoQuarter ? driveCentre : driftTo;
        const float half = size * 0.5f;
        const float u1 = random.nextFloat();
        const float u2 = random.nextFloat();
        // A size of 0.7 puts the new point at most 0.35 from the centre in each direction, and
        // unit keeps it on the pad.
        driftTo = { unit (driveCentre[0] + half * (2.0f * u1 - 1.0f), 0.5f),
                    unit (driveCentre[1] + half * (2.0f * u2 - 1.0f), 0.5f) };
        driftQuarter = q;
    }

    // The part of the quarter already gone, eased so that the dot slows down at both ends: p =
    // 2.125 is 8.5 quarters, the fraction is 0.5 and e is 0.5.
    const float e = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi * (float) (4.0 * p - quarter));
    return { driftFrom[0] + e * (driftTo[0] - driftFrom[0]), driftFrom[1] + e * (driftTo[1] - driftFrom[1]) };
}

//==============================================================================
// Listeners.

void Engine::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    // Undo, redo and other writers change the tree without going through set, so their changes are
    // counted here.
    if (tree.hasType (kPad))
        ++changeCount;
}

void Engine::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child)
{
    if (child.hasType (kPad))
        ++changeCount;
}

void Engine::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree& child, int)
{
    if (child.hasType (kPad))
        ++changeCount;
}

void Engine::valueTreeRedirected (juce::ValueTree&)
{
    // Only a flag is raised here: resynchronise ends gestures and rewrites members the timer step
    // works with, so it runs at the start of that step.
    resync.store (true);
    ++changeCount;
}

// A parameter may be changed from the audio thread, so this does no more than compare IDs and set
// an atomic flag. The value passed in is ignored: the step reads the parameter itself, and several
// changes between two steps become one movement to the latest value.
void Engine::parameterChanged (const juce::String& parameterID, float)
{
    for (int axis = 0; axis < 4; ++axis)
        if (parameterID == axisIds[(size_t) axis])
        {
            // Only the axis the engine is writing itself is let through unflagged.
            if (! internalSet[(size_t) axis].load())
                moved[(size_t) axis].store (true);
            return;
        }
}
}
