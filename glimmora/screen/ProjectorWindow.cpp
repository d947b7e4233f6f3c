/*
 * Shows a second picture view over a whole display and decides at construction which of two modes
 * it runs in. In kiosk mode, mouse movement restarts a hold time and a 50 ms timer derives the
 * BACK key's opacity from it; in presenting mode neither the timer nor the key is started. All
 * ways out meet in close(), which only notifies the owner.
 */
#include "glimmora/screen/ProjectorWindow.h"

namespace oska::glimmora
{
ProjectorWindow::ProjectorWindow (ScreenSource& source, juce::Rectangle<int> area, const LaunchOptions& launch)
    : view (source, false, launch)
{
    setOpaque (true);
    addAndMakeVisible (view);
    view.onDoubleClick = [this] { close(); };
    setWantsKeyboardFocus (true);

    // Style flags 0 give a window without a title bar. It joins the desktop before setBounds, so
    // the area counts in desktop coordinates.
    addToDesktop (0);
    setBounds (area);
    setAlwaysOnTop (true);
    setVisible (true);

    auto& desktop = juce::Desktop::getInstance();
    const auto* primary = desktop.getDisplays().getPrimaryDisplay();
    if (primary != nullptr && primary->totalArea == area)
    {
        desktop.setKioskModeComponent (this, false);
        setBounds (area);

        backButton.setTooltip ("BACK: the picture goes home to the app (Esc or a double-click on the picture too)");
        // Keyboard focus has to stay with the window, or Esc would not reach keyPressed first.
        backButton.setWantsKeyboardFocus (false);
        backButton.onClick = [this] { close(); };
        addAndMakeVisible (backButton);
        // The view covers the window and receives the mouse itself; listening to it and its
        // children brings those moves to mouseMove.
        view.addMouseListener (this, true);

        lastMouseMove = juce::Time::getMillisecondCounter();
        startTimer (50);

        resized();
        toFront (true);
        grabKeyboardFocus();
    }
    else
    {
        presenting = true;
        setMouseCursor (juce::MouseCursor::NoCursor);
        toFront (false);
    }
}

ProjectorWindow::~ProjectorWindow()
{
    stopTimer();
    view.removeMouseListener (this);
    auto& desktop = juce::Desktop::getInstance();
    // Kiosk mode is given up only if this window still holds it, so another component's is left
    // alone.
    if (desktop.getKioskModeComponent() == this)
        desktop.setKioskModeComponent (nullptr);
}

int ProjectorWindow::chooseDisplay (int wanted, const juce::Array<bool>& isMain) noexcept
{
    if (wanted >= 0 && wanted < isMain.size())
        return wanted;
    for (int i = 0; i < isMain.size(); ++i)
        if (! isMain[i])
            return i;
    return 0;
}

// The owner may delete this window in response, so no member may be touched after the call.
void ProjectorWindow::close()
{
    if (onClose)
        onClose();
}

void ProjectorWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void ProjectorWindow::resized()
{
    view.setBounds (getLocalBounds());
    backButton.setBounds (24, 24, 84, 30);
}

void ProjectorWindow::mouseMove (const juce::MouseEvent& event)
{
    if (presenting || event.getScreenPosition().toFloat() == lastPointer)
        return;
    lastPointer = event.getScreenPosition().toFloat();
    lastMouseMove = juce::Time::getMillisecondCounter();
    backButton.setAlpha (1.0f);
    backButton.setVisible (true);
}

void ProjectorWindow::timerCallback()
{
    // Unsigned subtraction stays right when the millisecond counter wraps. After 2800 ms, 300 of
    // the 600 ms fade have passed and the wanted opacity is 0.5.
    const juce::uint32 elapsed = juce::Time::getMillisecondCounter() - lastMouseMove;
    const float wanted = elapsed < kHoldMs ? 1.0f
                                           : juce::jmax (0.0f, 1.0f - (float) (elapsed - kHoldMs) / (float) kFadeMs);
    if (backButton.isMouseOver (true))
    {
        if (backButton.getAlpha() != 1.0f)
            backButton.setAlpha (1.0f);
        return;
    }
    if (std::abs (backButton.getAlpha() - wanted) > 0.01f)
        backButton.setAlpha (wanted);
    // At zero the key is hidden, not just transparent, so it no longer takes clicks meant for the
    // picture.
    backButton.setVisible (wanted > 0.0f);
}

bool ProjectorWindow::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool plain = ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown() && ! mods.isCommandDown();
    if (key.getKeyCode() == juce::KeyPress::escapeKey && plain)
    {
        close();
        return true;
    }
    return false;
}
}
