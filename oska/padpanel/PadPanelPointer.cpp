/*
 * Turns presses, drags, the wheel and Escape into actions, with values reaching the host through
 * setAxisValue, which clamps them to 0 to 1. mouseDown opens a drag and the axes' gestures and
 * settles in dragAxis what the drag moves: -1 for the dot, 2 or 3 for one axis. mouseDrag follows
 * that choice, and mouseUp closes the gestures before it releases the touch.
 */
#include "oska/padpanel/PadPanel.h"

#include <cmath>

namespace oska::pad
{
namespace
{
constexpr int kInset = 8;   // the dot's travel stops this far inside the pad

float unitOrNothing (float v)
{
    // -1 marks a NaN or infinity, which setAxisValue then leaves out; a clamped value can't be
    // negative.
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : -1.0f;
}
}

void Panel::setAxisValue (int axis, float value)
{
    const float v = unitOrNothing (value);
    if (auto* p = engine.getAxis (axis); p != nullptr && v >= 0.0f)
        p->setValueNotifyingHost (v);
}

void Panel::beginAxisGestures()
{
    // The flag pairs every begin with one end, however often either is called.
    if (axisGesturesOpen)
        return;

    axisGesturesOpen = true;
    for (int axis = 0; axis < 4; ++axis)
        if (auto* p = engine.getAxis (axis))
            p->beginChangeGesture();
}

void Panel::endAxisGestures()
{
    if (! axisGesturesOpen)
        return;

    axisGesturesOpen = false;
    for (int axis = 0; axis < 4; ++axis)
        if (auto* p = engine.getAxis (axis))
            p->endChangeGesture();
}

void Panel::moveDotTo (juce::Point<float> position)
{
    // A pad of 16 pixels or less still divides by one pixel, never by nothing.
    const float travelX = (float) juce::jmax (padArea.getWidth() - 2 * kInset, 1);
    const float travelY = (float) juce::jmax (padArea.getHeight() - 2 * kInset, 1);
    const float bottom = (float) (padArea.getY() + kInset + juce::jmax (padArea.getHeight() - 2 * kInset, 0));

    setAxisValue (0, (position.x - (float) (padArea.getX() + kInset)) / travelX);
    // With the bottom at 218 and a travel of 200, a pointer at 168 gives 0.25.
    setAxisValue (1, (bottom - position.y) / travelY);
}

void Panel::mouseDown (const juce::MouseEvent& e)
{
    if (! padArea.toFloat().contains (e.position))
        return;

    if (e.mods.isPopupMenu() || e.mods.isCtrlDown())   // the right button, or a control-click
    {
        if (onMidiLearn)
            onMidiLearn ({ 0, 1, 2, 3 }, "THE PAD", this);
        return;
    }

    if (! engine.isOn())
    {
        tellSay ("PAD IS OFF  |  PRESS ON");
        return;
    }

    // Opened before the first value is written, so that the jump to the pointer falls inside the
    // gesture.
    engine.setDragging (true);
    engine.beginTouch();
    beginAxisGestures();

    const bool corners = engine.isCorners();
    if (! corners && e.mods.isAltDown())
        dragAxis = 2;
    else if (! corners && e.mods.isShiftDown())
        dragAxis = 3;
    else
        dragAxis = -1;

    if (dragAxis >= 0)
    {
        dragStartValue = engine.axisValue (dragAxis);
        dragStartY = e.getPosition().y;
    }
    else
    {
        moveDotTo (e.position);
    }
}

void Panel::mouseDrag (const juce::MouseEvent& e)
{
    if (! engine.isDragging() || ! axisGesturesOpen)
        return;

    if (dragAxis < 0)
    {
        moveDotTo (e.position);
        return;
    }

    // One full pad height upward adds 1.
    const float height = (float) juce::jmax (padArea.getHeight(), 1);
    // From 0.4, 50 pixels up on a pad 200 high give 0.65. Measured from the press, not the last
    // event, so an overshoot has to be dragged back before the value moves.
    setAxisValue (dragAxis, dragStartValue + ((float) dragStartY - e.position.y) / height);
}

void Panel::mouseUp (const juce::MouseEvent&)
{
    dragAxis = -1;
    if (! engine.isDragging() || ! axisGesturesOpen)
        return;

    endAxisGestures();
    engine.releaseTouch();
}

void Panel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! padArea.toFloat().contains (e.position) || engine.isCorners())
        return;

    const int axis = e.mods.isShiftDown() ? 3 : 2;
    // The larger part counts, as some systems report Shift+scroll as sideways movement.
    const float delta = std::abs (wheel.deltaX) < std::abs (wheel.deltaY) ? wheel.deltaY : wheel.deltaX;
    if (std::isfinite (delta))
        setAxisValue (axis, engine.axisValue (axis) + 0.5f * delta);
}

bool Panel::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! key.getModifiers().isAnyModifierKeyDown() && onClose)
    {
        onClose();
        return true;
    }
    return false;
}
}
