/*
 * Works out, frame by frame, which generator the layer shows or which two it crosses. planLayer is
 * the centre: genModeOf settles the mode, layerGeneratorOf gives the base generator, and a
 * crossing may then replace it. asksCrossing comes before planLayer, because its answer tells the
 * caller whether to fill the crossAsked fields. Nothing here keeps state between calls except
 * SlotChooser.
 */
#include "glimmora/screen/GeneratorLayer.h"

#include "glimmora/catalogue/NameLists.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora
{
Drive driveOf (const Frame& frame) noexcept
{
    int count = 0;
    float sum = 0.0f, peak = 0.0f;
    for (int e = 0; e < 8; ++e)
    {
        if (! frame.earListening[e])
            continue;
        ++count;
        sum += frame.earLevel[e];
        peak = std::max (peak, frame.earHitLevel[e]);
    }
    Drive d;
    // Two listening ears at 0.4 and 0.6 average 0.5 and give 0.75. With no ear listening, the
    // count test avoids a division by zero.
    d.level = count > 0 ? std::min (1.0f, sum / (float) count * 1.5f) : 0.0f;
    d.hit = std::max (frame.flash, peak);
    d.swell = std::max (frame.melt, std::max (frame.bloom, frame.stretch));
    d.snare = frame.tear;
    d.hats = frame.paper;
    return d;
}

namespace screen
{
int wrapGenerator (std::int64_t g) noexcept
{
    // The remainder keeps the sign of g, so -1 stays -1 and is lifted to 21, while 22 gives 0.
    const auto m = g % kGenerators;
    return (int) (m < 0 ? m + kGenerators : m);
}

std::int64_t wholeOf (float heard) noexcept
{
    if (! std::isfinite (heard))
        return 0;
    return (std::int64_t) std::trunc (std::clamp (heard, -1.0e9f, 1.0e9f));
}

int genModeOf (float source, int poolSize, int frameGenerator) noexcept
{
    const auto s = std::clamp<std::int64_t> (wholeOf (source), 0, 2);
    if (s >= 1)
        return (int) s;
    if (poolSize <= 0)
        return 1;
    return frameGenerator >= 0 ? 1 : 0;
}

int layerGeneratorOf (const LayerInput& in) noexcept
{
    std::int64_t g = wholeOf (in.generator);
    if (in.frameGenerator >= 0)
        g = in.frameGenerator;
    else if (wholeOf (in.cycle) != 0)
    {
        if (wholeOf (in.grow) > 0)
            g += (std::int64_t) (std::uint32_t) in.growLife;
        else
            g += in.poolSize > 0 ? (std::int64_t) in.cuts : (std::int64_t) in.bar;
    }
    // Added whichever branch ran, so it shifts a frame generator too: 20 with nextGens 3 makes 23,
    // which wraps to 1.
    g += in.nextGens;
    return wrapGenerator (g);
}

bool asksCrossing (const LayerInput& in) noexcept
{
    return in.envCross[0] < 0 && wholeOf (in.cycle) == 0;
}

float envCrossMix (float clock) noexcept
{
    return 0.5f - 0.5f * std::cos (0.314f * clock);
}

LayerPlan planLayer (const LayerInput& in) noexcept
{
    LayerPlan plan;
    plan.mode = genModeOf (in.source, in.poolSize, in.frameGenerator);
    if (plan.mode == 0)
        return plan;
    plan.first = layerGeneratorOf (in);

    bool cross = false;
    int a = 0, b = 0;
    float k = 0.0f;
    if (in.envCross[0] >= 0)
    {
        cross = true;
        a = in.envCross[0];
        b = in.envCross[1];
        k = envCrossMix (in.clock);
    }
    else if (asksCrossing (in) && in.crossAsked && in.crossA != in.crossB)
    {
        cross = true;
        a = in.crossA;
        b = in.crossB;
        k = in.crossK;
    }
    if (! cross)
        return plan;

    // A mix that is not a number holds the first generator.
    if (! std::isfinite (k))
        k = 0.0f;
    // Wrapped before they are compared, because 0 and 22 differ as numbers but name the same
    // generator.
    a = wrapGenerator (a);
    b = wrapGenerator (b);
    // One generator named twice crosses nothing: the layer keeps its own generator.
    if (a == b)
        return plan;
    // Close to either end a single generator is planned and second stays -1, so no pair is drawn
    // for a mix that would hardly show.
    if (k <= 0.002f)
        plan.first = a;
    else if (k >= 0.998f)
        plan.first = b;
    else
    {
        plan.first = a;
        plan.second = b;
        plan.k = k;
        plan.crossing = true;
    }
    return plan;
}

std::array<int, 2> parseCross (const juce::String& text)
{
    std::array<int, 2> found { -1, -1 };
    if (text.isEmpty())
        return found;
    const int comma = text.indexOfChar (',');
    if (comma < 0 || text.indexOfChar (comma + 1, ',') >= 0)
        return found;

    const auto first = text.substring (0, comma).trim();
    const auto second = text.substring (comma + 1).trim();
    const auto names = getGeneratorNames();
    const auto accentE = juce::String (juce::CharPointer_UTF8 ("\xc3\x89"));
    const auto accentI = juce::String (juce::CharPointer_UTF8 ("\xc3\x8d"));
    for (int g = 0; g < names.size() && g < kGenerators; ++g)
    {
        // The accented letters are removed, not replaced by plain ones, so the text has to leave
        // them out to match.
        const auto name = names[g].replace (accentE, {}).replace (accentI, {});
        if (name.equalsIgnoreCase (first))
            found[0] = g;
        if (name.equalsIgnoreCase (second))
            found[1] = g;
    }
    // planLayer tests only the first entry, so a pair with one name unmatched must not get out.
    if (found[0] < 0 || found[1] < 0)
        return { -1, -1 };
    return found;
}

int SlotChooser::slotFor (int x, bool* taken) noexcept
{
    int chosen = -1;
    for (int i = 0; i < 3; ++i)
        if (generators[(size_t) i] == x)
            chosen = i;
    if (taken != nullptr)
        *taken = chosen < 0;
    if (chosen < 0)
    {
        // Slots not yet used have stamp 0 and are filled first, in order. After 5, 7, 9, 5 the
        // next new generator takes the slot of 7. The slot handed out last has the newest stamp,
        // so the second generator of a crossing does not push out the first.
        chosen = 0;
        for (int i = 1; i < 3; ++i)
            if (stamps[(size_t) i] < stamps[(size_t) chosen])
                chosen = i;
        generators[(size_t) chosen] = x;
    }
    ++clock;
    stamps[(size_t) chosen] = clock;
    return chosen;
}
}
}
