#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace oska::glimmora::ui
{
// A header key drawn as a small vector icon instead of text, in the current skin. Its
// name is also its tooltip. An icon number the key does not know draws no icon, only
// the key's background while it is down or on.
class IconKey : public juce::Button
{
public:
    // The icons, by number.
    static constexpr int random = 0;    // a die showing five
    static constexpr int undo = 1;      // an arc turning left, with its arrowhead
    static constexpr int redo = 2;      // the mirror of undo
    static constexpr int history = 3;   // a clock
    static constexpr int reset = 4;     // a small knob turned to its start
    static constexpr int midi = 5;      // a five-pin socket
    static constexpr int wave = 6;      // a damped wave
    static constexpr int pad = 7;       // a square pad with a crosshair and a dot
    static constexpr int help = 8;      // a window with a side column of text
    static constexpr int play = 9;      // a play triangle, two pause bars while on
    static constexpr int rec = 10;      // a circle, filled red while on

    // REC's red, the same in every skin: a recording must look like one.
    static constexpr juce::uint32 kRecRed = 0xFFE0473C;

    IconKey (const juce::String& tooltip, int icon);

    int getIcon() const noexcept { return icon; }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    const int icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconKey)
};
}
