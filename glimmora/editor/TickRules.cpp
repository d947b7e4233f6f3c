/*
 * Turns a frame and raw row values into what the editor shows on each tick, as plain functions
 * that hold no state. Whatever lasts between ticks, such as the meter's level and peak or a
 * light's brightness, belongs to the caller and is passed in by reference or as the value shown
 * now. A level goes from the frame through meterInput and stepMeter, and lightInputs takes the
 * resulting meter level as its first light before stepLight eases each light. The cut and bar
 * counts passed as last must still be the old ones when lightInputs runs, or a new cut or bar goes
 * unseen.
 */
#include "glimmora/editor/TickRules.h"

#include "glimmora/catalogue/EfxTips.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora
{
namespace
{
// NaN fails the comparison, so a broken value reads as off.
bool on (float value) noexcept
{
    return value > 0.5f;
}

// A row's value truncated to a whole number, or fallback when it is none.
int whole (float value, int fallback) noexcept
{
    // Casting a float beyond int's range is undefined, so the size is checked first; 1.0e9 lies
    // well inside 32 bits.
    return std::isfinite (value) && std::abs (value) < 1.0e9f ? (int) value : fallback;
}
}

float reading (float value, float lo, float hi) noexcept
{
    // The finite test comes first because std::clamp hands NaN back unchanged.
    return std::isfinite (value) ? std::clamp (value, lo, hi) : 0.0f;
}

float earsLevel (const Frame& frame) noexcept
{
    float level = 0.0f;
    for (int ear = 0; ear < 8; ++ear)
        if (frame.earListening[ear])
            level = std::max (level, reading (frame.earHitLevel[ear], 0.0f, 1.0f));
    return level;
}

float meterInput (const Frame& frame, float react) noexcept
{
    float largest = earsLevel (frame);
    for (const float envelope : { frame.flash, frame.stretch, frame.tear, frame.melt, frame.bloom, frame.paper,
                                  frame.punch, frame.shake, frame.invert, frame.ink, frame.strobe })
        largest = std::max (largest, reading (envelope, 0.0f, 1.0f));
    // REACT reaches 2, so the product runs 0 .. 2: an envelope of 0.6 at REACT 1.5 gives 0.9.
    return reading (react, 0.0f, 2.0f) * largest;
}

void stepMeter (float input, juce::uint32 now, float& level, float& peak, juce::uint32& peakTime) noexcept
{
    const float v = reading (input, 0.0f, 2.0f);
    // With no input a level of 1.0 goes to 0.86, then to about 0.74. An input between the fallen
    // and the old level doesn't lift it: 0.9 after 1.0 still gives 0.86.
    level = v > level ? v : reading (level, 0.0f, 2.0f) * kMeterFall;
    // The unsigned difference stays right when the counter wraps. An equal input restarts the hold
    // too, and a peak that is not finite is replaced at once, as no comparison with NaN would ever
    // pass.
    if (v >= peak || ! std::isfinite (peak) || now - peakTime >= kPeakHoldMs)
    {
        peak = v;
        peakTime = now;
    }
}

std::array<float, kLights> lightInputs (const Frame& frame, float meterLevel, const LightRows& rows,
                                        int lastCuts, int lastBar, int poolSize) noexcept
{
    const float react = reading (rows.react, 0.0f, 2.0f);
    const float ears = earsLevel (frame);
    const auto level = [] (float envelope) { return reading (envelope, 0.0f, 1.0f); };

    float efx = 0.0f;
    if (on (rows.efx))
        for (size_t k = 0; k < 4; ++k)
        {
            // FOLLOW counts ears from 1, so f is checked for 1 .. 8 before f - 1 indexes the
            // arrays; 0 or a broken value follows no ear.
            const int f = whole (rows.efxFollow[k], 0);
            if (on (rows.efxType[k]) && f >= 1 && f <= 8 && frame.earListening[f - 1])
                efx = std::max (efx, level (frame.earHitLevel[f - 1]));
        }

    // The order is the module numbering, so an entry can't move without moving its light. Entries
    // times REACT may reach 2 here, and stepLight holds them to 1. The cut and bar entries are
    // pulses: 1 on the tick where the count differs, and the fall in stepLight makes the fade.
    return {
        meterLevel,
        frame.cuts != lastCuts ? 1.0f : 0.0f,
        on (rows.distort) ? react * std::max ({ level (frame.stretch), level (frame.tear), level (frame.melt) }) : 0.0f,
        on (rows.beam) ? 0.7f * ears : 0.0f,
        on (rows.afterglow) ? react * level (frame.flash) : 0.0f,
        on (rows.paper) ? react * level (frame.paper) : 0.0f,
        react * level (frame.bloom),
        ears,
        frame.bar != lastBar && on (rows.listen) ? 1.0f : 0.0f,
        0.0f,
        0.0f,
        on (rows.source) || poolSize <= 0 ? ears : 0.0f,
        efx
    };
}

bool stepLight (float& light, float input) noexcept
{
    const float old = reading (light, 0.0f, 1.0f);
    light = std::max (old * kLightFall, reading (input, 0.0f, 1.0f));
    // Compared with the old light as held to its range. The light keeps falling even when this is
    // false: 0.05 without input becomes 0.041, a step of 0.009 that asks for no repaint.
    return std::abs (light - old) > kLightRepaint;
}

std::array<juce::Rectangle<int>, 4> lightBands (juce::Rectangle<int> a) noexcept
{
    // Each band starts 6 pixels outside the area. The top one reaches 34 pixels into it to cover
    // the title, the other three 4 pixels.
    return { juce::Rectangle<int> (a.getX() - 6, a.getY() - 6, a.getWidth() + 12, 40),
             juce::Rectangle<int> (a.getX() - 6, a.getY() - 6, 10, a.getHeight() + 12),
             juce::Rectangle<int> (a.getRight() - 4, a.getY() - 6, 10, a.getHeight() + 12),
             juce::Rectangle<int> (a.getX() - 6, a.getBottom() - 4, a.getWidth() + 12, 10) };
}

MarkChange<double> sliderMark (std::optional<double> shown, bool fresh, double heard, double own) noexcept
{
    std::optional<double> mark;
    // The difference is taken before the clamp, so only the mark itself is held to 0 .. 1.
    if (fresh && std::isfinite (heard) && std::isfinite (own) && std::abs (heard - own) > kMarkShows)
        mark = std::clamp (heard, 0.0, 1.0);

    if (shown.has_value() != mark.has_value())
        return { true, mark };
    // Measured from the mark on show, not from the last heard value, so a slow drift adds up until
    // it passes 0.0015. Written as a negated <= so that a shown NaN counts as moved and is
    // replaced.
    if (mark.has_value() && ! (std::abs (*shown - *mark) <= kMarkMoves))
        return { true, mark };
    return {};
}

MarkChange<bool> keyMark (std::optional<bool> shown, bool fresh, float heard, float raw) noexcept
{
    std::optional<bool> mark;
    if (fresh && std::isfinite (heard) && (heard >= 0.5f) != (raw >= 0.5f))
        mark = heard >= 0.5f;

    if (shown.has_value() != mark.has_value())
        return { true, mark };
    return {};
}

ChoiceShown choiceShown (bool fresh, float heard, float raw) noexcept
{
    // Halves to even, as the framework's choice parameters round.
    const auto nearest = [] (float value, int fallback) { return whole (std::nearbyint (value), fallback); };
    const int own = nearest (raw, 0);
    // A heard value that is not finite falls back to the own choice, so it never counts as a
    // different one. With halves to even, 2.5 gives 2 and 3.5 gives 4.
    const int h = nearest (heard, own);
    const bool shown = fresh && h != own;
    return { shown, shown ? h : own };
}

int heardChoiceId (float heard) noexcept
{
    // Item ids start at 1 because 0 means no selection; the fallback of -1 lands on that 0.
    return whole (heard, -1) + 1;
}

juce::String efxTypeTip (int slot, float type)
{
    return "EFX " + juce::String (slot + 1) + ": " + getEfxTip (std::clamp (whole (type, 0), 0, 21));
}

juce::String helpTextUnder (const juce::Component* under, const juce::Component& editor,
                            const juce::Component* helpColumn)
{
    if (under == nullptr || under == &editor || ! editor.isParentOf (under))
        return {};
    if (helpColumn != nullptr && (under == helpColumn || helpColumn->isParentOf (under)))
        return {};

    for (auto* c = under; c != nullptr && c != &editor; c = c->getParentComponent())
    {
        // Asked before the tooltip of the same component. An empty property ends the walk here,
        // which lets a component silence the help of its parents.
        if (const auto* help = c->getProperties().getVarPointer ("help"))
            return help->toString();
        // getTooltip is not a const method, hence the cast. An empty tooltip lets the walk go on
        // to the parent.
        if (const auto* client = dynamic_cast<const juce::TooltipClient*> (c))
            if (auto tip = const_cast<juce::TooltipClient*> (client)->getTooltip(); tip.isNotEmpty())
                return tip;
    }
    return {};
}
}
