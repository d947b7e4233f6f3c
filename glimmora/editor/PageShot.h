#pragma once

#include "glimmora/editor/CheckForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace oska::glimmora::ui
{
class HelpPanel;
}

// GLIMMORA_PAGE_SHOT: a picture of the page as it stands two seconds after the start,
// with the help column beside it while that is open.
namespace oska::glimmora::checks
{
// The content painted at scale 1 in its own bounds; with a help panel, that panel
// showing the help text, painted beside it on the window colour.
juce::Image pageShot (juce::Component& content, ui::HelpPanel* helpPanel, const juce::String& help,
                      juce::Colour window);

// The picture as PNG in place of the file, through the one writer of the user's files.
bool writePng (const juce::Image& picture, const juce::File& file);

class PageShot
{
public:
    static constexpr int kShotTick = 60;

    // path: where the PNG goes; empty leaves the mode off.
    explicit PageShot (const juce::String& path);

    bool isOn() const noexcept { return on; }
    int ticks() const noexcept { return shotTicks; }

    // One tick; at its tick the picture is taken and written. It never ends the run.
    // openHelpPanel gives the help column's panel while it is open, null while it is
    // closed; help what it shows.
    void tick (juce::Component& content, const std::function<ui::HelpPanel*()>& openHelpPanel,
               const std::function<juce::String()>& help);

private:
    juce::File shot;
    bool on;
    int shotTicks = 0;
};
}
