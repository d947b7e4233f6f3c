#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace oska::glimmora::ui
{
// A click that asks for a menu: the right button, or the left with ctrl held. The
// framework's own test counts ctrl only on macOS; here ctrl counts everywhere, so a
// ctrl-click opens the same menus on every system.
inline bool isPopupClick (const juce::ModifierKeys& mods) noexcept
{
    return mods.isRightButtonDown() || mods.isCtrlDown() || mods.isPopupMenu();
}

// A control that MIDI can learn: it leaves pop-up clicks (the right button, or ctrl
// held) alone, so that a right-click never turns a knob or presses a key; the editor,
// which hears every press in its window, opens the control's MIDI menu instead. Every
// other press, drag and release is the control's own.
template <typename Control>
class Learnable : public Control
{
public:
    template <typename... Args>
    explicit Learnable (Args&&... args) : Control (std::forward<Args> (args)...) {}

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (! isPopupClick (e.mods))
            Control::mouseDown (e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! isPopupClick (e.mods))
            Control::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (! isPopupClick (e.mods))
            Control::mouseUp (e);
    }
};
}
