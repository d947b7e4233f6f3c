// The window: one transform for the page and the help column, the scale fitted to the
// free part of the display, the help column opened and closed, the skin switched.

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/editor/WindowSize.h"
#include "oska/lettering/DisplayFit.h"

namespace window = oska::glimmora::window;

void OskaGlimmoraEditor::resized()
{
    const auto transform = window::pageTransform (getWidth(), getHeight(), helpOpen).transform();
    content.setBounds (0, 0, kContentWidth, kContentHeight);
    helpPanel.setBounds (kContentWidth, 0, kHelpWidth, kContentHeight);
    content.setTransform (transform);
    helpPanel.setTransform (transform);
}

void OskaGlimmoraEditor::setLimits()
{
    const auto limits = window::limitsFor (helpOpen);
    setResizeLimits (limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
    if (auto* constrainer = getConstrainer())
        constrainer->setFixedAspectRatio (limits.aspect);
}

void OskaGlimmoraEditor::setScale (double scale)
{
    const auto size = window::sizeAt (scale, helpOpen);
    setSize (size.x, size.y);
}

void OskaGlimmoraEditor::fitToScreen (bool fill)
{
    const auto area = oska::fit::freeArea (this);
    if (fill)
        applySize ((float) window::filling (area, helpOpen));
    else
        setScale (window::fitted (savedScale(), area, helpOpen));

    // Keep the window on the screen: the shell may have put it where no display is now.
    auto* top = getTopLevelComponent();
    if (top == this || area.isEmpty())
        return;
    const auto kept = oska::fit::keptInside (top->getBounds(), area);
    if (kept != top->getBounds())
        top->setTopLeftPosition (kept.getPosition());
}

void OskaGlimmoraEditor::applySize (float scale)
{
    const auto change = window::applySize (scale, oska::fit::freeArea (this), helpOpen);
    setSize (change.size.x, change.size.y);
    // The scale asked for is kept, not the fitted one: it comes back on a larger screen.
    if (settings != nullptr)
        settings->setScale (change.saved);
}

void OskaGlimmoraEditor::toggleHelp()
{
    const int height = getHeight();

    helpOpen = ! helpOpen;
    helpPanel.setVisible (helpOpen);
    helpKey.setToggleState (helpOpen, juce::dontSendNotification);
    tooltipWindow.setHeld (helpOpen);
    setLimits();

    setScale (window::afterHelpToggle (height, oska::fit::freeArea (this), helpOpen));
    // Laid out again even when the size did not change.
    resized();

    if (settings != nullptr)
        settings->setHelp (helpOpen);
    say (helpOpen ? "HELP  |  MOVE OVER ANYTHING: IT SAYS WHAT IT DOES  |  NOTHING POPS UP"
                  : "HELP  |  CLOSED  |  THE SIDE-PANEL KEY IN THE HEADER OPENS IT");
}

void OskaGlimmoraEditor::applySkin (oska::glimmora::Skin skin)
{
    oska::glimmora::currentSkin() = skin;
    lookAndFeel.applyColours();
    // An open pad panel is built again in the new colours.
    if (padPanel != nullptr)
    {
        toggleOskaPad();
        toggleOskaPad();
    }
    layoutContent();
    if (settings != nullptr)
        settings->setSkin (skin);

    // Components that cache their picture are drawn again in the new colours.
    content.repaint();
    std::function<void (juce::Component&)> repaintAll = [&repaintAll] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            repaintAll (*child);
            child->repaint();
        }
    };
    repaintAll (content);
    repaint();
}
