#pragma once

#include "glimmora/generators/GrowCommon.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace oska::glimmora::grow
{
// RAÍZ: roots that grow through a seeded soil of attraction points towards what pulls them
// (space colonisation), spread over the first 80 % of the life, drawn as strands that thicken
// towards the roots, lit by pulses that hits and snares send out along the generations, and
// withdrawn from the tips at the end of the life. Above DETAIL 0.62 the growth keeps to eight
// directions and is marked like a circuit board.
class Roots
{
public:
    struct Node
    {
        float x = 0.0f, y = 0.0f; // canvas pixels, y down
        int parent = -1;          // -1 for a root
        int depth = 0;            // a root's is 0, a child's its parent's + 1
        float born = 0.0f;        // the age of the frame that made it
    };

    struct Pulse
    {
        float born = 0.0f;     // the model's time when it started
        float strength = 0.0f;
    };

    // How the growth runs, by whether DETAIL made it fine.
    struct Settings
    {
        float reach;       // pixels an attraction point pulls over
        int cellRadius;    // grid cells searched around a point
        float step;        // pixels a node grows
        float spacing;     // nearest a new node may come to another
        float kill;        // pixels at which a node takes a point
        float strands;     // strand factor
        float rootRadius;  // pixels
    };
    static const Settings& settingsOf (bool fine) noexcept;

    static constexpr int kGridColumns = 54;
    static constexpr int kGridRows = 31;
    static constexpr float kCell = 24.0f;
    static constexpr int kMaxSteps = 150;
    static constexpr std::size_t kMaxPulses = 8;

    // A new life: the soil, one to three roots and an empty grid. Reads density and detail.
    void reset (std::uint32_t newSeed, const Knobs& knobs);

    // Files node i into its grid cell.
    void index (int i);

    // One frame: growth steps up to the age's share of the life, weights, pulses.
    void step (const Knobs& knobs, const Clock& clock, float dt) noexcept;

    // The visible generations as strands, with roots, fork and tip marks.
    void draw (const Lines& lines, const Knobs& knobs) const;

    // The grid cell a point falls in; points beyond the grid fall in its border cells.
    static int cellOf (float x, float y) noexcept;

    std::vector<Node> nodes;         // a parent always before its children
    std::vector<float> soilX, soilY; // attraction points, pixels
    std::vector<char> soilFree;      // 1 while the point attracts
    std::vector<int> weight;         // tips in each node's subtree
    std::vector<std::vector<int>> grid; // node indices by cell, row by row
    float age = 0.0f;
    float time = 0.0f;
    int steps = 0;
    int maxDepth = 1;
    bool fine = false;
    bool done = false;
    std::vector<Pulse> pulses;       // oldest first
    std::uint32_t seed = 1;

private:
    void grow();
    void offerToSoil (int i);
    void weigh();
    void append (const Node& node);

    // Work lists of a growth step and of the drawing, kept so that frames reuse their room.
    std::vector<float> pullX, pullY;
    std::vector<int> pullCount;
    std::vector<int> fresh;
    std::vector<int> children; // per node, made with the weights

    // The soil by grid cell (the points of cell c are soilByCell[soilCellStart[c] ..
    // soilCellStart[c + 1]]), and for each point the node that pulls it so far, so that a
    // growth step looks only near its new nodes.
    std::vector<int> soilCellStart, soilByCell, soilPlaced;
    std::vector<int> soilNearest, soilNearestCell;
    std::vector<float> soilBest;
};
} // namespace oska::glimmora::grow
