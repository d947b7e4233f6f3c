#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace oska::glimmora
{
// The editor's tooltips. While the help column is open it says what the control under the
// pointer does, so no tooltip pops up then. A long delay alone is not enough: for half a
// second after a tip was hidden the framework shows the next one at once, whatever the delay.
class EditorTooltips : public juce::TooltipWindow
{
public:
    static constexpr int kDelayMs = 1400;
    static constexpr int kHeldDelayMs = 100000000;

    EditorTooltips() : juce::TooltipWindow (nullptr, kDelayMs) {}

    void setHeld (bool shouldHold)
    {
        held = shouldHold;
        setMillisecondsBeforeTipAppears (held ? kHeldDelayMs : kDelayMs);
        if (held)
            hideTip();
    }

    bool isHeld() const noexcept { return held; }

    juce::String getTipFor (juce::Component& c) override
    {
        return held ? juce::String() : juce::TooltipWindow::getTipFor (c);
    }

private:
    bool held = false;
};
}
