/*
 * Sets each look of a key, knob or combo box through its typed function, then reads it both
 * through the matching getter and straight from the component's properties. Checking the raw
 * property pins down the stored names and values, which other readers use without these functions.
 * Reading controls that were never set pins down the defaults.
 */
#include "glimmora/look/ControlLook.h"

#include <gtest/gtest.h>

using namespace oska::glimmora;

// The look is set through typed functions, but the controls keep it in the component
// properties that the widgets and MIDI learn share: names and values stay the protocol's.
TEST (ControlLook, EveryStyleIsWrittenByItsNameAndReadBack)
{
    const std::pair<KeyStyle, const char*> styles[] = {
        { KeyStyle::tab, "tab" },     { KeyStyle::page, "page" },   { KeyStyle::preset, "preset" },
        { KeyStyle::icon, "icon" },   { KeyStyle::light, "light" }, { KeyStyle::roll, "roll" },
        { KeyStyle::player, "player" }, { KeyStyle::pill, "pill" },
    };
    for (const auto& [style, name] : styles)
    {
        // A new key for each style, so nothing is left over from the one before.
        juce::TextButton key;
        setStyle (key, style);
        EXPECT_EQ (key.getProperties()["style"].toString(), name);
        EXPECT_EQ (styleOf (key), style) << name;
        EXPECT_EQ (keyStyleNamed (name), style) << name;
    }

    // Names match exactly: a capital letter or a trailing space is enough to be refused.
    for (const char* notAStyle : { "", "bogus", "Tab", "pill " })
        EXPECT_FALSE (keyStyleNamed (notAStyle).has_value()) << "'" << notAStyle << "'";
}

TEST (ControlLook, UnsetLooksTakeThePartsDefaults)
{
    juce::TextButton key;
    juce::Slider knob;
    juce::ComboBox box;

    EXPECT_EQ (styleOf (key), KeyStyle::pill);
    EXPECT_FALSE (tintOf (key).has_value());
    EXPECT_FALSE (heardOf (key).has_value());
    EXPECT_FALSE (heardOf (knob).has_value());
    // A box gives a plain bool, so unset and not heard are the same for it. A key or a knob gives
    // an optional and keeps the two apart.
    EXPECT_FALSE (heardOf (box));
    EXPECT_EQ (sideOf (knob), KnobSide::text);
    EXPECT_FALSE (isBipolar (knob));
    EXPECT_TRUE (showsValueInDial (knob));
}

TEST (ControlLook, EachMarkIsSetReadBackAndCleared)
{
    juce::TextButton key;
    juce::Slider knob;
    juce::ComboBox box;

    setTint (knob, juce::Colour (0xFFE0603Cu));
    // Kept as 64 bits, since an opaque colour does not fit a signed 32-bit int: 0xFFE0603C is
    // 4292894780, but would read as -2072516 there.
    EXPECT_EQ ((juce::int64) knob.getProperties()["tint"], (juce::int64) 0xFFE0603Cu);
    EXPECT_EQ (tintOf (knob), juce::Colour (0xFFE0603Cu));

    setHeard (knob, 0.25);
    // 0.25 is exact in binary, so plain equality holds.
    EXPECT_EQ (heardOf (knob), 0.25);
    setHeard (key, false);
    // For a key, false is a mark in its own right and not the lack of one.
    EXPECT_EQ (heardOf (key), false);
    setHeard (box, true);
    EXPECT_TRUE (heardOf (box));
    for (juce::Component* control : { (juce::Component*) &knob, (juce::Component*) &key, (juce::Component*) &box })
    {
        clearHeard (*control);
        // Clearing removes the property altogether instead of storing false or 0.
        EXPECT_FALSE (control->getProperties().contains ("heard"));
    }
    EXPECT_FALSE (heardOf (knob).has_value());
    EXPECT_FALSE (heardOf (key).has_value());
    EXPECT_FALSE (heardOf (box));

    setSide (knob, KnobSide::light);
    EXPECT_EQ (knob.getProperties()["side"].toString(), "light");
    EXPECT_EQ (sideOf (knob), KnobSide::light);
    setSide (knob, KnobSide::text);
    EXPECT_EQ (sideOf (knob), KnobSide::text);

    setBipolar (knob, true);
    EXPECT_TRUE (isBipolar (knob));
    setValueInDial (knob, false);
    EXPECT_FALSE (showsValueInDial (knob));
    // The false is written out, because an unset property means that the value is shown.
    EXPECT_EQ (knob.getProperties()["valueInDial"], juce::var (false));
}
