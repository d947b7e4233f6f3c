/*
 * Builds wireframe shapes as edge lists, cuts each into 360 segments, and draws a figure that
 * morphs along a seeded chain of them. reset picks the chain and points into point lists that are
 * made once and shared; step advances the turns, flashes and pulse phase; draw reads that state,
 * changes none of it, and sends lines out. Because every shape has the same number of segments,
 * draw can blend two shapes by blending points of equal index. reset has to come before draw,
 * which leaves without output while the chain is empty, and step and draw have to agree on the
 * time unit that both derive from the life's length.
 */
#include "glimmora/generators/Geometry.h"

#include "glimmora/generators/ModelInput.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace oska::glimmora::grow
{
namespace
{
using V4 = Geometry::V4;
constexpr float kPi = 3.14159265358979f;
using models::circle;

float length4 (const V4& a, const V4& b) noexcept
{
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z, w = a.w - b.w;
    return std::sqrt (x * x + y * y + z * z + w * w);
}

V4 lerp (const V4& a, const V4& b, float t) noexcept
{
    return { a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t };
}

float lerp (float a, float b, float t) noexcept
{
    return a + (b - a) * t;
}

// Overshoots 1 on the way and settles there.
float easeOutBack (float x) noexcept
{
    if (x <= 0.0f)
        return 0.0f;
    if (x >= 1.0f)
        return 1.0f;
    // The cubic meets both limits: at x = 0, y is -1 and the sum is 1 - 2.6 + 1.6 = 0; at x = 1 it
    // is 1. The peak is about 1.09 near x = 0.59, so 1 minus this value dips to about -0.09 in
    // draw.
    const float y = x - 1.0f;
    return 1.0f + 2.6f * y * y * y + 1.6f * y * y;
}

// The shape numbers each pick of a life comes from, in order.
const std::vector<std::vector<int>>& getPools()
{
    // Numbers within one pool are distinct, which reset relies on: when a pick repeats the
    // previous shape, the next entry of the pool is sure to differ. Shape 0 is in no pool, so the
    // line stays at the two ends of the chain.
    static const std::vector<std::vector<int>> kPools = {
        { 1, 2, 3 }, { 4, 5, 6, 3, 2 }, { 7, 8, 9 }, { 10, 11, 12, 13 }, { 14, 15, 12, 10 }, { 14, 6, 11, 15, 13 },
    };
    return kPools;
}

// A hex lattice of 169 offsets, nearest the centre first.
const std::array<std::array<float, 2>, 169>& getSpots()
{
    static const auto kSpots = [] {
        std::array<std::array<float, 2>, 169> spots {};
        size_t n = 0;
        // 13 values of i times 13 of j fill the 169 places exactly. A step in i moves by 0.72, and
        // each row j is shifted by half a step, which makes the lattice hexagonal. A wider range
        // needs a larger array and a new clamp in placeOf.
        for (int i = -6; i <= 6; ++i)
            for (int j = -6; j <= 6; ++j)
                spots[n++] = { (0.5f * (float) j + (float) i) * 0.72f, 0.866f * (float) j * 0.72f };
        // The offset (0, 0) sorts to the front, so copy 0 of a spots arrangement sits at the
        // centre and later copies fill outward.
        std::stable_sort (spots.begin(), spots.end(), [] (const auto& a, const auto& b) {
            return a[0] * a[0] + a[1] * a[1] < b[0] * b[0] + b[1] * b[1];
        });
        return spots;
    }();
    return kSpots;
}

} // namespace

std::vector<V4> polygon (int n, float r, float phase)
{
    std::vector<V4> v;
    // At least one point, so the division by n below is never by zero. The first point is not
    // repeated at the end; ring adds the closing edge.
    n = std::max (n, 1);
    v.reserve ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        const float a = 2.0f * kPi * (float) i / (float) n + phase;
        v.push_back ({ r * std::cos (a), r * std::sin (a), 0.0f, 0.0f });
    }
    return v;
}

void ring (std::vector<Edge>& out, const std::vector<V4>& v, bool closed)
{
    if (v.size() < 2)
        return;
    for (size_t i = 1; i < v.size(); ++i)
        out.push_back ({ v[i - 1], v[i] });
    // With two points the closing edge would lie on top of the first one and take a second share
    // of the segments.
    if (v.size() > 2 && closed)
        out.push_back ({ v.back(), v.front() });
}

void edgesAt (std::vector<Edge>& out, const std::vector<V4>& v, float length)
{
    // Tests each pair once, in order of index. It suits figures whose edge length is clearly apart
    // from their other distances: the cube of shape 8 has edges of 1.097 and face diagonals of
    // 1.551, so the 2 % band keeps its 12 edges out of 28 pairs.
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t j = i + 1; j < v.size(); ++j)
            if (std::abs (length4 (v[i], v[j]) - length) < 0.02f * length)
                out.push_back ({ v[i], v[j] });
}

std::vector<Edge> edgesOf (int shape)
{
    constexpr float a = 0.5484828f, s = 0.5257311f, phi = 1.618034f;
    std::vector<Edge> e;
    std::vector<V4> v;
    switch (shape)
    {
        case 1:
            e.push_back ({ { -1, 0, 0, 0 }, { 1, 0, 0, 0 } });
            e.push_back ({ { 0, -1, 0, 0 }, { 0, 1, 0, 0 } });
            break;
        case 2:
            ring (e, polygon (3, 1.0f, -kPi / 2.0f), true);
            break;
        case 3:
            // The inner square's corners touch the middles of the outer sides: a square of corner
            // radius 1 has its sides 0.707 from the centre.
            ring (e, polygon (4, 1.0f, kPi / 4.0f), true);
            ring (e, polygon (4, 0.707f, 0.0f), true);
            break;
        case 4:
            ring (e, polygon (3, 1.0f, -kPi / 2.0f), true);
            ring (e, polygon (3, 1.0f, kPi / 2.0f), true);
            break;
        case 5:
            ring (e, polygon (72, 1.0f, 0.0f), true);
            break;
        case 6:
            // Half a turn is enough to close this five-petalled curve. At t = pi the radius is
            // cos(5 pi) = -1, which puts the point back at (1, 0), where it began; a full turn
            // would trace the curve twice.
            for (int i = 0; i < 240; ++i)
            {
                const float t = (float) i * kPi / 240.0f, r = std::cos (5.0f * t);
                v.push_back ({ r * std::cos (t), r * std::sin (t), 0.0f, 0.0f });
            }
            ring (e, v, true);
            break;
        case 7:
            v = { { a, a, a, 0 }, { a, -a, -a, 0 }, { -a, a, -a, 0 }, { -a, -a, a, 0 } };
            edgesAt (e, v, 1.5513436f);
            break;
        case 8:
            for (int i = 0; i < 8; ++i)
                v.push_back ({ (i & 1) ? a : -a, (i & 2) ? a : -a, (i & 4) ? a : -a, 0.0f });
            edgesAt (e, v, 1.0969656f);
            break;
        case 9:
            v = { { 1, 0, 0, 0 }, { -1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, -1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, -1, 0 } };
            edgesAt (e, v, 1.4142135f);
            break;
        case 10:
            for (float p : { -1.0f, 1.0f })
                for (float q : { -1.0f, 1.0f })
                {
                    v.push_back ({ 0.0f, p * s, q * phi * s, 0.0f });
                    v.push_back ({ p * s, q * phi * s, 0.0f, 0.0f });
                    v.push_back ({ q * phi * s, 0.0f, p * s, 0.0f });
                }
            edgesAt (e, v, 1.0514622f);
            break;
        case 11:
            // Six circles of latitude, k = 1 .. 6, leave out the poles, where a circle would
            // shrink to a point. The twelve arcs that follow run from pole to pole and stay open,
            // since closing one would draw a chord through the globe.
            for (int k = 1; k <= 6; ++k)
            {
                const float th = (float) k * kPi / 7.0f;
                v.clear();
                for (int m = 0; m < 24; ++m)
                {
                    const float f = (float) m * 2.0f * kPi / 24.0f;
                    v.push_back ({ std::cos (f) * std::sin (th), std::cos (th), std::sin (f) * std::sin (th), 0.0f });
                }
                ring (e, v, true);
            }
            for (int k = 0; k < 12; ++k)
            {
                const float g = (float) k * 2.0f * kPi / 12.0f;
                v.clear();
                for (int m = 0; m < 15; ++m)
                {
                    const float t = (float) m * kPi / 14.0f;
                    v.push_back ({ std::cos (g) * std::sin (t), std::cos (t), std::sin (g) * std::sin (t), 0.0f });
                }
                ring (e, v, false);
            }
            break;
        case 12:
            for (int i = 0; i < 300; ++i)
            {
                const float t = (float) i * 2.0f * kPi / 300.0f, r = 0.62f + 0.3f * std::cos (3.0f * t);
                v.push_back ({ r * std::cos (2.0f * t), r * std::sin (2.0f * t), 0.34f * std::sin (3.0f * t), 0.0f });
            }
            ring (e, v, true);
            break;
        case 13:
            for (int i = 0; i < 300; ++i)
            {
                // Dividing by 299 rather than 300 takes u to exactly 1 at the last point, as this
                // curve is open. The closed curves divide by their full count, so their last point
                // stops one step short of the first.
                const float u = (float) i / 299.0f, turn = 7.0f * 2.0f * kPi * u, r = 0.15f + 0.85f * u;
                v.push_back ({ r * std::cos (turn), 1.6f * (u - 0.5f), r * std::sin (turn), 0.0f });
            }
            ring (e, v, false);
            break;
        case 14:
            // The four low bits of i choose the signs of the four coordinates, giving 16 corners.
            // Neighbours differ in one bit and lie 1.1 apart; corners that differ in two lie about
            // 1.56 apart and are not joined.
            for (int i = 0; i < 16; ++i)
                v.push_back ({ (i & 1) ? 0.55f : -0.55f, (i & 2) ? 0.55f : -0.55f, (i & 4) ? 0.55f : -0.55f, (i & 8) ? 0.55f : -0.55f });
            edgesAt (e, v, 1.1f);
            break;
        case 15:
            v = { { 1, 0, 0, 0 }, { -1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, -1, 0, 0 },
                  { 0, 0, 1, 0 }, { 0, 0, -1, 0 }, { 0, 0, 0, 1 }, { 0, 0, 0, -1 } };
            edgesAt (e, v, 1.4142135f);
            break;
        default:
            e.push_back ({ { -1, 0, 0, 0 }, { 1, 0, 0, 0 } });
            break;
    }

    // By the direction of each edge's midpoint around the centre, so that the segments of one
    // shape meet those of the next on the same side.
    std::vector<std::pair<float, Edge>> keyed;
    // Only x and y enter the key. The 0.0001 gives an edge centred on the origin an angle near 0,
    // where rounding residue could otherwise point it anywhere. Edges with equal keys, such as
    // those that differ in z or w alone, keep the order they were built in.
    keyed.reserve (e.size());
    for (const auto& edge : e)
        keyed.push_back ({ std::atan2 (edge.a.y + edge.b.y, edge.a.x + edge.b.x + 0.0001f), edge });
    std::stable_sort (keyed.begin(), keyed.end(), [] (const auto& p, const auto& q) { return p.first < q.first; });
    for (size_t i = 0; i < e.size(); ++i)
        e[i] = keyed[i].second;
    return e;
}

std::vector<V4> Geometry::sample (int shape)
{
    const auto edges = edgesOf (shape);
    const size_t n = edges.size();
    std::vector<float> lengths (n);
    float total = 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        lengths[i] = length4 (edges[i].a, edges[i].b);
        total += lengths[i];
    }
    // Keeps the division below defined even if every edge had no length. n is at least 1, because
    // edgesOf falls back to the line, so the modulo by n holds as well.
    total = std::max (total, 0.000001f);

    // Each edge its share of the segments; what rounding down leaves goes to the largest
    // remainders.
    std::vector<int> counts (n);
    std::vector<std::pair<float, size_t>> remainders (n);
    int given = 0;
    for (size_t i = 0; i < n; ++i)
    {
        // For shape 3 the outer sides get q = 52.72 and the inner ones 37.28. Rounded down, that
        // gives 4 * 52 + 4 * 37 = 356, and the four missing segments go to the outer sides, which
        // have the larger remainders: 53 and 37, together 360.
        const float q = lengths[i] * (float) kSegments / total;
        counts[i] = (int) q;
        remainders[i] = { q - std::trunc (q), i };
        given += counts[i];
    }
    std::stable_sort (remainders.begin(), remainders.end(), [] (const auto& p, const auto& q) { return p.first > q.first; });
    for (int k = 0; given + k < kSegments; ++k)
        counts[remainders[(size_t) k % n].second] += 1;

    std::vector<V4> points;
    points.reserve ((size_t) kSegments * 2);
    // The size limit holds the list to 720 points should float rounding make the counts add up to
    // more. Draw refuses lists of another length. An edge whose count is 0 adds nothing, so there
    // is no division by zero.
    for (size_t i = 0; i < n && points.size() < (size_t) kSegments * 2; ++i)
        for (int v = 0; v < counts[i] && points.size() < (size_t) kSegments * 2; ++v)
        {
            // Points come in pairs, start then end, so segment k owns points 2k and 2k + 1. Draw
            // indexes them that way.
            points.push_back (lerp (edges[i].a, edges[i].b, (float) v / (float) counts[i]));
            points.push_back (lerp (edges[i].a, edges[i].b, (float) (v + 1) / (float) counts[i]));
        }
    return points;
}

Place placeOf (int kind, int index, int count, float spin)
{
    Place p;
    const auto i = (float) index;
    switch (kind)
    {
        case 0:
            // Each copy is 0.085 smaller than the one before. The floor takes over from index 11,
            // where the formula gives 0.065, and keeps far copies from turning inside out with a
            // negative scale.
            p.scale = std::max (1.0f - 0.085f * i, 0.08f);
            p.angle = i * spin;
            p.alpha = std::pow (0.88f, i);
            break;
        case 1:
            if (index == 0)
            {
                p.scale = 0.5f;
                p.angle = spin;
            }
            else
            {
                // Copy 0 takes the middle, so count - 1 copies share the circle: with count 7, six
                // copies stand 60 degrees apart. The lower limit of 2 keeps the divisor at 1 or
                // more. The spacing depends on count, so the copies shift as draw raises it.
                const float g = (i - 1.0f) * 2.0f * kPi / (float) (std::max (count, 2) - 1);
                p.scale = 0.36f;
                p.angle = spin + g;
                p.dx = 0.78f * std::cos (g);
                p.dy = 0.78f * std::sin (g);
                p.alpha = 0.9f;
            }
            break;
        case 2:
        {
            const auto& spot = getSpots()[(size_t) std::clamp (index, 0, 168)];
            p.scale = 0.33f;
            p.angle = 0.5f * i * spin;
            p.dx = spot[0];
            p.dy = spot[1];
            p.alpha = 0.85f;
            break;
        }
        default:
            p.angle = i * spin;
            // A smaller z means a smaller depth in draw, so later copies step towards the eye and
            // look larger, while alpha dims them.
            p.dz = -0.55f * i;
            p.alpha = std::pow (0.86f, i);
            break;
    }
    return p;
}

void Geometry::reset (std::uint32_t newSeed, const Knobs& rawKnobs)
{
    seed = newSeed;
    flash = 0.0f;
    snare = 0.0f;
    spin = 2.0f * kPi * hash01 (seed, 0, kHashK1, 1274556255u);

    // One pick from each pool in turn, never the shape just before it; the chain starts and
    // ends with the line.
    const float detail = finiteOr (rawKnobs.detail, 0.0f);
    // Clamped before it becomes an int, because the raw knob is only checked for being finite. A
    // detail of 0 gives 4 picks, 0.5 gives 5, and 1 gives 6, one from each pool. Below -3 there
    // are no picks and the chain is just the line twice.
    const int n = models::roundAway (std::clamp (2.0f * detail, -100.0f, 100.0f));
    const int picks = n >= -3 ? std::max (n + 3, 0) + 1 : 0;
    const auto& pools = getPools();
    // Room for the longest chain, so that no later life allocates (a new life starts on the
    // render thread).
    const size_t longest = pools.size() + 2;
    shapes.reserve (longest);
    textures.reserve (longest);
    samples.reserve (longest);
    shapes.clear();
    shapes.push_back (0);
    for (int i = 0; i < picks && i < (int) pools.size(); ++i)
    {
        const auto& pool = pools[(size_t) i];
        const int size = (int) pool.size();
        // The modulo keeps the index inside the pool even if the hash times size came out as size
        // itself. Example of a repeat: after a 3 from the first pool, k = 3 in the second would
        // give 3 again, so the entry after it, 2, is used.
        const int k = (int) (hash01 (seed, (std::uint32_t) i, kHashK2, 747153807u) * (float) size);
        int pick = pool[(size_t) (k % size)];
        if (pick == shapes.back())
            pick = pool[(size_t) ((k + 1) % size)];
        shapes.push_back (pick);
    }
    shapes.push_back (0);

    const size_t count = shapes.size();
    textures.resize (count);
    for (size_t j = 0; j < count; ++j)
    {
        const auto jj = (std::uint32_t) j;
        textures[j].kind = j == 0 || j == count - 1 ? 0 : (int) (4.0f * hash01 (seed, jj, kHashK2, 3134839141u)) % 4;
        textures[j].spin = (hash01 (seed, jj, kHashK2, 3803104404u) - 0.5f) * 0.6f;
    }

    // Made on the first reset in the program and shared by every Geometry. The array is constant
    // and lives until exit, so the pointers kept in samples stay valid across lives.
    static const auto kSamples = [] {
        std::array<std::vector<V4>, kShapes> all;
        for (int k = 0; k < kShapes; ++k)
            all[(size_t) k] = sample (k);
        return all;
    }();
    samples.resize (count);
    for (size_t j = 0; j < count; ++j)
        samples[j] = &kSamples[(size_t) std::clamp (shapes[j], 0, kShapes - 1)];
    // The lattice is sorted (which allocates) with the first life, not in the drawing of the
    // first frame that places copies on it.
    (void) getSpots();
}

void Geometry::step (const Knobs& rawKnobs, const Clock& rawClock, float rawDt) noexcept
{
    const Knobs knobs = saneKnobs (rawKnobs);
    const Clock clock = models::heldClock (rawClock);
    const float dt = models::heldStep (rawDt);
    const Drive& drive = clock.drive;

    turn += (1.2f * knobs.motion + 0.2f) * dt * (1.0f + 0.5f * drive.swell);
    // The larger of the new flash and the decayed old one wins, so a weak hit cannot cut a
    // brighter flash short. The exponential makes the decay follow elapsed time and not the frame
    // count.
    flash = std::max (clock.hitOnset ? 0.6f + 0.4f * drive.hit : 0.0f, std::exp (-6.0f * dt) * flash);
    snare = (clock.snareOnset ? 1.0f : snare) * std::exp (-4.0f * dt);
    spin += (0.45f * knobs.motion + 0.08f) * dt + (clock.hitOnset ? 0.12f * drive.hit : 0.0f);

    // After 4 time units of the life the pulse ring goes out every 2 s; each hit restarts it.
    const float life = std::max (clock.lifeSeconds, 1.0f);
    const float t = life * clock.age;
    // The opening takes 4.6 units, limited to 40 % of the life. A life of 11.5 s or more gives a
    // unit of 1 s; one of 5.75 s gives 0.5 s. Draw computes the same value as u, and the two must
    // change together or the rings lose step with the node markers.
    const float unit = std::min (0.4f * life / 4.6f, 1.0f);
    const float start = 4.0f * unit;
    if (t > start && (pulse < 0.0f || clock.hitOnset))
        pulse = 0.5f * dt;
    else if (pulse >= 0.0f)
        pulse += 0.5f * dt;
    // Past the opening the phase wraps and keeps its excess, so the rhythm does not drift with the
    // frame length. A ring carried over from the previous life finishes its run and then goes idle
    // until start is passed.
    if (pulse > 1.0f)
        pulse = t > start ? pulse - 1.0f : -1.0f;
}

void Geometry::draw (const Lines& lines, const Knobs& rawKnobs, const Clock& rawClock) const
{
    const size_t count = shapes.size();
    if (lines.out == nullptr || count < 2 || samples.size() != count || textures.size() != count)
        return;
    for (const auto* s : samples)
        if (s == nullptr || s->size() != (size_t) kSegments * 2)
            return;

    using models::easeOutCubic;
    const Knobs knobs = saneKnobs (rawKnobs);
    const Clock clock = models::heldClock (rawClock);
    const float A = clock.age;
    const float life = std::max (clock.lifeSeconds, 1.0f);
    const float T = life * A;
    const float u = std::min (0.4f * life / 4.6f, 1.0f);
    const float hats = clock.drive.hats;

    // Which two shapes are blended, and how far.
    const int last = (int) count - 2;
    int from = 0, to = 0;
    float m = 0.0f;
    if (A >= 0.9f)
    {
        from = last;
        to = last + 1;
        m = smoothstep ((A - 0.9f) / 0.07f);
    }
    else if (A >= 0.08f)
    {
        // p runs from 0 to last while the age goes from 0.08 to 0.9. With six shapes last is 4 and
        // each step takes 0.205 of the life. A shape holds for 62 % of its step and blends over
        // the rest: p = 0.81 gives (0.81 - 0.62) / 0.38 = 0.5, halfway from shape 0 to 1.
        const float p = (float) last * (A - 0.08f) / 0.82f;
        from = std::clamp ((int) p, 0, last);
        to = std::min (from + 1, last);
        m = from == to ? 0.0f : smoothstep ((p - (float) from - 0.62f) / 0.38f);
    }
    const bool morphing = A >= 0.08f && from != to;

    const float assembly = easeOutBack (T / (2.2f * u));
    const float b1 = morphing ? 0.16f * std::sin (kPi * m) : 0.0f;
    float b2 = 0.0f;
    if (T > 6.0f * u)
    {
        const float f = std::fmod (T - 6.0f * u, 21.0f);
        b2 = f < 2.4f ? 0.16f * std::sin (kPi * f / 2.4f) : 0.0f;
    }
    // 1 is fully scattered and 0 assembled. The opening brings it down, and each morph, a 2.4 s
    // swell every 21 s and the snare push it up again. It can fall slightly below 0 while the
    // assembly overshoots, hence the upper clamp on shrink.
    const float scatter = 1.0f - assembly + b1 + b2 + 0.35f * snare;
    const float shrink = std::clamp (1.0f - 0.9f * scatter, 0.15f, 1.0f);
    const float dim = scatter < 0.5f ? 1.2f * scatter : 0.6f;
    const float flutter = 0.012f + 0.03f * easeOutCubic ((T - 4.0f * u) / (3.0f * u));
    // Density 1 allows 1 + 13 = 14 copies and density 0 allows 3. The count has returned to one by
    // age 0.97, when the blend into the closing line is complete.
    const int copies = 1 + models::roundAway ((11.0f * knobs.density + 2.0f) * smoothstep ((A - 0.1f) / 0.6f)
                                              * (1.0f - smoothstep ((A - 0.9f) / 0.07f)));
    const float fade = 1.0f - smoothstep ((A - 0.95f) / 0.05f);
    const bool sweeping = T > 5.0f * u;
    // Runs from -150 to 1430 over 9 s. The picture is centred on 640, so the band, 120 to each
    // side, starts and ends beyond its edges and does not pop in.
    const float sweepX = sweeping ? 1580.0f * (std::fmod (T - 5.0f * u, 9.0f) / 9.0f) - 150.0f : 0.0f;
    const float S = 302.4f * (1.0f + 0.08f * flash);
    const float sp = (float) (seed % 977u) * 0.013f;

    const float a1 = 0.45f * turn, a2 = 0.29f * turn, a3 = 0.45f * spin;
    const float t3 = 0.7f * std::sin (0.8f * spin), t4 = 0.25f * std::sin (0.13f * turn);
    const float c1 = std::cos (a1), s1 = std::sin (a1), c2 = std::cos (a2), s2 = std::sin (a2);
    const float c3 = std::cos (a3), s3 = std::sin (a3), ct3 = std::cos (t3), st3 = std::sin (t3);
    const float ct4 = std::cos (t4), st4 = std::sin (t4);

    const auto& fromPoints = *samples[(size_t) from];
    const auto& toPoints = *samples[(size_t) to];
    const Texture& texFrom = textures[(size_t) from];
    const Texture& texTo = textures[(size_t) to];
    std::array<float, kSegments * 2> mids {};

    for (int i = 0; i < copies; ++i)
    {
        const Place pa = placeOf (texFrom.kind, i, copies, texFrom.spin);
        const Place pb = placeOf (texTo.kind, i, copies, texTo.spin);
        const float scale = lerp (pa.scale, pb.scale, m), angle = lerp (pa.angle, pb.angle, m);
        const float dx = lerp (pa.dx, pb.dx, m), dy = lerp (pa.dy, pb.dy, m), dz = lerp (pa.dz, pb.dz, m);
        const float alpha = lerp (pa.alpha, pb.alpha, m);
        // Odd copies turn against even ones, and each turns faster than the one before, by 0.15 of
        // the base rate per index.
        const float rot = angle + (i % 2 == 1 ? -1.0f : 1.0f) * (1.0f + 0.15f * (float) i) * 0.12f * turn;
        const float cr = std::cos (rot), sr = std::sin (rot);
        const float cb = (0.5f + 0.25f * flash) * alpha * fade;

        for (int k = 0; k < kSegments; ++k)
        {
            // Segments light up from both ends of the list towards the middle. Segment 0 starts at
            // 2.6 units, segment 180 at 2.6 + 1.6 = 4.2, and each takes 0.4, so the last finishes
            // at 4.6, the end of the opening.
            const float e = easeOutCubic (((T - 2.6f * u) - 1.6f * u * (float) std::min (k, kSegments - k) / 180.0f) / (0.4f * u));
            // The hashes depend on copy and segment alone, so a segment scatters in the same
            // direction every frame instead of jittering.
            const auto index = (std::uint32_t) (i * kSegments + k);
            const float th = 2.0f * kPi * hash01 (seed, index, kHashK1, 3586457122u);
            const float q = 1.7f * (0.35f + 0.65f * hash01 (seed, index, kHashK1, 1538312345u));

            // Both ends turned in four dimensions, projected and turned in the picture.
            float X[2], Y[2], Z[2];
            for (int end = 0; end < 2; ++end)
            {
                const V4 p = lerp (fromPoints[(size_t) (2 * k + end)], toPoints[(size_t) (2 * k + end)], m);
                const float x1 = p.x * c1 - p.w * s1;
                const float w1 = p.x * s1 + p.w * c1;
                const float z1 = p.z * c2 - w1 * s2;
                const float w2 = p.z * s2 + w1 * c2;
                // Perspective along the fourth axis: w2 = 1 gives 1.1, 0 gives 0.69 and -1 gives
                // 0.5. The divisor would reach zero at w2 = 2.67, but the shapes' points all lie
                // within 1.3 of the centre. A larger shape would need this checked again.
                const float D = 1.1f / (1.6f - 0.6f * w2);
                const float x = x1 * D, y = p.y * D;
                Z[end] = z1 * D;
                X[end] = x * c3 - y * s3;
                Y[end] = x * s3 + y * c3;
            }

            // Scattered about the segment's middle, fluttered, placed as the copy, seen.
            const float mx = 0.5f * (X[0] + X[1]), my = 0.5f * (Y[0] + Y[1]), mz = 0.5f * (Z[0] + Z[1]);
            float px[2], py[2], f0 = 1.0f;
            for (int end = 0; end < 2; ++end)
            {
                // Both ends use the same th and q, so a segment shortens about its middle and
                // moves as one piece. With scatter 0 and shrink 1 the point is unchanged.
                const float x3 = mx + (X[end] - mx) * shrink + q * std::cos (th) * scatter;
                const float y3 = my + (Y[end] - my) * shrink + q * std::sin (th) * scatter;
                const float z3 = mz + (Z[end] - mz) * shrink + 0.4f * q * std::sin (1.7f * th) * scatter;
                const float x4 = x3 + flutter * std::sin (2.1f * y3 + 0.41f * T + sp) * std::cos (1.7f * z3 + 0.27f * T);
                const float y4 = y3 + flutter * std::cos (1.5f * x4 - 0.33f * T + sp) * std::sin (2.0f * z3 + 0.35f * T);
                const float xs = scale * x4, ys = scale * y4, zs = scale * z3 + dz;
                const float x6 = xs * cr - ys * sr + dx;
                const float y6 = ys * cr + xs * sr + dy;
                const float zt = x6 * st3 + zs * ct3;
                const float xt = x6 * ct3 - zs * st3;
                const float depth = y6 * st4 + zt * ct4 + 3.2f;
                // The limit is 3.2 / 0.6, so f does not jump at depth 0.6, and points at or behind
                // the eye cause no division by zero or sign flip.
                const float f = depth > 0.6f ? 3.2f / depth : 5.3333333f;
                const float yv = y6 * ct4 - zt * st4;
                px[end] = 640.0f + S * f * xt;
                py[end] = 360.0f - S * f * yv;
                if (end == 0)
                    f0 = f;
            }

            float br = ((1.0f - e) * dim + 0.28f + 0.72f * e) * cb * f0 * f0;
            const float midX = 0.5f * (px[0] + px[1]);
            if (sweeping)
                br *= 1.0f + 1.2f * std::max (0.0f, 1.0f - std::abs (midX - sweepX) / 120.0f);
            br = std::min (br, 1.0f);
            lines.segment (px[0], py[0], px[1], py[1], 0.88f * br, 0.94f * br, br);

            if (i == 0)
            {
                mids[(size_t) (2 * k)] = midX;
                mids[(size_t) (2 * k + 1)] = 0.5f * (py[0] + py[1]);
            }
            if (k % 24 == 0 && hats > 0.1f)
            {
                const float h = 3.0f + 4.0f * hats, c = 0.8f * hats * alpha;
                lines.segment (px[0] - h, py[0], px[0] + h, py[0], c, c, c);
                lines.segment (px[0], py[0] - h, px[0], py[0] + h, c, c, c);
            }
        }
    }

    // Chords across the first copy, lit from both ends of its segment list inward.
    const float loose = scatter < 1.0f ? 1.0f - scatter : 0.0f;
    for (int j = 0; j < kSegments; j += 2)
    {
        const float e2 = easeOutCubic (((T - 1.4f * u) - 1.6f * u * (float) std::min (j, kSegments - j) / 180.0f) / (0.6f * u));
        if (e2 <= 0.0f)
            continue;
        const float base = e2 * 0.075f * (0.85f + 0.15f * std::sin (0.31f * (float) j + 0.7f * T)) * fade * loose;
        const float x0 = mids[(size_t) (2 * j)], y0 = mids[(size_t) (2 * j + 1)];
        // j is even and both hops are odd, so each chord joins an even segment to an odd one and
        // none is drawn twice. That makes 180 starts times 2, or 360 chords, wrapping past the end
        // of the list.
        for (int hop : { 29, 127 })
        {
            const int other = (j + hop) % kSegments;
            const float x1 = mids[(size_t) (2 * other)], y1 = mids[(size_t) (2 * other + 1)];
            float br = base;
            if (sweeping)
                br *= 1.0f + 2.0f * std::max (0.0f, 1.0f - std::abs (0.5f * (x0 + x1) - sweepX) / 140.0f);
            lines.segment (x0, y0, x1, y1, 0.85f * br, 0.95f * br, br);
        }
    }

    // Two node markers on the first copy, with the pulse rings going out from them.
    const float kk = easeOutCubic ((T - 3.8f * u) / (0.8f * u)) * fade * (2.0f * scatter < 1.0f ? 1.0f - 2.0f * scatter : 0.0f);
    if (kk <= 0.0f)
        return;
    const float rho = 3.5f * (1.0f + 0.12f * std::sin (1.3f * T));
    // Segments 0 and 180 are where the lighting of the segments begins and where it meets.
    for (int node : { 0, 180 })
    {
        const float x = mids[(size_t) (2 * node)], y = mids[(size_t) (2 * node + 1)];
        circle (lines, x, y, rho, 12, 0.6f * kk, 0.84f * kk, 0.93f * kk);
        lines.segment (x - 2.2f * rho, y, x - 1.3f * rho, y, 0.3f * kk, 0.6f * kk, 0.7f * kk);
        lines.segment (x + 1.3f * rho, y, x + 2.2f * rho, y, 0.3f * kk, 0.6f * kk, 0.7f * kk);
        if (pulse >= 0.0f)
        {
            // The ring fades to nothing as its radius grows from 9 to 55, so the wrap of the phase
            // back to 0 is not seen as a jump.
            const float w = (1.0f - pulse) * 0.7f * kk;
            circle (lines, x, y, 9.0f + 46.0f * pulse, 40, 0.22f * w, 0.84f * w, 0.93f * w);
        }
    }
}
} // namespace oska::glimmora::grow
