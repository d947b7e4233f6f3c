#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

// Counts the repaints a widget asks for, with no window: the framework hands every
// repaint of a visible component to its cached image first. The widget owns the
// counter from then on.
struct RepaintCounter : juce::CachedComponentImage
{
    static RepaintCounter& on (juce::Component& widget)
    {
        auto* counter = new RepaintCounter();
        widget.setVisible (true);
        widget.setCachedComponentImage (counter);
        counter->count = 0;
        return *counter;
    }

    // Repaints since the last take.
    int take() { return std::exchange (count, 0); }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++count; return false; }
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return false; }
    void releaseResources() override {}

    int count = 0;
};
