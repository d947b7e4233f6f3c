/*
 * Finds which two generators a blend lies between, and in what proportion. ShoreGenerators holds
 * one atomic entry per place, loadShoreGenerators copies entries 1 to 7 into a plain struct, and
 * generatorCrossing works on that copy alone, so every lookup within one call sees the same
 * generators. The pad setting chooses between its two methods: neighbours along a line, or the
 * four weighted corners of a square.
 */
#include "glimmora/engine/GeneratorCrossing.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora
{
namespace
{
constexpr int kLastGenerator = 21;

// Truncation that stays defined for NaN and values beyond int's range.
int truncated (float v, int fallback) noexcept
{
    if (! std::isfinite (v))
        return fallback;

    // The bounds lie well inside int's range, which keeps the cast defined; anything between -1
    // and 0 truncates to 0.
    return (int) std::clamp (v, -1.0e9f, 1.0e9f);
}
}

ShoreGenerators::ShoreGenerators() noexcept
{
    for (auto& g : generators)
        g.store (-1);
}

int ShoreGenerators::generatorOf (bool present, float generatorValue) noexcept
{
    // NaN has to be caught here, since truncated would turn it into generator 0 instead of none.
    if (! present || std::isnan (generatorValue))
        return -1;

    return std::clamp (truncated (generatorValue, 0), 0, kLastGenerator);
}

void ShoreGenerators::publish (int place, bool present, float generatorValue) noexcept
{
    if (place < 1 || place >= kPlaces)
        return;

    generators[(size_t) place].store (generatorOf (present, generatorValue));
}

int ShoreGenerators::get (int place) const noexcept
{
    if (place < 0 || place >= kPlaces)
        return -1;

    return generators[(size_t) place].load();
}

void loadShoreGenerators (const ShoreGenerators& published, CrossingInputs& inputs) noexcept
{
    inputs.shoreGenerators[0] = -1;

    for (int k = 1; k < ShoreGenerators::kPlaces; ++k)
        inputs.shoreGenerators[(size_t) k] = published.get (k);
}

bool generatorCrossing (const CrossingInputs& in, int& first, int& second, float& mix) noexcept
{
    // Written as a negation so that a NaN counts as off.
    if (! (in.vaiven >= 0.5f))
        return false;

    const int live = truncated (in.generator, 0);

    // Shore A stands for the knobs; a shore without a generator of its own shows the
    // knobs' generator too, since the blend takes the knob wherever a shore is empty.
    auto gen = [&] (int k)
    {
        if (k <= 0)
            return live;

        const int g = in.shoreGenerators[(size_t) k];
        return g < 0 ? live : g;
    };

    if (! (in.pad >= 0.5f))
    {
        const int route = truncated (in.route, -1);
        const int n = (route < 0 ? 0 : std::min (route, 6)) + 2;
        const float p = std::isfinite (in.routePosition) ? std::clamp (in.routePosition, 0.0f, 1.0f) : 0.0f;
        const float f = p * (float) (n - 1);
        // Route 1 has n = 3 shores: p = 0.75 gives f = 1.5, so shores 1 and 2 at a mix of 0.5. At
        // p = 1 the clamp holds i at n - 2, so i + 1 stays on the route and the mix becomes 1.
        const int i = std::clamp ((int) std::floor (f), 0, n - 2);

        first = gen (i);
        second = gen (i + 1);
        mix = std::clamp (f - (float) i, 0.0f, 1.0f);
        return first != second;
    }

    const float x = in.padX, y = in.padY;
    // Bilinear weights of shores 0 to 3: x picks between the shores of a pair, y between the
    // pairs.
    const float weights[4] = { (1.0f - x) * (1.0f - y), x * (1.0f - y), (1.0f - x) * y, x * y };

    int leading = 0;
    for (int k = 1; k < 4; ++k)
        if (weights[k] > weights[leading])
            leading = k;

    int partner = -1;
    // Corners that share the leading generator are passed over. At x = y = 0.4 the weights are
    // 0.36, 0.24, 0.24 and 0.16; if shores 0 and 1 share a generator, shore 2 becomes the partner
    // and the mix is 0.24 / 0.6 = 0.4.
    for (int k = 0; k < 4; ++k)
        if (k != leading && gen (k) != gen (leading) && (partner < 0 || weights[k] > weights[partner]))
            partner = k;

    if (partner < 0 || ! (weights[partner] > 0.0f))
        return false;

    first = gen (leading);
    second = gen (partner);
    mix = weights[partner] / (weights[leading] + weights[partner]);
    return true;
}
}
