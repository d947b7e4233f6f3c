#pragma once

#include "glimmora/door/EditorDoor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace oska::glimmora::ui
{
// A tiny scope of one LFO: its last 60 outputs, oldest on the left, newest on the right
// with a dot, lit while the LFO is switched on. The editor's tick pushes one output
// every 33 ms; the scope keeps nothing else.
class LfoScope : public juce::Component
{
public:
    static constexpr int kLength = 60;

    // lfo: 0, 1 or 2 (LFO 1, 2, 3); any other number is held to that range.
    LfoScope (EditorDoor& door, int lfo);

    // The tick's feed: the LFO's latest output goes into the ring and the scope repaints.
    // A value beyond -1..1 is held at the edge, one that is not a number shows as 0,
    // so the trace never leaves its field.
    void push (float value);

    int getLfo() const noexcept { return lfo; }
    int getWriteIndex() const noexcept { return write; }
    // The value i places after the oldest (0 the oldest, kLength - 1 the newest).
    float valueAt (int i) const noexcept { return ring[(size_t) ((write + i) % kLength)]; }
    // Whether the LFO's switch is on, so the trace is lit.
    bool isLit() const;

    void paint (juce::Graphics& g) override;

private:
    EditorDoor& door;
    const int lfo;
    std::array<float, kLength> ring {};
    int write = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoScope)
};
}
