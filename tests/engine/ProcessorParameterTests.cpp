/*
 * Pins down the parameter list the processor offers a host: the catalogue rows in order, then four
 * pad axes, with their ids, names, defaults and JUCE parameter classes. The display texts are
 * checked twice, first through real parameters and then by calling valueText with small hand-made
 * specs, which reaches units and rounding edges directly. A row number doubles as the parameter's
 * index, so the tests can ask for a row by number.
 */
#include "ProcessorRig.h"

#include "glimmora/engine/ProcessorValueText.h"

#include <gtest/gtest.h>

using namespace oska::glimmora;

namespace
{
// A parameter without an id gives an empty string, so the comparison fails with a message instead
// of dereferencing null.
juce::String idOf (juce::AudioProcessorParameter* parameter)
{
    auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
    return withId != nullptr ? withId->paramID : juce::String();
}
}

TEST (ProcessorParameters, AreTheCatalogueRowsInOrderThenThePadAxes)
{
    auto processor = makeProcessor (false);
    const auto& parameters = processor->getParameters();
    // 317 catalogue rows plus 4 pad axes. A row added to the catalogue moves the axes, so this
    // number and the 317 below must change with it.
    ASSERT_EQ (parameters.size(), 321);

    for (int row = 0; row < kParamCount; ++row)
    {
        const auto& spec = getParamSpec (row);
        auto* parameter = parameters[row];
        ASSERT_EQ (idOf (parameter), spec.id) << "row " << row;
        EXPECT_EQ (parameter->getName (100), spec.name) << "row " << row;
        // The row lookup must give the very object in the host's list, not an equal one.
        EXPECT_EQ (processor->getRowParameter (row), parameter);

        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), spec.id);
        EXPECT_EQ (ranged->getVersionHint(), 1);
        // The raw value is in the row's own units, like spec.def, not in the 0..1 host scale.
        EXPECT_NEAR (processor->getRawValue (row), spec.def, 1e-5f) << "row " << row;

        // The kind decides the JUCE class; a kind other than real, whole or switch must be a
        // choice.
        switch (spec.kind)
        {
            case kindReal:   EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (parameter), nullptr); break;
            case kindWhole:  EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (parameter), nullptr); break;
            case kindSwitch: EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (parameter), nullptr); break;
            default:         EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (parameter), nullptr); break;
        }
    }

    const char* names[] = { "WXYZ X", "WXYZ Y", "WXYZ Z", "WXYZ W" };
    const char* ids[] = { "padX", "padY", "padZ", "padW" };
    const float defaults[] = { 0.5f, 0.5f, 0.0f, 0.0f };
    for (int axis = 0; axis < 4; ++axis)
    {
        // The axes follow straight after the last row, index 316, so axis 0 sits at 317 and axis 3
        // at 320.
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (parameters[317 + axis]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), ids[axis]);
        EXPECT_EQ (parameter->getName (100), names[axis]);
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_FLOAT_EQ (parameter->get(), defaults[axis]);
        EXPECT_FLOAT_EQ (parameter->range.start, 0.0f);
        EXPECT_FLOAT_EQ (parameter->range.end, 1.0f);
    }
}

TEST (ProcessorParameters, WholeSwitchAndChoiceRowsKeepTheirCatalogueShape)
{
    auto processor = makeProcessor (false);

    // LENGTH: whole 1..32, default 16.
    auto* length = dynamic_cast<juce::AudioParameterInt*> (processor->getRowParameter (2));
    ASSERT_NE (length, nullptr);
    EXPECT_EQ (length->getRange().getStart(), 1);
    EXPECT_EQ (length->getRange().getEnd(), 32);
    EXPECT_EQ (length->get(), 16);

    // CUT starts on, PAPER off.
    auto* cut = dynamic_cast<juce::AudioParameterBool*> (processor->getRowParameter (0));
    auto* paper = dynamic_cast<juce::AudioParameterBool*> (processor->getRowParameter (55));
    ASSERT_NE (cut, nullptr);
    ASSERT_NE (paper, nullptr);
    EXPECT_TRUE (cut->get());
    EXPECT_FALSE (paper->get());

    // GENERATOR: 22 choices, default ESTALLIDO (14).
    auto* generator = dynamic_cast<juce::AudioParameterChoice*> (processor->getRowParameter (175));
    ASSERT_NE (generator, nullptr);
    EXPECT_EQ (generator->choices.size(), 22);
    // The index counts from zero, so 14 is the fifteenth of the 22 choices.
    EXPECT_EQ (generator->getIndex(), 14);
}

TEST (ProcessorParameters, RealRowsShowTheirValueTexts)
{
    auto processor = makeProcessor (false);
    struct Case { int row; float value; const char* text; };
    const Case cases[] = {
        { 42, 0.25f, "25%" },       // STRETCH 0..1
        { 42, 0.125f, "12%" },      // a half goes to the even neighbour
        { 42, 0.135f, "14%" },
        { 173, 2.0f, "200%" },      // REACT 0..2
        { 142, -0.3f, "-30%" },     // LFO 1 DEPTH -1..1
        { 6, 1.0f, "x 1.00" },      // SPEED
        { 125, 1.5f, "x 1.50" },    // ZOOM
        { 133, 40.0f, "40.0 BPM" }, // TEMPO
        { 133, 120.0f, "120.0 BPM" },
    };
    for (const auto& c : cases)
    {
        auto* parameter = processor->getRowParameter (c.row);
        // getText takes a 0..1 value, hence the conversion from row units. The 3 is JUCE's maximum
        // text length, yet "120.0 BPM" is expected whole: the row's text does not shorten itself
        // to that limit.
        EXPECT_EQ (parameter->getText (parameter->convertTo0to1 (c.value), 3), c.text) << "row " << c.row;
    }
}

TEST (ProcessorParameters, ValueTextsOfEveryUnit)
{
    // Sets just the unit and the maximum, so the cases below differ in nothing but these two and
    // the value.
    auto specOf = [] (const char* unit, float max)
    {
        ParamSpec spec;
        spec.unit = unit;
        spec.max = max;
        return spec;
    };
    // For an empty unit the maximum picks the format: 2.0 with a maximum of 2 shows as "200%", but
    // 3.14159 with a maximum of 10 shows as "3.14". "Bpm" is not recognised and falls into the
    // same percent format.
    struct Case { const char* unit; float max; float value; const char* text; };
    // The format is chosen from the value before rounding. 9.999 s is still under 10 and keeps two
    // decimals, giving "10.00 s", while 10.0 gives "10.0 s"; 999.6 Hz likewise stays in Hz as
    // "1000 Hz". Halves go to the even neighbour, so 24.5 ms shows 24.
    const Case cases[] = {
        { "BPM", 240, 120.0f, "120.0 BPM" },
        { "ms", 100, 25.4f, "25 ms" },
        { "ms", 100, 24.5f, "24 ms" },
        { "s", 100, 2.5f, "2.50 s" },
        { "s", 100, 12.5f, "12.5 s" },
        { "s", 100, 9.999f, "10.00 s" },
        { "s", 100, 10.0f, "10.0 s" },
        { "Hz", 20000, 1500.0f, "1.50 kHz" },
        { "Hz", 20000, 12000.0f, "12.0 kHz" },
        { "Hz", 20000, 5.0f, "5.00 Hz" },
        { "Hz", 20000, 440.0f, "440 Hz" },
        { "Hz", 20000, 999.6f, "1000 Hz" },
        { "Hz", 20000, 1000.0f, "1.00 kHz" },
        { "x", 4, 1.5f, "x 1.50" },
        { "oct", 4, 1.0f, "+1.00 oct" },
        { "oct", 4, -0.5f, "-0.50 oct" },
        { "oct", 4, 0.0f, "0.00 oct" },
        { "st", 24, 12.0f, "+12 st" },
        { "dB", 24, 3.0f, "+3.0 dB" },
        { "", 1, 0.5f, "50%" },
        { "%", 1, -0.3f, "-30%" },
        { "", 2, 2.0f, "200%" },
        { "", 10, 3.14159f, "3.14" },
        { "Bpm", 2, 0.5f, "50%" },     // units compare case-sensitively
        { "", 1, -0.004f, "0%" },      // rounded to zero: no minus sign
        { "oct", 4, -0.001f, "0.00 oct" },
        { "dB", 24, -0.04f, "0.0 dB" },
        { "st", 24, -0.4f, "0 st" },
        { "oct", 4, -0.006f, "-0.01 oct" },
    };
    // The sign is settled after rounding: -0.001 oct becomes "0.00 oct" without a minus, while
    // -0.006 rounds to -0.01 and keeps it.
    for (const auto& c : cases)
        EXPECT_EQ (valueText (specOf (c.unit, c.max), c.value), c.text) << c.unit << " " << c.value;
}
