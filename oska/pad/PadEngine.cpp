#include "oska/pad/PadEngine.h"

namespace oska::pad
{
namespace
{
constexpr const char* kPad = "PAD";   // a plain text: nothing to build before main

juce::String idOf (const juce::AudioProcessorParameter* p)
{
    if (auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (p))
        return withId->paramID;
    return {};
}
}

Engine::Engine (juce::AudioProcessorValueTreeState& parameterState, Setup newSetup)
    : state (parameterState), setup (std::move (newSetup))
{
    for (auto& flag : moved)
        flag.store (false);

    random.setSeedRandomly();

    for (int axis = 0; axis < 4; ++axis)
    {
        const auto id = setup.prefix + axisLetter (axis);
        axisIds[(size_t) axis] = id;
        axes[(size_t) axis] = state.getParameter (id);
        state.addParameterListener (id, this);
        last[(size_t) axis] = axes[(size_t) axis] != nullptr ? axes[(size_t) axis]->getValue() : 0.0f;
    }

    ensureSetup();
    state.state.addListener (this);
    startTimer (kTimerMs);
}

Engine::~Engine()
{
    stopTimer();
    state.state.removeListener (this);

    for (int axis = 0; axis < 4; ++axis)
        state.removeParameterListener (axisIds[(size_t) axis], this);
}

//==============================================================================
// The "PAD" settings.

juce::ValueTree Engine::padTree() const
{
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
    if (id.isEmpty())
        return -1;

    for (size_t i = 0; i < setup.params.size(); ++i)
        if (setup.params[i] != nullptr && idOf (setup.params[i]) == id)
            return (int) i;

    return -1;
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
    return isCorners() ? cornerTarget (slot) : axisTarget (slot);
}

void Engine::set (const juce::String& name, const juce::var& value)
{
    auto pad = padTree();
    if (! pad.isValid())
        return;

    pad.setProperty (name, value, state.undoManager);
    ++changeCount;
}

void Engine::setDrive (bool on)
{
    if (on == isDriveOn())
        return;

    if (on)
    {
        driveCentre = { axes[0] != nullptr ? axes[0]->getValue() : 0.0f,
                        axes[1] != nullptr ? axes[1]->getValue() : 0.0f };
        phase = 0.0;
        driftQuarter = -1;
    }
    else
    {
        endTouch();
    }

    set ("drive", on);
}

void Engine::setHold (bool on)
{
    set ("hold", on);
}

//==============================================================================
// Templates.

void Engine::applyTemplate (const Template& t, bool undoable)
{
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
    if (! pad.isValid() || pad.hasProperty ("t0") || pad.hasProperty ("c0"))
        return;

    if (! setup.factory.empty())
        applyTemplate (setup.factory.front(), false);
}

//==============================================================================
// Touches and axes.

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

void Engine::setAxis (int axis, float value)
{
    if (axis < 0 || axis >= 4)
        return;

    auto* p = axes[(size_t) axis];
    if (p == nullptr)
        return;

    internalSet.store (true);
    p->setValueNotifyingHost (value);
    internalSet.store (false);
    moved[(size_t) axis].store (false);
    last[(size_t) axis] = p->getValue();
}

//==============================================================================
// Listeners and the timer.

void Engine::timerCallback()
{
    // A state that arrives without pad settings gets the first factory template.
    ensureSetup();
}

void Engine::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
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
    resync.store (true);
    ++changeCount;
}

void Engine::parameterChanged (const juce::String& parameterID, float)
{
    if (internalSet.load())
        return;

    for (int axis = 0; axis < 4; ++axis)
        if (parameterID == axisIds[(size_t) axis])
        {
            moved[(size_t) axis].store (true);
            return;
        }
}
}
