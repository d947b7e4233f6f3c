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
};

// From the life fraction, the view clock, the drive, the knobs and the picture slot's seed
// (which only turns the camera). Pure.
CatedralUniforms catedralUniforms (float age, float clock, const Drive& drive, const Knobs& knobs, float slotSeed) noexcept;

// How many of the six folds have a weight above 0 for this folds value: the fold count of the
// program that draws the frame. Pure.
int catedralFoldCount (float folds) noexcept;
} // namespace oska::glimmora::grow
