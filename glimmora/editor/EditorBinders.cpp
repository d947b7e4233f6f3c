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

    auto& state = processor.getParameterState();
    buttonAttachments.push_back (state.getParameter (spec.id) != nullptr
                                     ? std::make_unique<Apvts::ButtonAttachment> (state, spec.id, key)
                                     : nullptr);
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

    auto& state = processor.getParameterState();
    comboAttachments.push_back (state.getParameter (spec.id) != nullptr
                                    ? std::make_unique<Apvts::ComboBoxAttachment> (state, spec.id, box)
                                    : nullptr);
    content.addAndMakeVisible (box);
    if (! outOfHeardLists (row))
        heardCombos.emplace_back (&box, row);
    bound.emplace_back (&box, row);
}

void OskaGlimmoraEditor::knob (Knob& k, int row, const juce::String& label, const juce::String& tooltip,
                               oska::glimmora::KnobSide side)
{
    k.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    k.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The value bubble is a small window of its own, so it is never clipped by the page.
    k.setPopupDisplayEnabled (true, true, nullptr, 2000);
    k.setTooltip (tooltip);
    setSide (k, side);
    k.getProperties().set ("midiTarget", row);

    const auto& spec = getParamSpec (row);
    auto& state = processor.getParameterState();
    sliderAttachments.push_back (state.getParameter (spec.id) != nullptr
                                     ? std::make_unique<Apvts::SliderAttachment> (state, spec.id, k)
                                     : nullptr);
    k.setDoubleClickReturnValue (true, spec.def, juce::ModifierKeys::altModifier);
    content.addAndMakeVisible (k);
    if (! outOfHeardLists (row))
        heardSliders.emplace_back (&k, row);
    if (label.isNotEmpty())
        knobLabels.emplace_back (&k, label);
    bound.emplace_back (&k, row);
}

void OskaGlimmoraEditor::line (Knob& fader, int row, const juce::String& tooltip)
{
    fader.setSliderStyle (juce::Slider::LinearHorizontal);
    fader.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    fader.setPopupDisplayEnabled (true, true, nullptr, 2000);
    fader.setTooltip (tooltip);
    fader.getProperties().set ("midiTarget", row);

    const auto& spec = getParamSpec (row);
    auto& state = processor.getParameterState();
    sliderAttachments.push_back (state.getParameter (spec.id) != nullptr
                                     ? std::make_unique<Apvts::SliderAttachment> (state, spec.id, fader)
                                     : nullptr);
    fader.setDoubleClickReturnValue (true, spec.def, juce::ModifierKeys::altModifier);
    content.addAndMakeVisible (fader);
    // Every fader is listed, whatever its row.
    heardSliders.emplace_back (&fader, row);
    bound.emplace_back (&fader, row);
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
