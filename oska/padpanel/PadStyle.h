#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace oska::pad
{
// The pad panel's look, handed in by the product: a title, six colours by role, the
// lettering and the painter of the panel's chrome. A value type the panel copies; the
// defaults draw a plain dark panel where the product gives nothing.
struct Style
{
    juce::String title { "PAD" };
    juce::Colour window { 0xff1b1c1a };    // panel background
    juce::Colour well { 0xff111210 };      // the pad surface
    juce::Colour ink { 0xffe8e4d8 };       // title, labels, rings, the dot
    juce::Colour dim { 0xff8a877d };       // hint line, SIZE caption, axis labels, OFF text
    juce::Colour accent { 0xffd9a441 };    // trail, DRIVE path, corner lines, the dot held
    juce::Colour outline { 0xff3a3a36 };   // outlines and grid

    std::function<juce::Font (float height)> font;
    std::function<void (juce::Graphics&, juce::Rectangle<float> bounds, const juce::String& title)> panelPainter;

    // The product's lettering at that height, else a plain font.
    juce::Font makeFont (float height) const;
};
}
