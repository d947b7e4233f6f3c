/*
 * Grows a branching tree over a picture of 1280 by 720 pixels and hands it out as line segments.
 * reset scatters soil points, sorts them into cells and plants the roots; step runs growth steps
 * until their number fits the age, then refreshes the subtree weights and the pulses; draw reads
 * that state and changes none of it. New nodes enter through append, which keeps the grid and the
 * nearest node of the soil points up to date, so summing the pulls needs no search through the
 * nodes. reset must come before the first step, since without the grid nothing grows.
 */
#include "glimmora/generators/Roots.h"

#include "glimmora/generators/ModelInput.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora::grow
{
namespace
{
constexpr float kPi = 3.14159265358979f;
using models::circle;
// 54 by 31 cells of 24 pixels cover 1296 by 744 pixels, a little more than the picture, so its
// right and bottom edges still fall in cells of their own.
constexpr int kCells = Roots::kGridColumns * Roots::kGridRows;

// Room made once, so that a life's growth fills what is there instead of asking for more:
// a tree of the densest soil stays well below these.
constexpr size_t kNodeRoom = 16384;
constexpr size_t kCellRoom = 48;
// Matches the 1500 + 500 points that reset asks for at density 1.
constexpr size_t kSoilRoom = 2000;

int clampCell (int v, int hi) noexcept
{
    return std::clamp (v, 0, hi);
}

int cellColumn (float x) noexcept
{
    // The float is clamped before the cast because a value outside int's range has no defined
    // conversion. x = 1279 gives 53.29 and so column 53; x = -50 is held at -1 and ends in column
    // 0.
    return clampCell ((int) std::clamp (x / Roots::kCell, -1.0f, 1.0e4f), Roots::kGridColumns - 1);
}

int cellRow (float y) noexcept
{
    return clampCell ((int) std::clamp (y / Roots::kCell, -1.0f, 1.0e4f), Roots::kGridRows - 1);
}

} // namespace

const Roots::Settings& Roots::settingsOf (bool fine) noexcept
{
    // The numbers depend on each other. Five cells of 24 pixels span 120, no less than either
    // reach, so the window of offerToSoil misses no point a node could pull. The spacing stays
    // below the step (3.3 against 6, 3.85 against 7), or a node's own parent would crowd it out.
    // The kill distances stay below one cell, which grow relies on.
    static const Settings kSettings[2] = {
        { 120.0f, 5, 6.0f, 0.55f * 6.0f, 9.0f, 0.55f, 4.0f },
        { 100.0f, 5, 7.0f, 0.55f * 7.0f, 11.0f, 0.7f, 6.0f },
    };
    return kSettings[fine ? 1 : 0];
}

int Roots::cellOf (float x, float y) noexcept
{
    return cellRow (y) * kGridColumns + cellColumn (x);
}

// A number out of range or a grid not yet built is passed over in silence; the node is then
// unknown to the crowding test in grow.
void Roots::index (int i)
{
    if (i < 0 || (size_t) i >= nodes.size() || grid.size() != (size_t) kCells)
        return;
    grid[(size_t) cellOf (nodes[(size_t) i].x, nodes[(size_t) i].y)].push_back (i);
}

// The node must be stored before its index can be filed, and filed before the next candidate of
// the same growth step is tested. Storing may move the nodes, so a reference into them must not be
// used after this call.
void Roots::append (const Node& node)
{
    nodes.push_back (node);
    const int i = (int) nodes.size() - 1;
    index (i);
    offerToSoil (i);
}

void Roots::offerToSoil (int i)
{
    // Each free point keeps the node a search of the cells around it would take: the nearest
    // strictly within reach, and of equals the one met first going row by row through the cells
    // (lower cell, then lower index). A new node can only win the points whose search window
    // holds its cell, which are the points of the cells around the node's own.
    if (soilCellStart.size() != (size_t) kCells + 1)
        return;
    const Node& node = nodes[(size_t) i];
    const int cell = cellOf (node.x, node.y);
    const int cx = cell % kGridColumns, cy = cell / kGridColumns;
    const int radius = settingsOf (fine).cellRadius;
    for (int row = std::max (cy - radius, 0); row <= std::min (cy + radius, kGridRows - 1); ++row)
        for (int col = std::max (cx - radius, 0); col <= std::min (cx + radius, kGridColumns - 1); ++col)
        {
            const int c = row * kGridColumns + col;
            for (int k = soilCellStart[(size_t) c]; k < soilCellStart[(size_t) c + 1]; ++k)
            {
                const auto p = (size_t) soilByCell[(size_t) k];
                if (soilFree[p] == 0)
                    continue;
                const float dx = soilX[p] - node.x, dy = soilY[p] - node.y;
                const float d2 = dx * dx + dy * dy;
                const int held = soilNearest[p];
                // soilBest starts at the squared reach with no node held, so the strict test also
                // enforces the reach, and a point exactly at the reach is refused because a tie
                // needs a held node. The tie rule gives the same winner in whatever order the
                // nodes arrive.
                if (d2 < soilBest[p]
                    || (d2 == soilBest[p] && held >= 0
                        && (cell < soilNearestCell[p] || (cell == soilNearestCell[p] && i < held))))
                {
                    soilBest[p] = d2;
                    soilNearest[p] = i;
                    soilNearestCell[p] = cell;
                }
            }
        }
}

// Builds a life from the seed and two knobs. fine has to be set before the settings are looked up,
// and both the grid and the soil tables must stand before the first append, which writes to them.
void Roots::reset (std::uint32_t newSeed, const Knobs& rawKnobs)
{
    const Knobs knobs = saneKnobs (rawKnobs);

    seed = newSeed;
    fine = knobs.detail > 0.62f;
    age = 0.0f;
    time = 0.0f;
    steps = 0;
    maxDepth = 1;
    done = false;
    nodes.clear();
    pulses.clear();
    if (grid.size() != (size_t) kCells)
        grid.resize ((size_t) kCells);
    // Clearing keeps each cell's storage, so the next life files its nodes in the same room.
    for (auto& cell : grid)
    {
        cell.clear();
        cell.reserve (kCellRoom);
    }
    nodes.reserve (kNodeRoom);
    weight.reserve (kNodeRoom);
    children.reserve (kNodeRoom);
    pullX.reserve (kNodeRoom);
    pullY.reserve (kNodeRoom);
    pullCount.reserve (kNodeRoom);
    fresh.reserve (kNodeRoom);
    // step may add a hit and a snare before it trims to kMaxPulses, hence two places more.
    pulses.reserve (kMaxPulses + 2);

    // The soil: points kept with a chance that follows a wavy density over the picture.
    soilX.clear();
    soilY.clear();
    soilX.reserve (kSoilRoom);
    soilY.reserve (kSoilRoom);
    const int c = (int) (1500.0f * knobs.density);
    const size_t wanted = (size_t) (c + 500);
    // Eight tries for each wanted point: even at the lowest chance of 0.3 that gives about 2.4
    // times as many as needed, and the limit ends the loop whatever the draws are. Density 0.5
    // makes c 750, so 1250 points are wanted and 10000 tries allowed.
    const int tries = 8 * c + 4000;
    const float ph1 = 2.0f * kPi * hash01 (seed, 0, kHashK1, 4189644037u);
    const float ph2 = 2.0f * kPi * hash01 (seed, 0, kHashK1, 2141499260u);
    for (int t = 0; t < tries && soilX.size() < wanted; ++t)
    {
        // Draws are numbered by the try, not by the point kept, so a refused try shifts nothing
        // after it. For one seed a denser soil therefore begins with the very points of a thinner
        // one.
        const auto ti = (std::uint32_t) t;
        const float x = 30.0f + 1220.0f * hash01 (seed, ti, kHashK1, 3647824479u);
        const float y = 24.0f + 672.0f * hash01 (seed, ti, kHashK1, 1599679702u);
        const float dens = 0.5f + 0.5f * std::sin (0.009f * x + ph1) * std::sin (0.014f * y + ph2);
        // dens runs from 0 to 1, so the chance runs from 0.3 in the thin places to 1 in the dense
        // ones; no region is left bare by rule.
        if (hash01 (seed, ti, kHashK1, 3846502221u) <= 0.3f + 0.7f * dens)
        {
            soilX.push_back (x);
            soilY.push_back (y);
        }
    }
    soilFree.assign (soilX.size(), 1);

    // The soil by cell, so that a new node meets only the points near it.
    const float reach = settingsOf (fine).reach;
    // -1 together with the squared reach stands for "no node near enough yet"; offerToSoil lowers
    // the distance from there.
    soilNearest.assign (soilX.size(), -1);
    soilNearestCell.assign (soilX.size(), -1);
    soilBest.assign (soilX.size(), reach * reach);
    soilCellStart.assign ((size_t) kCells + 1, 0);
    // Counts go one slot late so that the running sum turns them into starts: cells with 2, 0 and
    // 3 points give 0, 2, 2, 5, the last entry being the total.
    for (size_t p = 0; p < soilX.size(); ++p)
        soilCellStart[(size_t) cellOf (soilX[p], soilY[p]) + 1] += 1;
    for (size_t c = 0; c < (size_t) kCells; ++c)
        soilCellStart[c + 1] += soilCellStart[c];
    soilByCell.assign (soilX.size(), 0);
    soilPlaced.assign ((size_t) kCells, 0);
    for (size_t p = 0; p < soilX.size(); ++p)
    {
        const auto c = (size_t) cellOf (soilX[p], soilY[p]);
        // soilPlaced holds how many places of the cell are filled, so its points end up side by
        // side in rising order.
        soilByCell[(size_t) (soilCellStart[c] + soilPlaced[c]++)] = (int) p;
    }

    // The roots: at the centre, along the bottom edge or inside the picture.
    const float v = hash01 (seed, 0, kHashK1, 2809764523u);
    if (v < 0.5f)
    {
        append ({ 640.0f, 360.0f, -1, 0, 0.0f });
    }
    else
    {
        // Three times the draw, cut to a whole number, plus one: a draw of 0.5 gives 1.5, then 1,
        // then 2 roots.
        const int count = (int) (3.0f * hash01 (seed, 0, kHashK1, 761619746u)) + 1;
        for (int r = 0; r < count; ++r)
        {
            const auto ri = (std::uint32_t) r;
            if (v < 0.75f)
                append ({ 1280.0f * (0.3f + 0.4f * hash01 (seed, ri, kHashK2, 1032529525u)), 694.0f, -1, 0, 0.0f });
            else
                append ({ 1280.0f * (0.15f + 0.7f * hash01 (seed, ri, kHashK2, 1700794788u)),
                          720.0f * (0.15f + 0.7f * hash01 (seed, ri, kHashK2, 2369060051u)), -1, 0, 0.0f });
        }
    }
    // A lone root is its own single tip. With the sizes matched here, draw can use the counts
    // before the first step has run.
    weight.assign (nodes.size(), 1);
    children.assign (nodes.size(), 0);
}

// Works on the n nodes present at the start; those made here are pulled from the next growth step
// on. If neither growth nor rescue makes a node, done is set and step calls this no more until
// reset.
void Roots::grow()
{
    const Settings& set = settingsOf (fine);
    const float kill2 = set.kill * set.kill;
    const float spacing2 = set.spacing * set.spacing;
    const size_t n = nodes.size();

    pullX.assign (n, 0.0f);
    pullY.assign (n, 0.0f);
    pullCount.assign (n, 0);
    fresh.clear();

    // Pull: every free point pulls its nearest node within reach; a tiny tree also notes the
    // closest far point, so that a root can jump towards soil beyond its reach.
    float rescueBest = 1.0e9f;
    int rescuePoint = -1, rescueNode = -1;
    for (size_t p = 0; p < soilX.size(); ++p)
    {
        if (soilFree[p] == 0)
            continue;
        const float px = soilX[p], py = soilY[p];
        const int nearest = soilNearest[p];
        const float best = soilBest[p];
        if (nearest >= 0)
        {
            // best is a squared distance. Dividing by its root makes near and far points pull
            // equally hard, and the floor avoids a division by zero where a point lies on the
            // node.
            const float d = std::max (std::sqrt (best), 0.001f);
            pullX[(size_t) nearest] += (px - nodes[(size_t) nearest].x) / d;
            pullY[(size_t) nearest] += (py - nodes[(size_t) nearest].y) / d;
            pullCount[(size_t) nearest] += 1;
        }
        else if (n >= 1 && n <= 3)
        {
            for (size_t i = 0; i < n; ++i)
            {
                const float dx = px - nodes[i].x, dy = py - nodes[i].y;
                const float d = std::sqrt (dx * dx + dy * dy);
                if (d < rescueBest)
                {
                    rescueBest = d;
                    rescuePoint = (int) p;
                    rescueNode = (int) i;
                }
            }
        }
    }

    // Grow: each pulled node takes one step along its pull, unless that leaves the picture or
    // crowds a node already there (also one made earlier in this step).
    const std::uint32_t turnSalt = 2654435769u + (std::uint32_t) steps * 2246822519u;
    for (size_t b = 0; b < n; ++b)
    {
        if (pullCount[b] == 0)
            continue;
        const float sx = pullX[b], sy = pullY[b];
        // Pulls from opposite sides can cancel, and atan2 would then turn rounding noise into a
        // direction.
        if (std::sqrt (sx * sx + sy * sy) < 0.001f)
            continue;
        // A fine tree rounds to multiples of 45 degrees: 1.0 radian is 1.27 such parts, becomes 1
        // and so 0.785. A coarse one bends by up to 0.175 radians, about 10 degrees, to either
        // side.
        float a = std::atan2 (sy, sx);
        if (fine)
            a = (kPi / 4.0f) * std::round (a / (kPi / 4.0f));
        else
            a += (hash01 (seed, (std::uint32_t) b, kHashK1, turnSalt) - 0.5f) * 0.35f;

        const Node& from = nodes[b];
        const float qx = from.x + set.step * std::cos (a);
        const float qy = from.y + set.step * std::sin (a);
        if (qx < 2.0f || qx > 1278.0f || qy < 2.0f || qy > 718.0f)
            continue;

        // The spacing is far below a cell's 24 pixels, so the candidate's cell and its neighbours
        // hold whatever could crowd it. The clamps keep the window inside the grid, and testing
        // crowded in both outer loops ends them where break leaves just the innermost.
        const int cx = cellColumn (qx), cy = cellRow (qy);
        bool crowded = false;
        for (int row = std::max (cy, 1) - 1; row <= std::min (cy, kGridRows - 2) + 1 && ! crowded; ++row)
            for (int col = std::max (cx, 1) - 1; col <= std::min (cx, kGridColumns - 2) + 1 && ! crowded; ++col)
                for (int i : grid[(size_t) (row * kGridColumns + col)])
                {
                    const float dx = qx - nodes[(size_t) i].x, dy = qy - nodes[(size_t) i].y;
                    if (dx * dx + dy * dy < spacing2)
                    {
                        crowded = true;
                        break;
                    }
                }
        if (crowded)
            continue;

        // Read while from is still valid: append may move the nodes.
        const int depth = from.depth + 1;
        append ({ qx, qy, (int) b, depth, age });
        fresh.push_back ((int) nodes.size() - 1);
    }

    // Rescue: a tiny tree that grew nothing jumps three steps towards the closest far point.
    if (fresh.empty() && rescuePoint >= 0)
    {
        // The far point has no node within reach, so it lies at least 100 pixels away while the
        // jump is 18 or 21. The new node thus lands between two places inside the picture and
        // needs no edge test.
        const Node& from = nodes[(size_t) rescueNode];
        const float dx = soilX[(size_t) rescuePoint] - from.x, dy = soilY[(size_t) rescuePoint] - from.y;
        const float d = std::max (std::sqrt (dx * dx + dy * dy), 1.0f);
        const int depth = from.depth + 1;
        append ({ from.x + dx / d * 3.0f * set.step, from.y + dy / d * 3.0f * set.step, rescueNode, depth, age });
        fresh.push_back ((int) nodes.size() - 1);
    }

    // Kill: what a new node reaches stops attracting. The kill distance is under a cell, so
    // only the points of the cells around the node can be taken.
    for (int f : fresh)
    {
        // Roots planted by reset don't pass through here, so points close to a root go on pulling
        // until a grown node takes them.
        const float fx = nodes[(size_t) f].x, fy = nodes[(size_t) f].y;
        const int cell = cellOf (fx, fy);
        const int cx = cell % kGridColumns, cy = cell / kGridColumns;
        for (int row = std::max (cy - 1, 0); row <= std::min (cy + 1, kGridRows - 1); ++row)
            for (int col = std::max (cx - 1, 0); col <= std::min (cx + 1, kGridColumns - 1); ++col)
            {
                const int c = row * kGridColumns + col;
                for (int k = soilCellStart[(size_t) c]; k < soilCellStart[(size_t) c + 1]; ++k)
                {
                    const auto p = (size_t) soilByCell[(size_t) k];
                    const float dx = soilX[p] - fx, dy = soilY[p] - fy;
                    if (dx * dx + dy * dy < kill2)
                        soilFree[p] = 0;
                }
            }
    }

    done = fresh.empty();
    steps += 1;
}

// Recounts children and tips from nothing, so it can run after growth of any size. A node without
// children starts at weight 1, the others at 0.
void Roots::weigh()
{
    const size_t n = nodes.size();
    children.assign (n, 0);
    for (const auto& node : nodes)
        if (node.parent >= 0 && (size_t) node.parent < n)
            children[(size_t) node.parent] += 1;

    weight.assign (n, 0);
    for (size_t i = 0; i < n; ++i)
        weight[i] = children[i] == 0 ? 1 : 0;
    // Going backwards finishes a node before its weight is added to its parent, because parents
    // stand first. With 1 and 2 under root 0, and 3 and 4 under 2, node 2 gets 2 and the root 3.
    for (size_t i = n; i-- > 0;)
    {
        maxDepth = std::max (maxDepth, nodes[i].depth);
        if (nodes[i].parent >= 0 && (size_t) nodes[i].parent < n)
            weight[(size_t) nodes[i].parent] += weight[i];
    }
}

void Roots::step (const Knobs& rawKnobs, const Clock& rawClock, float rawDt) noexcept
{
    const Knobs knobs = saneKnobs (rawKnobs);
    const Clock clock = models::heldClock (rawClock);
    const float dt = models::heldStep (rawDt);

    age = clock.age;
    time += dt;

    const size_t before = nodes.size();
    if (! done && grid.size() == (size_t) kCells)
    {
        // Age 0.4 asks for 75 of the 150 steps, age 0.8 and later for the full number.
        const int target = (int) ((float) kMaxSteps * std::clamp (age / 0.8f, 0.0f, 1.0f));
        // Bounds the work of one frame: after a jump in age the tree catches up over several
        // frames, faster on a hit.
        int budget = clock.hitOnset ? 7 : 4;
        while (! done && steps < target && budget > 0)
        {
            grow();
            budget -= 1;
        }
    }
    if (nodes.size() != before || weight.size() != nodes.size())
        weigh();

    if (clock.hitOnset)
        pulses.push_back ({ time, 0.6f + 0.4f * clock.drive.hit });
    if (clock.snareOnset)
        pulses.push_back ({ time, 0.35f });
    const float speed = 50.0f + 110.0f * knobs.motion;
    // The glow in draw is a bell five generations wide, so 20 past the deepest node exp (-16) is
    // left, and a pulse dropped there leaves no visible jump.
    const float farthest = (float) maxDepth + 20.0f;
    pulses.erase (std::remove_if (pulses.begin(), pulses.end(),
                                  [&] (const Pulse& p) { return (time - p.born) * speed > farthest; }),
                  pulses.end());
    // New pulses are added at the back, so cutting from the front keeps the latest.
    if (pulses.size() > kMaxPulses)
        pulses.erase (pulses.begin(), pulses.begin() + (std::ptrdiff_t) (pulses.size() - kMaxPulses));
}

void Roots::draw (const Lines& lines, const Knobs& rawKnobs) const
{
    if (lines.out == nullptr || nodes.empty())
        return;

    const Knobs knobs = saneKnobs (rawKnobs);
    const Settings& set = settingsOf (fine);
    // The added half keeps roots (depth 0) in view when the rest has shrunk to 0 at the end, while
    // depth 1 already fails the test.
    const float visible = (float) maxDepth * (1.0f - smoothstep ((age - 0.9f) / 0.1f)) + 0.5f;
    // Has to stay the same formula as in step, or pulses would be dropped while still crossing the
    // tree.
    const float speed = 50.0f + 110.0f * knobs.motion;
    const bool counted = children.size() == nodes.size() && weight.size() == nodes.size();

    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const Node& q = nodes[i];
        if ((float) q.depth > visible)
            continue;

        if (q.parent < 0 || (size_t) q.parent >= nodes.size())
        {
            circle (lines, q.x, q.y, set.rootRadius, 16, 0.8f, 0.8f, 0.8f);
            continue;
        }

        float glow = 0.0f;
        for (const auto& pulse : pulses)
        {
            // A pulse aged 0.2 at speed 50 has its crest at depth 10; a node at depth 15 is one
            // width away and gets exp (-1), about 0.37, of its strength.
            const float e = ((float) q.depth - (time - pulse.born) * speed) / 5.0f;
            glow += pulse.strength * std::exp (-e * e);
        }
        glow = std::min (glow, 1.0f);
        // Full at birth and gone after a thirtieth of the life.
        const float nw = std::clamp (1.0f - 30.0f * (age - q.born), 0.0f, 1.0f);

        const int tips = counted ? weight[i] : 1;
        const int kids = counted ? children[i] : 0;
        // The power lets the width grow much slower than the tips: 100 tips give 6.9, times 0.55
        // makes 3.8 and so 4 strands, while a single tip gives 0.55 and one strand.
        const float t = std::pow ((float) std::max (tips, 1), 0.42f) * set.strands;
        const int strands = t < 2.0f ? 1 : std::min (models::roundAway (t), 5);
        const float k1 = 0.26f + 0.26f * std::min (t / 3.0f, 1.0f) + 0.5f * nw;
        const float r = 0.8f * k1 + glow, g = 0.88f * k1 + 0.92f * glow, b = k1 + 0.75f * glow;

        const Node& p = nodes[(size_t) q.parent];
        const float len = std::max (std::hypot (q.x - p.x, q.y - p.y), 0.001f);
        // A vector across the branch, 0.9 pixels long, which sets the strands side by side; four
        // of them lie at -1.5, -0.5, 0.5 and 1.5 times it.
        const float nx = 0.9f * -(q.y - p.y) / len, ny = 0.9f * (q.x - p.x) / len;
        for (int j = 0; j < strands; ++j)
        {
            const float o = (float) j - (float) (strands - 1) / 2.0f;
            lines.segment (p.x + o * nx, p.y + o * ny, q.x + o * nx, q.y + o * ny, r, g, b);
        }

        if (fine)
        {
            if (kids == 0)
            {
                lines.segment (q.x - 3.0f, q.y - 3.0f, q.x + 3.0f, q.y - 3.0f, r, g, b);
                lines.segment (q.x + 3.0f, q.y - 3.0f, q.x + 3.0f, q.y + 3.0f, r, g, b);
                lines.segment (q.x + 3.0f, q.y + 3.0f, q.x - 3.0f, q.y + 3.0f, r, g, b);
                lines.segment (q.x - 3.0f, q.y + 3.0f, q.x - 3.0f, q.y - 3.0f, r, g, b);
            }
            else if (kids >= 2)
            {
                circle (lines, q.x, q.y, 2.6f, 8, r, g, b);
            }
        }
        else if (kids == 0 && nw > 0.0f)
        {
            // A coarse tip shows its short dash just while it is new, so the growing front
            // sparkles and then fades into the strands.
            lines.segment (q.x - 1.5f, q.y, q.x + 1.5f, q.y, nw, nw, nw);
        }
    }
}
} // namespace oska::glimmora::grow
