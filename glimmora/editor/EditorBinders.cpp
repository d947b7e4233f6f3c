// The four binders that tie a control to its catalogue row, and the module tints.

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/editor/ModuleTints.h"

using oska::glimmora::getParamSpec;

namespace
{
// The VAIVÉN and PAD rows with TEMPO: the sound's blend never shows on their controls.
bool outOfHeardLists (int row)
{
    return row >= oska::glimmora::rows::vaivenOn && row <= oska::glimmora::rows::vaivenPadY;
}

using Apvts = juce::AudioProcessorValueTreeState;

// A row whose id the parameter state does not know leaves its control unconnected.
template <typename Attachment, typename Control>
void attach (std::vector<std::unique_ptr<Attachment>>& list, Apvts& state, const juce::String& id, Control& control)
{
    list.push_back (state.getParameter (id) != nullptr ? std::make_unique<Attachment> (state, id, control) : nullptr);
}
}

void OskaGlimmoraEditor::toggle (SwitchKey& key, int row, const juce::String& tooltip, oska::glimmora::KeyStyle style)
{
    key.setClickingTogglesState (true);
    setStyle (key, style);
    key.setTooltip (tooltip);
    const auto& spec = getParamSpec (row);
    if (key.getButtonText().isEmpty())
        key.setButtonText (spec.name);
    if (! key.getProperties().contains ("midiTarget"))
        key.getProperties().set ("midiTarget", row);

    attach (buttonAttachments, processor.getParameterState(), spec.id, key);
    content.addAndMakeVisible (key);
    if (! outOfHeardLists (row))
        heardButtons.emplace_back (&key, row);
    bound.emplace_back (&key, row);
}

void OskaGlimmoraEditor::choice (juce::ComboBox& box, int row, const juce::String& tooltip)
{
    const auto& spec = getParamSpec (row);
    for (int i = 0; i < spec.choices.size(); ++i)
        box.addItem (spec.choices[i], i + 1);
    box.setTooltip (tooltip);
    box.getProperties().set ("midiTarget", row);

    attach (comboAttachments, processor.getParameterState(), spec.id, box);
    content.addAndMakeVisible (box);
    if (! outOfHeardLists (row))
        heardCombos.emplace_back (&box, row);
    bound.emplace_back (&box, row);
}

void OskaGlimmoraEditor::bindSlider (Knob& slider, juce::Slider::SliderStyle style, int row, const juce::String& tooltip)
{
    slider.setSliderStyle (style);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The value bubble is a small window of its own, so it is never clipped by the page.
    slider.setPopupDisplayEnabled (true, true, nullptr, 2000);
    slider.setTooltip (tooltip);
    slider.getProperties().set ("midiTarget", row);

    const auto& spec = getParamSpec (row);
    attach (sliderAttachments, processor.getParameterState(), spec.id, slider);
    slider.setDoubleClickReturnValue (true, spec.def, juce::ModifierKeys::altModifier);
    content.addAndMakeVisible (slider);
    bound.emplace_back (&slider, row);
}

void OskaGlimmoraEditor::knob (Knob& k, int row, const juce::String& label, const juce::String& tooltip,
                               oska::glimmora::KnobSide side)
{
    setSide (k, side);
    bindSlider (k, juce::Slider::RotaryHorizontalVerticalDrag, row, tooltip);
    if (! outOfHeardLists (row))
        heardSliders.emplace_back (&k, row);
    if (label.isNotEmpty())
        knobLabels.emplace_back (&k, label);
}

void OskaGlimmoraEditor::line (Knob& fader, int row, const juce::String& tooltip)
{
    bindSlider (fader, juce::Slider::LinearHorizontal, row, tooltip);
    // Every fader is listed, whatever its row.
    heardSliders.emplace_back (&fader, row);
}

void OskaGlimmoraEditor::plainKey (juce::TextButton& key, oska::glimmora::KeyStyle style, bool flips,
                                   const juce::String& tooltip)
{
    setStyle (key, style);
    key.setClickingTogglesState (flips);
    key.setTooltip (tooltip);
    content.addAndMakeVisible (key);
}

void OskaGlimmoraEditor::applyTints()
{
    // Set once: a change of skin leaves the module colours as they are.
    for (auto& [slider, row] : heardSliders)
        oska::glimmora::setTint (*slider, juce::Colour (oska::glimmora::kModuleTints[(size_t) moduleOf (row)]));
    for (auto& [key, row] : heardButtons)
        oska::glimmora::setTint (*key, juce::Colour (oska::glimmora::kModuleTints[(size_t) moduleOf (row)]));
    const juce::Colour generatorAccent (oska::glimmora::kModuleTints[11]);
    for (auto* key : { &yoursKey, &generatorKey, &bothKey })
        oska::glimmora::setTint (*key, generatorAccent);
}
