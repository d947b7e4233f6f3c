#pragma once

#include <cstdint>
#include <vector>

namespace oska::vaiven
{
// How one catalogue row travels between two shores.
enum class Carry : std::int32_t
{
    keep = 0,      // always the knob's value
    linear = 1,    // glides from one shore to the next
    midpoint = 2   // switches from one shore to the next halfway
};

// The VAIVÉN blender. Its carries are fixed when it is made and never change, so
// the audio thread reads them without a lock. (The hand-over of the stored shores to
// the audio thread is the processor's shore exchange.)
class Ferry
{
public:
    static constexpr int kMaxShores = 8;

    // One carry per catalogue row in row order: keep where the row never moves,
    // linear for real rows, midpoint for whole-number, switch and choice rows.
    Ferry();

    const std::vector<Carry>& getCarries() const noexcept { return carries; }
    int getRowCount() const noexcept { return rowCount; }

    // The carry rule for one row (the catalogue decides the kind).
    static Carry carryOf (int row);

    // Blends one value set, all values in the 0..1 host scale. base and out hold one
    // value per carry; shores points to count entries (index 0 = shore A), each a
    // value set or null (null stands for base); NaN in a shore means "the knob".
    // The route has min(count, 8) shores; the position (clamped to 0..1) walks along
    // it. With fewer than two shores there is nothing to blend between and out takes
    // base. Never allocates, locks or fails; any thread.
    static void blend (const std::vector<Carry>& carries, const float* base,
                       const float* const* shores, int count, float position, float* out) noexcept;

private:
    std::vector<Carry> carries;
    int rowCount = 0;
};
}
