#pragma once

#include "glimmora/screen/ScreenView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace oska::glimmora
{
class ScreenSource;

// The picture full screen on one display: a bare, always-on-top window holding a second
// picture view. On the primary display it takes the desktop's kiosk mode and shows a BACK
// key while the mouse moves; on another display it only presents, the pointer hidden.
// It never closes itself: Esc, a double click on the picture and BACK call onClose, and
// the owner deletes it. Message thread only.
class ProjectorWindow : public juce::Component,
                        private juce::Timer
{
public:
    // area: the chosen display's total area, in desktop coordinates; launch: as the page
    // view has them (snapshots, the environment's crossing).
    ProjectorWindow (ScreenSource& source, juce::Rectangle<int> area, const LaunchOptions& launch = {});
    ~ProjectorWindow() override;

    void mouseMove (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    std::function<void()> onClose;

    // The display to project on, from the wanted one and which displays are the main one:
    // the wanted display while it exists, else the first that is not the main display,
    // else display 0 (so an unplugged display falls back to what is left).
    static int chooseDisplay (int wanted, const juce::Array<bool>& isMain) noexcept;

    bool isPresenting() const noexcept { return presenting; }
    ScreenView& getView() noexcept { return view; }
    juce::TextButton& getBackButton() noexcept { return backButton; }

    // How long BACK stays at full strength after the mouse rests, and how long it fades.
    static constexpr juce::uint32 kHoldMs = 2500, kFadeMs = 600;

private:
    void timerCallback() override;
    void close();

    ScreenView view;
    juce::TextButton backButton { "BACK" };
    juce::uint32 lastMouseMove = 0;
    bool presenting = false;
    // Where the pointer was at the latest movement: the framework also sends moves of a
    // pointer that stands still (when something under it changes), which must not wake BACK.
    juce::Point<float> lastPointer { -1.0e9f, -1.0e9f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectorWindow)
};
}
