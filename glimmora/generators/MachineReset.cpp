/*
 * Rebuilds a machine from a seed: running state returns to its start values, a gear train is grown
 * by trial and rejection, the gears are placed in depth, and the board gets its wandering paths
 * and boxes. The choices are hashes of the seed, an index and a salt, so no generator state passes
 * between steps. Depth has to follow growth because it reads the finished parent links, while the
 * board depends on the seed alone.
 */
#include "glimmora/generators/Machine.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora::grow
{
namespace
{
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kPi = 3.14159265358979323846f;

// Tries at growing one more gear; most of them collide once the train is crowded.
constexpr int kAttempts = 3999;

// Room kept between two gears that do not mesh, beyond their pitch circles.
constexpr float kClearance = 16.64f;

// A path never has more points than its start and ten runs.
constexpr std::size_t kMostPathPoints = 11;

// Reusing a salt at the same index would tie two choices together, so a new choice needs a new
// salt.
float hashOf (std::uint32_t seed, std::uint32_t index, std::uint32_t salt) noexcept
{
    return hash01 (seed, index, kHashK1, salt);
}

// Boxes collide when they overlap on both axes with the gap counted in. If a ends at x 0.40 and b
// starts at 0.44, 0.45 > 0.44 still counts as overlap.
bool tracesCollide (const Machine::Trace& a, const Machine::Trace& b) noexcept
{
    constexpr float spare = 0.05f;
    return a.x + a.dx + spare > b.x && b.x + b.dx + spare > a.x
        && a.y + a.dy + spare > b.y && b.y + b.dy + spare > a.y;
}
} // namespace

void Machine::reset (std::uint32_t newSeed)
{
    seed = newSeed;
    age = 0.0f;
    driveAngle = 0.0f;
    kickTarget = 0.0f;
    kickAngle = 0.0f;
    hitGear = -1;
    hitStrength = 0.0f;

    gears.clear();
    gears.reserve (kMostGears);
    Gear first;
    first.teeth = hashOf (seed, 0, 1274556255u) < 0.5f ? 24 : 30;
    gears.push_back (first);

    cameraX = 0.0f;
    cameraY = 0.0f;
    zoom = 2.0f;
    clock = 0.0f;
    smoothLevel = 0.0f;
    // Far enough back that a pulse has already run 2.4 x 10 = 24 board units, past the end of any
    // path, so none shows at the start.
    snareClock = -10.0f;
    cameraZ = 0.0f;
    std::fill (std::begin (lamps), std::end (lamps), 0.0f);
    std::fill (std::begin (levelHistory), std::end (levelHistory), 0.0f);
    historyHead = 0;

    growTrain();

    // Depth: a meshing gear shares its parent's plane, one on an axle stands just in front.
    for (auto& g : gears)
    {
        // Index order matters: a parent is stored before its children, so its depth and thickness
        // are final here. A 22-tooth gear on a 30-tooth parent's axle lands (13.84 + 15.6) / 2 + 2
        // = 16.72 in front.
        g.thickness = 9.0f + 0.22f * (float) g.teeth;
        if (g.parent < 0)
            continue;
        const Gear& p = gears[(std::size_t) g.parent];
        g.z = g.coaxial ? p.z - (g.thickness + p.thickness) * 0.5f - 2.0f : p.z;
    }

    layBoard();
}

void Machine::growTrain()
{
    for (std::uint32_t i = 1; i <= (std::uint32_t) kAttempts && (int) gears.size() < kMostGears; ++i)
    {
        const auto v = [this, i] (std::uint32_t salt) { return hashOf (seed, i, salt); };
        const int n = (int) gears.size();

        int parent;
        // Favouring the six newest gears stretches the train outwards; the other branch picks
        // among all of them.
        if (v (2853113511u) < 0.62f)
            parent = std::max (0, n - 1 - (int) ((float) std::min (n, 6) * v (804968734u)));
        else
            parent = (int) ((float) n * v (3051791253u)) % n;

        const int teeth = kTeeth[(std::size_t) ((int) (12.0f * v (1003646476u)) % 12)];
        const Gear p = gears[(std::size_t) parent];

        Gear g;
        g.teeth = teeth;
        g.parent = parent;

        // An axle gear turns with its parent, hence the same ratio, and must have at least 8 teeth
        // fewer.
        if (! p.coaxial && v (3250468995u) < 0.18f && teeth <= p.teeth - 8)
        {
            g.coaxial = true;
            g.x = p.x;
            g.y = p.y;
            g.ratio = p.ratio;
            g.phase = kTwoPi * v (1202324218u);
            gears.push_back (g);
            continue;
        }

        const float a = kTwoPi * v (3449146737u);
        // Pitch radius is 3.2 per tooth, so the two circles just touch: 24 and 30 teeth stand
        // 172.8 apart.
        const float reach = 3.2f * (float) (p.teeth + teeth);
        g.x = p.x + reach * std::cos (a);
        g.y = p.y + reach * std::sin (a);

        bool collides = false;
        for (int j = 0; j < n && ! collides; ++j)
        {
            const Gear& o = gears[(std::size_t) j];
            if (j == parent || (o.coaxial && o.parent == parent))
                continue;
            const float apart = std::hypot (g.x - o.x, g.y - o.y);
            collides = 3.2f * (float) o.teeth + 3.2f * (float) teeth + kClearance > apart;
        }
        if (collides)
            continue;

        const float step = (float) p.teeth / (float) teeth;
        g.ratio = p.ratio * -step;
        // Sets teeth against gaps: when the parent's phase equals a, this gear's phase lies half a
        // tooth pitch short of the direction back to the parent.
        g.phase = a + kPi - kPi / (float) teeth - step * (p.phase - a);
        if (teeth >= 20 && v (1401001960u) < 0.2f)
        {
            g.hasPin = 1;
            g.guideAngle = a + 1.2f * (v (3647824479u) - 0.5f);
        }
        gears.push_back (g);
    }
}

void Machine::layBoard()
{
    // Units keep their slots (and their paths' storage) from life to life.
    units.resize (kUnits);
    traces.clear();
    traces.reserve (kUnits / 3 + 1);

    for (std::uint32_t k = 0; k < (std::uint32_t) kUnits; ++k)
    {
        const auto w = [this, k] (std::uint32_t salt) { return hashOf (seed, k, salt); };
        Unit& unit = units[k];
        unit.path.clear();
        unit.path.reserve (kMostPathPoints);
        unit.length = 0.0f;

        juce::Point<float> at ((w (1018222147u) - 0.5f) * 0.3f, (w (3265044666u) - 0.5f) * 0.3f);
        unit.path.push_back (at);
        int d = (int) (8.0f * w (1216899889u));
        const int runs = (int) (6.0f * w (3463722408u)) + 4;

        for (int j = 0; j < runs; ++j)
        {
            // Runs per unit stay below 31, so no two units share an index here.
            const auto m = 31u * k + (std::uint32_t) j;
            const float heading = (float) (d % 8) * (kPi / 4.0f);
            const float length = 0.12f + 0.3f * hashOf (seed, m, 1415577631u);
            const juce::Point<float> next (std::clamp (at.x + length * std::cos (heading), -1.55f, 1.55f),
                                           std::clamp (at.y + length * std::sin (heading), -0.95f, 0.95f));
            const float run = at.getDistanceFrom (next);
            if (run < 0.03f) // against the board's edge
                break;
            unit.path.push_back (next);
            unit.length += run;
            at = next;
            // Turns 45 degrees either way; 7 stands for -1 modulo 8 and keeps d from going
            // negative.
            d += hashOf (seed, m, 3662400150u) < 0.5f ? 1 : 7;
        }

        unit.birth = 0.48f + 0.18f * w (1614255373u);

        if (k % 3 != 0)
            continue;
        Trace t;
        t.dx = 0.32f + 0.22f * w (3861077892u);
        t.dy = 0.16f + 0.10f * w (1812933115u);
        t.x = std::max (std::min (at.x - t.dx * 0.5f, 1.55f - t.dx), -1.55f);
        t.y = std::max (std::min (at.y - t.dy * 0.5f, 0.95f - t.dy), -0.95f);
        t.height = 0.12f + 0.12f * w (4059755634u);
        // A path takes 0.12 of the life to grow, so the box appears when its path arrives.
        t.birth = std::min (unit.birth + 0.12f, 0.82f);
        // Taken from k rather than from the list size, so a rejected box does not shift the kinds
        // of later ones.
        t.kind = (int) ((k / 3) % 4);
        const bool free = std::none_of (traces.begin(), traces.end(),
                                        [&t] (const Trace& o) { return tracesCollide (t, o); });
        if (free)
            traces.push_back (t);
    }
}
} // namespace oska::glimmora::grow
