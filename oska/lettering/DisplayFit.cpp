/*
 * Picks the display a window belongs to and works out a scale and position within its free area.
 * The component overload of freeArea reads the bounds and the mouse from the desktop and passes
 * them to the list overload, which tries three finders in turn and moves on while the display is
 * still null. The finders return pointers into the caller's list, so the list must outlive them;
 * the area itself is handed back as a copy.
 */
#include "oska/lettering/DisplayFit.h"

#include <limits>

namespace oska::fit
{
namespace
{
using Display = juce::Displays::Display;

const Display* displayCovering (const juce::Array<Display>& displays, juce::Rectangle<int> bounds)
{
    const Display* found = nullptr;
    // Starting at -1 lets a display with an overlap of 0 be taken, so null comes back just for an
    // empty list.
    juce::int64 most = -1;
    for (const auto& display : displays)
    {
        const auto common = display.totalArea.getIntersection (bounds);
        const auto area = (juce::int64) common.getWidth() * common.getHeight();
        if (area >= most)
        {
            most = area;
            found = &display;
        }
    }
    return found;
}

const Display* displayNearest (const juce::Array<Display>& displays, juce::Point<int> point)
{
    const Display* found = nullptr;
    auto nearest = std::numeric_limits<double>::max();
    for (const auto& display : displays)
    {
        if (display.totalArea.contains (point))
            return &display;
        const auto distance = display.totalArea.getCentre().toDouble().getDistanceFrom (point.toDouble());
        if (distance <= nearest)
        {
            nearest = distance;
            found = &display;
        }
    }
    return found;
}

const Display* primaryOf (const juce::Array<Display>& displays)
{
    for (const auto& display : displays)
        if (display.isMain)
            return &display;
    return nullptr;
}
}

juce::Rectangle<int> freeArea (const juce::Array<Display>& displays,
                               std::optional<juce::Rectangle<int>> onScreen,
                               std::optional<juce::Point<int>> mouse)
{
    const Display* display = nullptr;
    if (onScreen.has_value())
        display = displayCovering (displays, *onScreen);
    if (display == nullptr && mouse.has_value())
        display = displayNearest (displays, *mouse);
    if (display == nullptr)
        display = primaryOf (displays);
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}

juce::Rectangle<int> freeArea (const juce::Component* component)
{
    auto& desktop = juce::Desktop::getInstance();
    std::optional<juce::Rectangle<int>> onScreen;
    if (component != nullptr && component->isShowing())
        onScreen = component->getScreenBounds();
    std::optional<juce::Point<int>> mouse;
    if (desktop.getNumMouseSources() > 0)
        mouse = desktop.getMousePosition();
    return freeArea (desktop.getDisplays().displays, onScreen, mouse);
}

double scaleToFit (juce::Rectangle<int> area, int pageWidth, int pageHeight) noexcept
{
    // For an area of 1000 by 864 and a page of 500 by 400, the height gives 800 / 400 = 2 and the
    // width 984 / 500 = 1.968, so 1.968 is returned.
    return juce::jmin ((area.getHeight() - 64) / (double) pageHeight, (area.getWidth() - 16) / (double) pageWidth);
}

juce::Rectangle<int> keptInside (juce::Rectangle<int> window, juce::Rectangle<int> area) noexcept
{
    // The left limit is applied last so that it wins: in an area from 0 to 1000, a window 300 wide
    // at 900 moves to 700, while one 1200 wide gets -200 and then 0.
    const int x = juce::jmax (area.getX(), juce::jmin (window.getX(), area.getRight() - window.getWidth()));
    const int y = juce::jmax (area.getY(), juce::jmin (window.getY(), area.getBottom() - window.getHeight()));
    return window.withPosition (x, y);
}
}
