#pragma once

#include "glimmora/generators/GrowCommon.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <vector>

namespace oska::glimmora::grow
{
// The tooth counts a gear may have. A gear's pitch radius is 3.2 pixels a tooth, so two
// gears mesh when their centres stand 3.2 x (teeth1 + teeth2) apart.
constexpr std::array<int, 12> kTeeth { 10, 12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 60 };

// ENGRANE's clockwork: a train of meshing gears grown from one seed, four crank assemblies
// under it, a board of units and traces behind it, and a camera that keeps what has grown in
// view. Rebuilt by reset at every new life, stepped once a frame, drawn as glowing lines.
// Board pixels: x to the right, y down, z away from the viewer. Render thread only.
class Machine
{
public:
    struct Gear
    {
        float x = 0.0f, y = 0.0f;
        int teeth = 24;
        int parent = -1;        // the gear it meshes with or sits on; -1 for the first gear
        bool coaxial = false;   // on its parent's axle, in front of it
        float ratio = 1.0f;     // turns per turn of the drive, signed
        float phase = 0.0f;     // so that meshing teeth interleave
        float birth = 0.0f;     // life fraction from which it shows; 2 for never
        int hasPin = 0;         // drives a crank pin, rod and slider
        float guideAngle = 0.0f;
        float z = 0.0f;         // depth of its mid-plane
        float thickness = 10.0f;
    };

    // A circuit path on the board, in board-normalised units.
    struct Unit
    {
        std::vector<juce::Point<float>> path;
        float birth = 0.0f;
        float length = 0.0f;
    };

    // A raised box on the board, in board-normalised units; kind picks the face on its top
    // (0 meter, 1 gauge row, 2 scope, 3 lamp row).
    struct Trace
    {
        float x = 0.0f, y = 0.0f, dx = 0.0f, dy = 0.0f;
        float height = 0.0f;
        float birth = 0.0f;
        int kind = 0;
    };

    // Which copy of the machine is drawn: 1, 2 or 4 copies turned through hidden axes.
    struct Hyper
    {
        int index = 0;
        int count = 1;
        float w = 0.0f;       // half extent of the hidden coordinates
        float angle1 = 0.0f;  // turn of x against the first hidden axis
        float angle2 = 0.0f;  // turn of z against the second
        float cx = 0.0f, cy = 0.0f;
    };

    // A point placed on the 1280 x 720 canvas, with the light its depth leaves it.
    struct Projected
    {
        float x = 0.0f, y = 0.0f, shade = 1.0f;
    };

    // Rebuilds the machine for a new life from its seed alone. Vectors keep their storage.
    void reset (std::uint32_t newSeed);

    // One frame: births, drive and kick, lamps, history, layout and the camera fit.
    void step (const Knobs& knobs, const Clock& clock, float dt) noexcept;

    // The frame's copies for the knobs' dimension (1, 2 or 4), index 0 .. count - 1.
    Hyper hyperOf (const Knobs& knobs, int index) const noexcept;

    // Every copy, then the joins between them: the frame's whole drawing after its step.
    void draw (Lines& lines, const Knobs& knobs) const;

    // The segments of one copy of the machine.
    void drawOnce (Lines& lines, const Knobs& knobs, const Hyper& hyper) const;

    // One machine point on the canvas, through the copy's hidden turn and the camera.
    Projected project (float x, float y, float z, const Hyper& hyper, int dimension) const noexcept;

    // Gears in the budget that DENSITY allows, and of them the ones shown at this age.
    int gearBudget (const Knobs& knobs) const noexcept;
    int shownGears (const Knobs& knobs) const noexcept;

    std::vector<Gear> gears;
    std::vector<Unit> units;
    std::vector<Trace> traces;
    float boundsMinX = -100.0f, boundsMinY = -100.0f, boundsMaxX = 100.0f, boundsMaxY = 100.0f;
    float layoutUnit = 30.0f;
    float crankSize = 33.0f;
    float crankRowY = 200.0f;
    float crankRowLeft = -100.0f, crankRowRight = 100.0f;
    float boardDepth = 300.0f;
    float boardHalfHeight = 200.0f;
    float boardCentreX = 0.0f, boardCentreY = 0.0f;
    float yaw = 0.4f, pitch = 0.2f;
    float clock = 0.0f;        // seconds the machine has run in this life
    float smoothLevel = 0.0f;
    float snareClock = -10.0f; // clock at the last snare onset
    float cameraZ = 0.0f;
    float lamps[4] {};
    float levelHistory[48] {};
    int historyHead = 0;
    float age = 0.0f;
    float driveAngle = 0.0f;   // from MOTION and the swell
    float kickTarget = 0.0f;   // where the hits ask the drive to go
    float kickAngle = 0.0f;    // kickTarget, followed smoothly
    float hats = 0.0f, level = 0.0f;
    float cameraX = 0.0f, cameraY = 0.0f;
    float zoom = 1.0f;
    int hitGear = -1;
    float hitStrength = 0.0f;
    std::uint32_t seed = 1;
    std::uint32_t frame = 0;   // frames stepped; counts on across lives

    static constexpr int kMostGears = 170;
    static constexpr int kUnits = 40;

private:
    void growTrain();
    void layBoard();
    void fitLayout (int shown) noexcept;
    void fitCamera (const Knobs& knobs, int shown, float dt) noexcept;
    void drawJoins (Lines& lines, const Knobs& knobs) const;
};
} // namespace oska::glimmora::grow
