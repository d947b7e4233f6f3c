#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace oska::glimmora::ui
{
// The key that opens the VIEW menu (skins and size): a circle with its right half
// filled, in the current skin. It holds no state of its own; its name is "skin".
class SkinButton : public juce::Button
{
public:
    SkinButton();

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinButton)
};
}
