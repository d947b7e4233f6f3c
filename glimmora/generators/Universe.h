#pragma once

#include "glimmora/generators/GrowCommon.h"

#include <cstdint>
#include <vector>

namespace oska::glimmora::grow
{
// ESTALLIDO: a universe that starts as a trembling point, bursts into 36000 sparks, settles
// into 6 to 12 turning spiral cores joined by bridges and ringed by free sparks, and at the
// end of its life twists and folds back into the centre. Each spark is drawn as a streak
// from where it was last drawn.
class Universe
{
public:
    static constexpr int kSparks = 36000;

    struct Core
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float size = 0.0f;     // 0.17..0.42
        float spin = 0.0f;     // signed turning rate
        float tiltA = 0.0f, tiltB = 0.0f;
        float winding = 0.0f;  // of the spiral, 2.2..4.6
        int arms = 2;          // 2..4
        float glow = 0.0f;     // lit by a snare, decays
    };

    // One spark; its class is in core (>= 0 a member of that core, -1 a bridge, -2 free).
    // For a bridge, reach holds the first core's index and other the second's; for a free
    // spark, reach is its far radius.
    struct Spark
    {
        float dx = 0.0f, dy = 0.0f, dz = 0.0f; // unit direction from the centre
        float radius = 0.0f;                  // of the burst
        int core = -2;
        int other = 0;
        float reach = 0.0f;
        float angle = 0.0f;
        float height = 0.0f;
        float along = 0.0f;
        float bright = 0.0f;
    };

    // A new life: cores and sparks from the seed, trails cleared, the camera back at its start.
    // The spin phase and the frame counter run on.
    void reset (std::uint32_t newSeed);

    // One frame: spin, flashes and glows, every counted spark's position, the camera.
    void step (const Knobs& knobs, const Clock& clock, float dt) noexcept;

    // The counted sparks as streaks from their last screen positions, which it then keeps.
    void draw (const Lines& lines, const Knobs& knobs);

    // Sparks moved and drawn at a density: 7000 to all 36000.
    static int countAt (float density) noexcept;

    std::vector<Spark> sparks;
    std::vector<Core> cores;       // largest first
    std::vector<float> points;     // 3 a spark: its position this frame
    std::vector<float> lastScreen; // 2 a spark: where it was last drawn
    std::vector<char> drawn;       // whether lastScreen holds a position
    float age = 0.0f;
    float spin = 0.0f;
    float flash = 0.0f;
    float hats = 0.0f;
    float yaw = 0.0f;
    float zoom = 0.9f;
    std::uint32_t seed = 1;
    int frame = 0;

private:
    // Per core, the sines and cosines of its two tilts, made at reset.
    struct Tilt
    {
        float cosA, sinA, cosB, sinB;
    };
    std::vector<Tilt> tilts;

    // Per spark, what its frames only add time to, made at reset: the spiral's fixed phase and
    // its rate (two floats), and the sine and cosine of the three wobble waves' fixed phases
    // (six floats).
    std::vector<float> spiral;
    std::vector<float> wobbleWaves;
};
} // namespace oska::glimmora::grow
