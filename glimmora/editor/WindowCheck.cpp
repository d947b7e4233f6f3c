/*
 * Prints where the window and editor stand, for checking the standalone application from its
 * output. watch is the entry for each tick and passes to fit and nativeTitleBar, which do nothing
 * while the check is off. Two members limit the output: the last editor bounds let the fit line
 * repeat only after a move, and a flag lets the window line through once.
 */
#include "glimmora/editor/WindowCheck.h"

namespace oska::glimmora::checks
{
juce::String fitLineText (juce::Rectangle<int> window, juce::Rectangle<int> editor)
{
    return "OSKA FIT  window " + rectText (window) + "  editor " + rectText (editor) + "  inside "
         + yesNO (window.contains (editor));
}

juce::String windowLineText (bool native, int styleFlags, juce::Rectangle<int> bounds)
{
    const auto has = [styleFlags] (int flag) { return yesno ((styleFlags & flag) != 0); };
    return "OSKA WINDOW  native " + yesno (native) + "  close " + has (juce::ComponentPeer::windowHasCloseButton)
         + "  minimise " + has (juce::ComponentPeer::windowHasMinimiseButton) + "  zoom "
         + has (juce::ComponentPeer::windowHasMaximiseButton) + "  edges resize "
         + has (juce::ComponentPeer::windowIsResizable) + "  bounds " + rectText (bounds);
}

WindowCheck::WindowCheck (bool isOn) : on (isOn) {}

juce::String WindowCheck::fitLine (juce::Rectangle<int> window, juce::Rectangle<int> editor)
{
    // Only the editor's bounds are compared, so a window that changes around an unmoved editor
    // prints nothing. The remembered bounds start empty, so an empty editor at 0, 0 gives no line
    // either.
    if (editor == lastEditor)
        return {};
    lastEditor = editor;
    return fitLineText (window, editor);
}

void WindowCheck::fit (juce::Component& editor)
{
    if (! on || ! editor.isShowing())
        return;
    auto* top = editor.getTopLevelComponent();
    // A component without a parent is its own top level, so there is no window around it to
    // compare with.
    if (top == nullptr || top == &editor)
        return;
    if (const auto line = fitLine (top->getScreenBounds(), editor.getScreenBounds()); line.isNotEmpty())
        printLine (line);
}

void WindowCheck::nativeTitleBar (juce::DocumentWindow& window, juce::Rectangle<int> given)
{
    if (! on || windowTold)
        return;
    if (auto* peer = window.getPeer())
    {
        // Set only once there is a peer, so a call that comes before the native window exists
        // leaves the line for a later tick.
        windowTold = true;
        printLine (windowLineText (window.isUsingNativeTitleBar(), peer->getStyleFlags(), given));
    }
}

void WindowCheck::watch (juce::Component& editor)
{
    if (! on)
        return;
    fit (editor);
    auto* window = dynamic_cast<juce::DocumentWindow*> (editor.getTopLevelComponent());
    // The cast gives null where the top level is no DocumentWindow, and then only the fit line is
    // considered.
    if (window != nullptr && window != &editor && window->isUsingNativeTitleBar())
        nativeTitleBar (*window, window->getBounds());
}
}
