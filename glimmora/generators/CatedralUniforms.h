#pragma once

#include "glimmora/generators/GrowCommon.h"

namespace oska::glimmora::grow
{
// What CATEDRAL's march reads each frame. Over the first 0.78 of a life the folds grow and
// the camera comes in; over the last 0.07 it backs off while the picture fades to black.
struct CatedralUniforms
{
    float folds = 0.0f;  // how many folds of the cube, fractional: the next one comes in smoothly
    float twist = 0.0f;  // turn of every fold
    float push = 3.0f;   // scale of a fold
    float dist = 4.4f;   // the camera's distance
    float yaw = 0.0f;
    float pitch = 0.35f;
    float fade = 1.0f;
    float hats = 0.0f;
    float time = 0.0f;

    // What the program reads of them outside its march, worked out here once a frame in
    // single precision and in the order the program had them (the pictures are byte for byte
    // the same). The yaw's turn stays there: its angle grows with the clock, and there the
    // renderer's sine differs from this one in the last bits, which the march carries to
    // whole pixels at the edges of the folds. What the march reads at every step stays there
    // too: sent as uniforms (each fold's weight, its growth) it measured slower.
    float turnA[2] { 1.0f, 0.0f };          // cos and sin of 0.31 twist, of 0.17 twist
    float turnB[2] { 1.0f, 0.0f };
    float turnPitch[2] { 1.0f, 0.0f };      // cos and sin of pitch
    float eye[2] { 0.0f, 4.4f };            // y and z of the camera turned by the pitch
    float glowGain = 1.0f;                  // 1 + hats
    float linePhase = 0.0f;                 // 0.5 time
};

// Hands set (name, value) every uniform the program reads, in one place for every caller.
template <typename Set>
void eachUniform (const CatedralUniforms& u, Set&& set)
{
    set ("folds", u.folds);
    set ("push", u.push);
    set ("turnAc", u.turnA[0]);
    set ("turnAs", u.turnA[1]);
    set ("turnBc", u.turnB[0]);
    set ("turnBs", u.turnB[1]);
    set ("pitchC", u.turnPitch[0]);
    set ("pitchS", u.turnPitch[1]);
    set ("yaw", u.yaw);
    set ("eyeY", u.eye[0]);
    set ("eyeZ", u.eye[1]);
    set ("fade", u.fade);
    set ("glowGain", u.glowGain);
    set ("linePhase", u.linePhase);
}

// From the life fraction, the view clock, the drive, the knobs and the picture slot's seed
// (which only turns the camera). Pure.
CatedralUniforms catedralUniforms (float age, float clock, const Drive& drive, const Knobs& knobs, float slotSeed) noexcept;

// How many of the six folds have a weight above 0 for this folds value: the fold count of the
// program that draws the frame. Pure.
int catedralFoldCount (float folds) noexcept;
} // namespace oska::glimmora::grow
