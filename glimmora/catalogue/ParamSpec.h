#pragma once

#include <juce_core/juce_core.h>
#include <juce_audio_basics/juce_audio_basics.h>

namespace oska::glimmora
{
// The number of catalogue rows; every value set has exactly this many floats.
constexpr int kParamCount = 317;

// One row of the parameter catalogue.
struct ParamSpec
{
    juce::String id;            // camelCase key used in every file
    juce::String name;          // upper-case display name
    juce::String unit;          // "", "x", "BPM" or "%"
    int kind = 0;               // 0 real, 1 whole number, 2 switch, 3 choice
    float min = 0.0f;
    float max = 1.0f;
    float def = 0.0f;
    float centre = 0.0f;        // skew centre, 0 for none
    bool symmetricSkew = false;
    juce::StringArray choices;  // choice texts, empty unless kind 3
};

enum ParamKind { kindReal = 0, kindWhole = 1, kindSwitch = 2, kindChoice = 3 };

// The row's description; the row is clamped to 0..316. The table is built on first use.
const ParamSpec& getParamSpec (int row);

// The host range of a row (start min, end max, interval 0, skew from the centre).
juce::NormalisableRange<float> getRange (int row);

// Makes one real row; the unit is an 8-bit text read as Latin-1.
ParamSpec real (const juce::String& id, const juce::String& name, float min, float max, float def,
                const char* unit, float centre);
}
