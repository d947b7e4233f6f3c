/*
 * Moves a cloud of sparks through a life: a trembling point, a burst, settling into turning
 * spirals, bridges and a far halo, then a twist and fold to nothing. reset draws the cores and the
 * fixed traits of the sparks from the seed and prepares tables that spare step most of its sines.
 * step computes positions in space from those traits and the age, not from the previous positions,
 * and moves the camera; draw projects them and keeps the last screen places for the streaks. The
 * order is reset, then step and draw for each frame, because draw shows whatever step left in
 * points.
 */
#include "glimmora/generators/Universe.h"

#include "glimmora/generators/ModelInput.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora::grow
{
namespace
{
constexpr float kPi = 3.14159265358979f;
// Measured between core centres in the units of the ball, whose radius is 1.
constexpr float kMinCoreGap = 0.42f;
// Ends the search when no further core fits; a life may then have fewer cores than it wanted.
constexpr int kCoreTries = 400;

// The shape of the life at an age: how far the burst has gone, how far the sparks have
// settled into their structure, how much the whole has stretched, twisted and folded.
struct Shape
{
    float burst, stretch, settle, end, twist, fold, wobble;
};

// A pure function of the age, so a frame needs nothing from the ones before to know its shape.
Shape shapeAt (float age) noexcept
{
    Shape s;
    const float a = std::max (age - 0.05f, 0.0f);
    // Rises steeply and levels off towards 1.25: a tenth of the life after the start it is at
    // 0.74.
    s.burst = 1.25f * (1.0f - std::exp (-9.0f * a));
    s.stretch = 1.0f + 0.55f * smoothstep ((age - 0.3f) / 0.6f);
    s.settle = smoothstep ((age - 0.18f) / 0.37f);
    s.end = smoothstep ((age - 0.9f) / 0.1f);
    s.twist = 5.0f * s.end * s.end;
    s.fold = std::pow (1.0f - s.end, 1.6f);
    // Builds up while the burst spreads and dies away as settling completes, so settled sparks
    // follow their structure without trembling.
    s.wobble = 0.06f * smoothstep (std::min (a / 0.2f, 1.0f)) * (1.0f - s.settle);
    return s;
}

// Four uniform draws summed and centred: a rough bell of spread about one.
float bell (std::uint32_t seed, std::uint32_t i, std::uint32_t s1, std::uint32_t s2, std::uint32_t s3, std::uint32_t s4) noexcept
{
    // Four draws between 0 and 1 have a variance of 4/12 together, a spread of 0.577; times 1.73
    // that is one. The sum can't go beyond 3.46 to either side, so no spark strays without limit.
    return (hash01 (seed, i, kHashK1, s1) + hash01 (seed, i, kHashK1, s2) + hash01 (seed, i, kHashK1, s3)
            + hash01 (seed, i, kHashK1, s4) - 2.0f) * 1.73f;
}
} // namespace

int Universe::countAt (float density) noexcept
{
    // Density 0.5 gives 21500 sparks. step and draw both take their count from here, so they agree
    // on which sparks are in use as long as the knob is the same.
    return std::clamp ((int) (7000.0f + 29000.0f * std::clamp (finiteOr (density, 0.0f), 0.0f, 1.0f)), 1000, kSparks);
}

// Fixes what belongs to the seed. spin and frame are not set back here, so the turning and the
// frame-based draws run on from the previous life. The cores must be sorted before tilts,
// neighbours and sparks are made, since these refer to cores by index.
void Universe::reset (std::uint32_t newSeed)
{
    seed = newSeed;
    age = 0.0f;
    flash = 0.0f;
    hats = 0.0f;
    zoom = 0.9f;
    yaw = 2.0f * kPi * hash01 (seed, 0, kHashK1, 1274556255u);
    cores.clear();
    cores.reserve (12);

    // Cores: tries at points of a ball squashed to 0.7 in height, none nearer another than
    // the gap. The first try always lands, so there is at least one.
    const int wanted = 6 + (int) (6.0f * hash01 (seed, 0, kHashK1, 4189644037u));
    for (int t = 0; t < kCoreTries && (int) cores.size() < wanted; ++t)
    {
        const auto ti = (std::uint32_t) t;
        // An even height together with an even angle spreads directions evenly over a sphere,
        // without crowding at the poles.
        const float z = 2.0f * hash01 (seed, ti, kHashK2, 747153807u) - 1.0f;
        const float phi = 2.0f * kPi * hash01 (seed, ti, kHashK2, 1415419070u);
        // The cube root offsets the larger volume further out, so the cores don't bunch towards
        // the middle; 0.25 keeps them off the centre itself.
        const float r = 0.25f + 0.75f * std::cbrt (hash01 (seed, ti, kHashK2, 2083684333u));
        const float ring = std::sqrt (std::max (1.0f - z * z, 0.0f)) * r;
        const float x = std::cos (phi) * ring, y = 0.7f * z * r, zz = std::sin (phi) * ring;

        bool crowded = false;
        for (const auto& c : cores)
        {
            const float dx = c.x - x, dy = c.y - y, dz = c.z - zz;
            if (std::sqrt (dx * dx + dy * dy + dz * dz) < kMinCoreGap)
                crowded = true;
        }
        if (crowded)
            continue;

        // Traits are drawn by the core's number, positions by the try's, so refused tries don't
        // change the traits a core gets.
        const auto k = (std::uint32_t) cores.size();
        Core c;
        c.x = x;
        c.y = y;
        c.z = zz;
        c.size = 0.17f + 0.25f * hash01 (seed, k, kHashK2, 2751949596u);
        c.spin = 0.35f + 0.5f * hash01 (seed, k, kHashK2, 4088480122u);
        if (hash01 (seed, k, kHashK2, 3420214859u) < 0.5f)
            c.spin = -c.spin;
        c.tiltA = 2.4f * (hash01 (seed, k, kHashK2, 461778089u) - 0.5f);
        c.tiltB = 1.6f * (hash01 (seed, k, kHashK2, 1130043352u) - 0.5f);
        c.winding = 2.2f + 2.4f * hash01 (seed, k, kHashK2, 1798308615u);
        c.arms = 2 + (int) (2.6f * hash01 (seed, k, kHashK2, 2466573878u));
        c.glow = 0.0f;
        cores.push_back (c);
    }
    // Largest first, because sparks choose low indices more often and the big cores should get
    // more of them.
    stableSortFew (cores.begin(), cores.end(), [] (const Core& a, const Core& b) { return a.size > b.size; });
    const int coreCount = (int) cores.size();

    tilts.reserve (12);
    tilts.resize (cores.size());
    // Both angles are fixed for the life, so step can tilt thousands of sparks without a sine for
    // each.
    for (size_t c = 0; c < cores.size(); ++c)
        tilts[c] = { std::cos (cores[c].tiltA), std::sin (cores[c].tiltA), std::cos (cores[c].tiltB), std::sin (cores[c].tiltB) };

    // For each core the others by distance (then index): a bridge goes to the nearest or the
    // second nearest.
    int neighbours[12][12] {};
    for (int a = 0; a < coreCount; ++a)
    {
        int n = 0;
        for (int j = 0; j < coreCount; ++j)
            if (j != a)
                neighbours[a][n++] = j;
        // Squared distances are enough here, since they sort in the same order as the distances.
        auto gap = [&] (int j) {
            const float dx = cores[(size_t) j].x - cores[(size_t) a].x, dy = cores[(size_t) j].y - cores[(size_t) a].y,
                        dz = cores[(size_t) j].z - cores[(size_t) a].z;
            return dx * dx + dy * dy + dz * dz;
        };
        stableSortFew (neighbours[a], neighbours[a] + n, [&] (int p, int q) { return gap (p) < gap (q); });
    }

    // The full number is made whatever the density is, because the knob may move during the life
    // and step just uses more or fewer from the front. Kinds are drawn for each spark by itself,
    // so a front part holds a similar mix.
    sparks.resize ((size_t) kSparks);
    const float seedWave = (float) (seed % 97u);
    for (int i = 0; i < kSparks; ++i)
    {
        const auto ii = (std::uint32_t) i;
        auto v = [&] (std::uint32_t salt) { return hash01 (seed, ii, kHashK1, salt); };
        Spark& s = sparks[(size_t) i];

        const float z = 2.0f * v (2593068412u) - 1.0f;
        const float phi = 2.0f * kPi * v (544923635u);
        const float ring = std::sqrt (std::max (1.0f - z * z, 0.0f));
        float dx = ring * std::cos (phi), dy = ring * std::sin (phi), dz = z;

        const float q = v (483556278u), w = v (2791746154u);
        // Six in ten sparks form a shell between 0.72 and 1, the rest fill the inside from 0.1 to
        // 0.85. The small powers push both groups towards their outer limit.
        const float base = q < 0.6f ? 0.72f + 0.28f * std::pow (w, 0.3f) : 0.1f + 0.75f * std::pow (w, 0.55f);
        // Waves over the direction dent and swell the shell, so the burst isn't a smooth ball; the
        // seed shifts them.
        s.radius = base * (1.0f + 0.32f * std::sin (5.1f * dx + seedWave) * std::sin (3.7f * dy + 4.3f * dz)
                           + 0.12f * std::sin (9.0f * dx + 11.0f * dy));

        if (v (743601377u) < 0.07f)
        {
            // About 7 % are squeezed towards the poles and pushed outwards, up to 1.25, which
            // makes two jets. Their direction is no longer of length 1, which the division below
            // restores.
            dx *= 0.15f;
            dy = v (2990423896u) < 0.5f ? -1.0f : 1.0f;
            dz *= 0.15f;
            s.radius = std::min (1.4f * s.radius, 1.25f);
        }
        const float length = std::max (std::sqrt (dx * dx + dy * dy + dz * dz), 0.0001f);
        s.dx = dx / length;
        s.dy = dy / length;
        s.dz = dz / length;
        s.other = 0;

        // One draw sorts the sparks: 74 % go to a core, 18 % to bridges and 8 % far out. With a
        // single core there is nothing to bridge, so that share goes far out too.
        const float c = v (942279119u);
        if (c < 0.74f)
        {
            // The power favours low indices, the larger cores: with 8 cores a draw of 0.5 becomes
            // 0.33, then 2.64 and core 2, where an even choice would give 4.
            s.core = std::clamp ((int) (std::pow (v (3189101638u), 1.6f) * (float) coreCount), 0, coreCount - 1);
            const Core& core = cores[(size_t) s.core];
            const float size = core.size;
            float spread, thickness;
            if (v (1140956861u) < 0.14f)
            {
                // About one in seven sits in a round bulge; the wide spread of 3 radians blurs the
                // arms there.
                s.reach = std::abs (bell (seed, ii, 3387768628u, 2683587367u, 1275194125u, 1979392538u)) * 0.22f * size;
                spread = 3.0f;
                thickness = 0.14f;
                s.bright = 0.34f + 0.3f * v (1736990087u);
            }
            else
            {
                // Falls off exponentially, from 0.12 core sizes to about 2.37. The factor 0.95
                // keeps the logarithm away from zero.
                s.reach = (0.12f - 0.75f * std::log (1.0f - 0.95f * v (1339634603u))) * size;
                spread = 0.22f + 0.075f * s.reach / size;
                thickness = 0.035f;
                const float b = v (1736990087u);
                // The cube leaves most sparks dim and a few bright: a draw of 0.5 gives 0.18, a
                // draw of 1 gives 0.51.
                s.bright = 0.13f + 0.38f * b * b * b;
            }
            // Picks one of the evenly spaced arms: with 3 arms a draw of 0.5 gives arm 1, a third
            // of a turn.
            const float arm = std::floor (v (3586457122u) * (float) core.arms) * 2.0f * kPi / (float) core.arms;
            s.angle = arm + spread * bell (seed, ii, 1538312345u, 834120076u, 129927807u, 3720702834u);
            s.height = thickness * size * bell (seed, ii, 3785134864u, 3080942595u, 2376750326u, 1672558057u);
            s.along = 0.0f;
        }
        else if (c < 0.92f && coreCount >= 2)
        {
            // For a bridge, reach holds no distance but the index of its first core; step turns it
            // back into an int. other is the second core.
            s.core = -1;
            const int a = (int) (v (3983812606u) * (float) coreCount) % coreCount;
            // With two cores there is one neighbour, so the upper limit is entry 0.
            const int pick = std::min ((int) (2.0f * v (1935667829u)), coreCount - 2);
            s.other = neighbours[a][pick];
            s.reach = (float) a;
            s.along = v (4182490348u);
            s.height = bell (seed, ii, 2134345571u, 1430153302u, 725961033u, 21768764u) * 0.03f;
            s.angle = 2.0f * kPi * v (86200794u);
            s.bright = 0.09f + 0.16f * v (2333023313u);
        }
        else
        {
            s.core = -2;
            s.reach = 1.25f + 0.9f * v (284878536u);
            s.angle = s.height = s.along = 0.0f;
            const float b = v (2531701055u);
            s.bright = 0.04f + 0.14f * b * b * b * b;
        }
    }

    // Two numbers for each spark of a core: its angle at spin 0 and how fast it turns with spin.
    // The other sparks keep zeros that step doesn't read.
    spiral.assign ((size_t) kSparks * 2, 0.0f);
    wobbleWaves.assign ((size_t) kSparks * 6, 0.0f);
    for (size_t i = 0; i < (size_t) kSparks; ++i)
    {
        const Spark& s = sparks[i];
        if (s.core >= 0)
        {
            const Core& c = cores[(size_t) s.core];
            // The logarithm winds the arm with distance; 0.08 keeps it finite at the centre.
            spiral[2 * i] = s.angle + c.winding * std::log (s.reach / c.size + 0.08f);
            // Inner parts turn faster: the factor is 2.35 at the centre and 0.91 one core size
            // out.
            spiral[2 * i + 1] = c.spin * (0.55f + 0.45f * c.size / (0.25f * c.size + s.reach));
        }
        // Phases come from the direction, so neighbouring sparks wobble together. Their sines and
        // cosines are stored because step combines them with the turn of the frame by the addition
        // rule.
        const float phases[3] = { 7.0f * s.dy + 3.0f * s.dz, 6.0f * s.dz + 4.0f * s.dx, 8.0f * s.dx + 2.0f * s.dy };
        for (size_t w = 0; w < 3; ++w)
        {
            wobbleWaves[6 * i + 2 * w] = std::sin (phases[w]);
            wobbleWaves[6 * i + 2 * w + 1] = std::cos (phases[w]);
        }
    }

    points.assign ((size_t) kSparks * 3, 0.0f);
    lastScreen.assign ((size_t) kSparks * 2, 0.0f);
    // With nothing marked as drawn, the first frame of a life makes no streaks from places of the
    // last one.
    drawn.assign ((size_t) kSparks, 0);
}

// Advances flashes, glow and camera even when the tables are not there, and writes points just
// when they are. Work stops at count, so sparks beyond it keep old positions.
void Universe::step (const Knobs& rawKnobs, const Clock& rawClock, float rawDt) noexcept
{
    const Knobs knobs = saneKnobs (rawKnobs);
    const Clock clock = models::heldClock (rawClock);
    const float dt = models::heldStep (rawDt);
    const Drive& drive = clock.drive;

    age = clock.age;
    // Counted as unsigned because signed overflow is undefined.
    const auto f0 = (std::uint32_t) frame;
    frame = (int) (f0 + 1u); // counts on for ever, wrapping

    spin += (1.5f * knobs.motion + 0.25f) * dt * (1.0f + 0.6f * drive.swell);
    flash = std::max (clock.hitOnset ? 0.55f + 0.45f * drive.hit : 0.0f, flash * std::exp (-5.0f * dt));
    hats = drive.hats;

    const float glowKeep = std::exp (-2.5f * dt);
    for (auto& c : cores)
        c.glow *= glowKeep;
    // Multiplying the frame number by a large odd constant scatters the choice, so snares close
    // together tend to light different cores.
    if (clock.snareOnset && ! cores.empty())
        cores[(size_t) (((std::uint32_t) frame * 2654435761u) % (std::uint32_t) cores.size())].glow = 1.0f;

    const Shape shape = shapeAt (age);
    const int count = std::min (countAt (knobs.density), (int) sparks.size());
    const bool usable = points.size() >= sparks.size() * 3 && tilts.size() == cores.size() && ! cores.empty()
                        && spiral.size() >= sparks.size() * 2 && wobbleWaves.size() >= sparks.size() * 6;

    if (usable && age < 0.05f)
    {
        // Before the burst: a point that trembles anew every frame and swells with each hit.
        const float swell = 0.004f + 0.01f * flash;
        for (int i = 0; i < count; ++i)
        {
            const Spark& s = sparks[(size_t) i];
            // A new draw each frame, from the seed plus the frame number, makes the point flicker.
            const float j = hash01 (seed + f0, (std::uint32_t) i, kHashK1, 981052385u);
            const float r = s.radius * swell * (0.4f + 0.6f * j);
            float* p = points.data() + (size_t) i * 3;
            p[0] = s.dx * r;
            p[1] = s.dy * r;
            p[2] = s.dz * r;
        }
    }
    else if (usable)
    {
        const float cosTwist = std::cos (shape.twist), sinTwist = std::sin (shape.twist);
        const bool twisting = shape.end > 0.0f;
        const bool settling = shape.settle > 0.0f;
        const float bridgeWave = 0.2f * spin;
        const int coreCount = (int) cores.size();
        // sin (phase + k spin) from the fixed phase's sine and cosine and the frame's turn.
        const float waveCos[3] = { std::cos (1.3f * spin), std::cos (1.1f * spin), std::cos (0.9f * spin) };
        const float waveSin[3] = { std::sin (1.3f * spin), std::sin (1.1f * spin), std::sin (0.9f * spin) };

        for (int i = 0; i < count; ++i)
        {
            const Spark& s = sparks[(size_t) i];
            // The free flight along the spark's own direction; what follows blends it towards the
            // structure.
            float x = s.dx * s.radius * shape.burst;
            float y = s.dy * s.radius * shape.burst;
            float z = s.dz * s.radius * shape.burst;
            if (shape.wobble > 0.0f)
            {
                const float* wave = wobbleWaves.data() + (size_t) i * 6;
                x += shape.wobble * (wave[0] * waveCos[0] + wave[1] * waveSin[0]);
                y += shape.wobble * (wave[2] * waveCos[1] + wave[3] * waveSin[1]);
                z += shape.wobble * (wave[4] * waveCos[2] + wave[5] * waveSin[2]);
            }

            if (settling)
            {
                float tx, ty, tz;
                if (s.core >= 0)
                {
                    const int ci = std::min (s.core, coreCount - 1);
                    const Core& c = cores[(size_t) ci];
                    const Tilt& t = tilts[(size_t) ci];
                    // A logarithmic spiral whose inner part turns faster.
                    const float phi = spiral[(size_t) i * 2] + spin * spiral[(size_t) i * 2 + 1];
                    // The disc lies in X and Y0 with H as its thickness. It is tilted first about
                    // the x axis, then about the z axis, in the order the stored angles expect.
                    const float X = s.reach * std::cos (phi), Y0 = s.reach * std::sin (phi), H = s.height;
                    const float Y = H * t.cosA - Y0 * t.sinA;
                    const float Z = H * t.sinA + Y0 * t.cosA;
                    const float Xb = X * t.cosB - Y * t.sinB;
                    const float Yb = X * t.sinB + Y * t.cosB;
                    // A snare's glow widens the core's disc by up to a quarter. The stretch moves
                    // the centre alone, so galaxies drift apart without growing.
                    const float lit = 1.0f + 0.25f * c.glow;
                    tx = c.x * shape.stretch + lit * Xb;
                    ty = c.y * shape.stretch + lit * Yb;
                    tz = c.z * shape.stretch + lit * Z;
                }
                else if (s.core == -1)
                {
                    const Core& a = cores[(size_t) std::clamp ((int) s.reach, 0, coreCount - 1)];
                    const Core& b = cores[(size_t) std::clamp (s.other, 0, coreCount - 1)];
                    // A small wave that travels along the bridge as spin grows.
                    const float w = 0.03f * std::sin (9.0f * s.along + s.angle + bridgeWave);
                    const float lx = (a.x + (b.x - a.x) * s.along) * shape.stretch;
                    const float ly = (a.y + (b.y - a.y) * s.along) * shape.stretch;
                    const float lz = (a.z + (b.z - a.z) * s.along) * shape.stretch;
                    tx = lx + s.height + w;
                    ty = ly + 0.6f * s.height + 0.5f * w;
                    tz = lz + 0.8f * s.height;
                }
                else
                {
                    const float far = s.reach * shape.stretch;
                    tx = s.dx * far;
                    ty = s.dy * far;
                    tz = s.dz * far;
                }
                // Sparks of small radius settle first.
                const float k = smoothstep ((1.15f - 0.3f * s.radius) * shape.settle);
                x += k * (tx - x);
                y += k * (ty - y);
                z += k * (tz - z);
            }

            const float swell = 1.0f + 0.06f * flash * (s.radius + 0.4f);
            x *= swell;
            y *= swell;
            z *= swell;
            // Turns the cloud about the vertical by up to 5 radians while fold shrinks it to a
            // point at the end of the life.
            if (twisting)
            {
                const float tx = x * cosTwist - z * sinTwist;
                const float tz = x * sinTwist + z * cosTwist;
                x = tx * shape.fold;
                y *= shape.fold;
                z = tz * shape.fold;
            }
            float* p = points.data() + (size_t) i * 3;
            p[0] = x;
            p[1] = y;
            p[2] = z;
        }
    }

    // The camera turns slowly and pulls back as the universe stretches, in again as it folds.
    yaw += dt * (0.04f + 0.22f * knobs.motion);
    // zoom is the half height of the view, so a larger value shows things smaller. It reaches 1.15
    // at full stretch and about 0.52 at the end.
    const float targetZoom = (age < 0.05f ? 0.9f : 0.74f * shape.stretch) * (1.0f - 0.55f * shape.end);
    // The limit of 1 keeps a long frame from shooting past the target.
    zoom += std::min (1.5f * dt, 1.0f) * (targetZoom - zoom);
}

void Universe::draw (const Lines& lines, const Knobs& rawKnobs)
{
    const Knobs knobs = saneKnobs (rawKnobs);
    const int count = std::min (countAt (knobs.density), (int) sparks.size());
    if (points.size() < sparks.size() * 3 || lastScreen.size() < sparks.size() * 2 || drawn.size() < sparks.size())
        return;

    const float pitch = 0.38f + 0.12f * std::sin (0.07f * spin);
    // 7200 is 360 / 0.05, so the scale stays continuous where the limit takes over.
    const float scale = zoom > 0.05f ? 360.0f / zoom : 7200.0f;
    const float cosYaw = std::cos (yaw), sinYaw = std::sin (yaw);
    const float cosPitch = std::cos (pitch), sinPitch = std::sin (pitch);
    const float depthScale = 1.0f / (3.2f * std::max (zoom, 1.0e-3f));

    // Warm just after the burst, blue later; brighter while the cores turn.
    const float heat = 1.0f - smoothstep ((age - 0.05f) / 0.33f);
    // Rises to 2.8 by age 0.6 and is back at 1 by 0.97.
    const float gain = 1.0f + 1.8f * smoothstep ((age - 0.3f) / 0.3f) * (1.0f - smoothstep ((age - 0.9f) / 0.07f));
    const float tintR = 0.78f + 0.22f * heat, tintG = 0.84f - 0.04f * heat, tintB = 1.0f - 0.38f * heat;
    const bool early = age < 0.05f;
    const float lit = (1.0f + 0.35f * flash) * (1.0f + 0.9f * heat);
    const bool sparkling = hats > 0.05f;
    const auto sparkleSeed = (std::uint32_t) frame;
    const int coreCount = (int) cores.size();

    // One streak a spark, written in place: the frame's vertices grow once, not per spark.
    float* vertex = nullptr;
    if (lines.out != nullptr)
    {
        // Ten floats a spark: two ends with x, y and a colour each. The pointer stays good because
        // nothing else adds to the list during the loop. Without an output list the loop still
        // runs, so the last places stay current.
        const size_t base = lines.out->size();
        lines.out->resize (base + (size_t) count * 10);
        vertex = lines.out->data() + base;
    }

    for (int i = 0; i < count; ++i)
    {
        const Spark& s = sparks[(size_t) i];
        const float* p = points.data() + (size_t) i * 3;
        const float x = p[0], y = p[1], z = p[2];

        const float d1 = x * sinYaw + z * cosYaw;
        const float depth = y * sinPitch + d1 * cosPitch;
        const float w = 1.0f + depth * depthScale;
        // Limits the enlargement to 4, which is 1 / 0.25, for sparks close to or behind the eye.
        const float persp = w > 0.25f ? 1.0f / w : 4.0f;
        const float sx = 640.0f + (x * cosYaw - z * sinYaw) * persp * scale;
        const float sy = 360.0f - (y * cosPitch - d1 * sinPitch) * persp * scale;

        float b = early ? 0.55f : s.bright * persp * persp * lit;
        if (s.core >= 0 && coreCount > 0)
            b *= 1.0f + 2.5f * cores[(size_t) std::min (s.core, coreCount - 1)].glow;
        // A fresh quarter of the sparks is chosen each frame, so the hats glitter instead of
        // lighting fixed ones.
        if (sparkling && hash01 (sparkleSeed, (std::uint32_t) i, kHashK1, 1202324218u) < 0.25f)
            b *= 1.0f + 2.5f * hats * hash01 (sparkleSeed, (std::uint32_t) i, kHashK1, 3449146737u);
        b = std::min (b * gain, 1.0f);

        float* last = lastScreen.data() + (size_t) i * 2;
        // The fallback is a dash one pixel long, used for a spark's first frame and for leaps of
        // more than 90 pixels, which would draw a line across the picture.
        float fromX = sx - 1.0f, fromY = sy, f = 1.0f;
        if (drawn[(size_t) i] != 0)
        {
            const float ex = sx - last[0], ey = sy - last[1];
            const float distance = std::sqrt (ex * ex + ey * ey);
            if (distance <= 90.0f)
            {
                // A spark that hardly moved keeps the one-pixel width; a segment of almost no
                // length could vanish.
                if (distance < 1.0f)
                {
                    fromY = last[1];
                }
                else
                {
                    fromX = last[0];
                    fromY = last[1];
                    if (distance > 6.0f)
                        f = std::sqrt (6.0f / distance);
                }
            }
        }
        const float c = b * f;
        if (vertex != nullptr)
        {
            const float r = tintR * c, g = tintG * c, bl = tintB * c;
            const float v[10] = { Lines::clipX (fromX), Lines::clipY (fromY), r, g, bl, Lines::clipX (sx), Lines::clipY (sy), r, g, bl };
            std::copy (v, v + 10, vertex);
            vertex += 10;
        }
        // Kept unclipped, so the next streak is measured from the true place even when it lies
        // outside the picture.
        last[0] = sx;
        last[1] = sy;
        drawn[(size_t) i] = 1;
    }
}
} // namespace oska::glimmora::grow
