#pragma once

#include "glimmora/editor/CheckForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

// OSKA_WINDOW_CHECK: where the standalone window and the editor inside it stand on the
// screen, and what the window asked the system for once it took the system's title bar.
namespace oska::glimmora::checks
{
// "OSKA FIT  window x y w h  editor x y w h  inside yes".
juce::String fitLineText (juce::Rectangle<int> window, juce::Rectangle<int> editor);

// "OSKA WINDOW  native yes  close yes  minimise yes  zoom yes  edges resize yes  bounds x y w h",
// the four after native read from the peer's style flags.
juce::String windowLineText (bool native, int styleFlags, juce::Rectangle<int> bounds);

class WindowCheck
{
public:
    explicit WindowCheck (bool on);

    bool isOn() const noexcept { return on; }

    // From the window fit step of every tick: the fit line, printed when the editor
    // shows inside a top-level component other than itself and its bounds on the
    // screen differ from those printed last.
    void fit (juce::Component& editor);
    // The same over rectangles: the line to print, empty when the editor has not moved.
    juce::String fitLine (juce::Rectangle<int> window, juce::Rectangle<int> editor);

    // The window line, once, when the window uses the system's title bar and has a
    // native peer. given: the bounds the window was given.
    void nativeTitleBar (juce::DocumentWindow& window, juce::Rectangle<int> given);

    // Both, from the self-checks of every tick in the standalone application, right after
    // the window step: the fit line, and the window line at the tick whose window step
    // switched the window to the system's title bar (the bounds it was given are those
    // it has then).
    void watch (juce::Component& editor);

private:
    bool on;
    juce::Rectangle<int> lastEditor;
    bool windowTold = false;
};
}
