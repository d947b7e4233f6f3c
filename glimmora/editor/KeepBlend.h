#pragma once

#include "glimmora/door/EditorDoor.h"
#include "glimmora/state/Ferry.h"

#include <array>
#include <vector>

// VAIVÉN's KEEP: the blend heard now becomes the knobs. Message thread.
namespace oska::glimmora::actions
{
// The blend KEEP takes, every value in the 0..1 host scale. shores holds the eight
// places (A, index 0, always null: the knobs); null and NaN stand for base. On the pad
// the puck (x, y) weighs the corners A (base), B, C and D; else the ferry walks a route
// of count shores to position.
struct KeepPoint
{
    bool pad = false;
    float x = 0.0f, y = 0.0f;
    int count = 2;
    float position = 0.0f;
};
void keepBlend (const std::vector<vaiven::Carry>& carries, const float* base,
                const std::array<const float*, vaiven::Ferry::kMaxShores>& shores, const KeepPoint& point, float* out);

// The knobs KEEP leaves, in the rows' own units: the blend heard last, with VAIVÉN off,
// its ferry at A, its tide stopped and the puck in A's corner.
ValueSet keptValues (EditorDoor& door);

// KEEP's click: one undo step "VAIVÉN  KEEP" and RANDOM's way back forgotten, or only a
// word while VAIVÉN is off. The status text.
juce::String keepVaiven (EditorDoor& door);
}
