#pragma once

#include "glimmora/look/Skin.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace oska::glimmora
{
// The editor's one look and feel: every standard control drawn in the current skin.
// Controls carry their looks (style, tint, what was heard, knob side, bipolar, value
// in the dial), set through ControlLook.h and read at paint time. Its constructor
// installs the body face as the default sans-serif face; the owner makes it the
// framework's default look and feel so that menus, alerts and tooltips follow it.
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    LookAndFeel();
    ~LookAndFeel() override;

    // Writes the current palette into the framework's standard colour ids.
    void applyColours();

    // The three faces, with the instrument's height rule and letter spacing. Every
    // text font comes from one of them.
    static juce::Font font (float size);     // body face
    static juce::Font data (float size);     // monospaced face, numbers and data
    static juce::Font heading (float size);  // display face in skins that use it

    // Shared painting of the editor's surfaces, in the current skin.
    static void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, float glow, const juce::String& title,
                           bool on, juce::Colour accent);
    static void drawScrew (juce::Graphics& g, juce::Point<float> centre, float angle);
    static void drawField (juce::Graphics& g, juce::Rectangle<float> area, bool active);
    static void drawGrain (juce::Graphics& g, juce::Rectangle<float> area, float opacity);
    static void glowStroke (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width, float glow);
    // Whether a key shows as on: what the sound made of it while a heard state is set,
    // else its own toggle state.
    static bool shownOn (const juce::Button& button);
    static juce::TextLayout tooltipLayout (const juce::String& text, float maxWidth);

    // The film-grain tile, made once and the same in every run.
    static const juce::Image& grainTile();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    int getPopupMenuBorderSize() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool down, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float startAngle, float endAngle, juce::Slider&) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> mousePos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

private:
    // The panel, and its title when one is given; `untitled` puts the top screws in.
    static void paintPanel (juce::Graphics& g, juce::Rectangle<float> area, float glow, const juce::String& title,
                            bool untitled, bool on, juce::Colour accent);
    static void paintPanelTitle (juce::Graphics& g, juce::Rectangle<float> area, float glow, const juce::String& title,
                                 bool on, juce::Colour accent);
    static void paintComboField (juce::Graphics& g, const SkinPalette& p, float width, float height, bool over,
                                 bool heard, bool enabled);

    juce::Typeface::Ptr body;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};
}
