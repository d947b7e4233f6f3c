#pragma once

#include <array>
#include <atomic>

namespace oska::glimmora
{
// The generator of each shore place A..H (0..7), published by the message thread
// when the shores change and read by the render threads. Entry 0 (shore A, the
// live knobs) is never written or read. An empty place, and one that holds no
// GENERATOR value, publishes -1, which the crossing reads as the live generator,
// so a crossing is never reported into a shore that has no generator of its own.
// Every entry starts at -1: at construction all shores are empty.
class ShoreGenerators
{
public:
    static constexpr int kPlaces = 8;

    ShoreGenerators() noexcept;

    // Message thread. present: whether the place holds a shore; generatorValue: its
    // GENERATOR value in row units (NaN when it holds none). Places outside 1..7 are
    // ignored. Sequentially consistent store.
    void publish (int place, bool present, float generatorValue) noexcept;

    // Any thread: the published generator of a place, -1 for none or a place outside 0..7.
    int get (int place) const noexcept;

    // The value a shore's GENERATOR value publishes: -1 when absent or NaN, else the
    // value truncated to an int within 0..21.
    static int generatorOf (bool present, float generatorValue) noexcept;

private:
    std::array<std::atomic<int>, kPlaces> generators;
};

// What the crossing reads, each value as the processor holds it.
struct CrossingInputs
{
    float vaiven = 0.0f;         // raw VAIVÉN (row 126)
    float route = 0.0f;          // raw ROUTE (row 128), choice 0..6 = 2..8 shores
    float pad = 0.0f;            // raw PAD (row 134)
    float generator = 0.0f;      // raw GENERATOR (row 175): the live generator
    float routePosition = 0.0f;  // the route position the last block applied
    float padX = 0.0f;           // the pad point the last block applied
    float padY = 0.0f;
    std::array<int, ShoreGenerators::kPlaces> shoreGenerators { -1, -1, -1, -1, -1, -1, -1, -1 };
};

// Reads the eight published generators into the inputs (entry 0 left at -1).
void loadShoreGenerators (const ShoreGenerators& published, CrossingInputs& inputs) noexcept;

// Whether VAIVÉN is crossing two different generators now. On the route the three
// outputs are written whenever VAIVÉN is on (first = the generator of the shore
// before the position, second = the one after, mix = the share of the second),
// and the result says whether the two differ. On the pad, the leading corner and
// the heaviest corner with another generator; the outputs are written only when
// such a corner has weight, and mix never exceeds 0.5. VAIVÉN off: false, outputs
// untouched.
bool generatorCrossing (const CrossingInputs& in, int& first, int& second, float& mix) noexcept;
}
