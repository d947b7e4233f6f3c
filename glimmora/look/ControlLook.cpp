/*
 * Keeps a control's look as named values in its own property set, so no separate table has to
 * follow a control's lifetime. Setters store one fixed type per kind of control. Switches, numbers
 * and colours are read back through a type check, while style and knob side are read as text and
 * compared with known words. Setting a value does not repaint the control.
 */
#include "glimmora/look/ControlLook.h"

#include <iterator>

namespace oska::glimmora
{
namespace
{
// The property names, made once: the look reads them on every paint.
struct PropertyIds
{
    juce::Identifier style { "style" }, tint { "tint" }, heard { "heard" }, side { "side" }, bipolar { "bipolar" },
        valueInDial { "valueInDial" };
};

const PropertyIds& ids()
{
    // Built on the first call, so it does not depend on the order in which static objects start
    // up.
    static const PropertyIds kIds;
    return kIds;
}

// In the order of KeyStyle.
constexpr const char* kStyleNames[] = { "tab", "page", "preset", "icon", "light", "roll", "player", "pill" };
// Compares counts only (pill is 7, so 8 names); two names in swapped order would still compile.
static_assert (std::size (kStyleNames) == (size_t) KeyStyle::pill + 1, "one name per key style");

const juce::var* find (const juce::Component& control, const juce::Identifier& id)
{
    // Null when unset. The pointer aims into the control's own set, so use it before that set
    // changes.
    return control.getProperties().getVarPointer (id);
}

// A property of the type its setter writes; none when unset or, asserted, of another type.
std::optional<juce::var> written (const juce::Component& control, const juce::Identifier& id,
                                  bool (juce::var::*isWrittenType)() const noexcept)
{
    const auto* value = find (control, id);
    if (value == nullptr)
        return std::nullopt;
    // The test is for the exact type: an int 1 stored where a bool belongs counts as unset, not as
    // true.
    const bool known = (value->*isWrittenType)();
    jassert (known);
    return known ? std::optional<juce::var> (*value) : std::nullopt;
}

bool switchOf (const juce::Component& control, const juce::Identifier& id, bool fallback)
{
    const auto value = written (control, id, &juce::var::isBool);
    return value.has_value() ? (bool) *value : fallback;
}
}

std::optional<KeyStyle> keyStyleNamed (const juce::String& text)
{
    // The index is the enum value, so "page" at 1 gives KeyStyle::page. Case matters: "Page" gives
    // none.
    for (size_t i = 0; i < std::size (kStyleNames); ++i)
        if (text == kStyleNames[i])
            return (KeyStyle) i;
    return std::nullopt;
}

void setStyle (juce::Component& key, KeyStyle style)
{
    key.getProperties().set (ids().style, kStyleNames[(size_t) style]);
}

KeyStyle styleOf (const juce::Component& key)
{
    const auto* value = find (key, ids().style);
    // Unset is normal and must return before the assertion, which is for unknown text only.
    if (value == nullptr)
        return KeyStyle::pill;
    const auto style = keyStyleNamed (value->toString());
    jassert (style.has_value());
    return style.value_or (KeyStyle::pill);
}

void setTint (juce::Component& control, juce::Colour tint)
{
    // Opaque black is 0xFF000000, or 4278190080, too big for an int. tintOf accepts int64 alone,
    // so the two must change together.
    control.getProperties().set (ids().tint, (juce::int64) tint.getARGB());
}

std::optional<juce::Colour> tintOf (const juce::Component& control)
{
    if (const auto value = written (control, ids().tint, &juce::var::isInt64))
        return juce::Colour ((juce::uint32) (juce::int64) *value);
    return std::nullopt;
}

void setHeard (juce::Slider& slider, double proportion)
{
    slider.getProperties().set (ids().heard, proportion);
}

void setHeard (juce::Button& key, bool on)
{
    key.getProperties().set (ids().heard, on);
}

void setHeard (juce::ComboBox& box, bool moved)
{
    box.getProperties().set (ids().heard, moved);
}

void clearHeard (juce::Component& control)
{
    control.getProperties().remove (ids().heard);
}

std::optional<double> heardOf (const juce::Slider& slider)
{
    if (const auto value = written (slider, ids().heard, &juce::var::isDouble))
        return (double) *value;
    return std::nullopt;
}

// Unset and false differ here: a key heard as off gives an optional holding false, so test for
// presence before reading the value.
std::optional<bool> heardOf (const juce::Button& key)
{
    if (const auto value = written (key, ids().heard, &juce::var::isBool))
        return (bool) *value;
    return std::nullopt;
}

bool heardOf (const juce::ComboBox& box)
{
    return switchOf (box, ids().heard, false);
}

void setSide (juce::Slider& knob, KnobSide side)
{
    knob.getProperties().set (ids().side, side == KnobSide::light ? "light" : "text");
}

KnobSide sideOf (const juce::Slider& knob)
{
    const auto* value = find (knob, ids().side);
    if (value == nullptr)
        return KnobSide::text;
    const auto text = value->toString();
    jassert (text == "light" || text == "text");
    return text == "light" ? KnobSide::light : KnobSide::text;
}

void setBipolar (juce::Slider& knob, bool bipolar)
{
    knob.getProperties().set (ids().bipolar, bipolar);
}

bool isBipolar (const juce::Slider& knob)
{
    return switchOf (knob, ids().bipolar, false);
}

void setValueInDial (juce::Slider& knob, bool shown)
{
    knob.getProperties().set (ids().valueInDial, shown);
}

bool showsValueInDial (const juce::Slider& knob)
{
    // The one switch that is on when unset.
    return switchOf (knob, ids().valueInDial, true);
}
}
