/*
 * Works out which knob values stand for the blend heard last and puts them in place as one undo
 * step. keepVaiven stops early while the switch is off; otherwise keptValues brings the knobs and
 * the stored shores to the 0..1 scale, keepBlend mixes them by the pad or by the ferry, and the
 * rows that moved are converted back to their own units. The shore pointers handed to keepBlend
 * point into arrays local to keptValues, so they hold for that call only.
 */
#include "glimmora/editor/KeepBlend.h"

#include "glimmora/catalogue/Rows.h"

#include <cmath>

namespace oska::glimmora::actions
{
namespace
{
// Decided row by row, so a shore may hold some rows and leave the others to the knobs.
float orBase (const float* shore, size_t row, float base)
{
    return shore != nullptr && ! std::isnan (shore[row]) ? shore[row] : base;
}

void padBlend (const std::vector<vaiven::Carry>& carries, const float* base,
               const std::array<const float*, vaiven::Ferry::kMaxShores>& shores, float x, float y, float* out)
{
    // NaN is replaced before the clamp because comparisons with NaN are false: jlimit would hand
    // it on and all four weights would become NaN.
    x = juce::jlimit (0.0f, 1.0f, std::isnan (x) ? 0.0f : x);
    y = juce::jlimit (0.0f, 1.0f, std::isnan (y) ? 0.0f : y);
    // The weights are in the order A, B, C, D and sum to 1. With x 0.25 and y 0.5 they are 0.375,
    // 0.125, 0.375 and 0.125; A and C tie, and A stays the strongest.
    const float w[4] = { (1.0f - x) * (1.0f - y), x * (1.0f - y), (1.0f - x) * y, x * y };
    const float* corner[4] = { nullptr, shores[1], shores[2], shores[3] };

    // Ties go to the earlier corner, so a switch in the middle of the pad stays A's.
    int strongest = 0;
    for (int c = 1; c < 4; ++c)
        if (w[c] > w[strongest])
            strongest = c;

    for (size_t row = 0; row < carries.size(); ++row)
    {
        const float b = base[row];
        switch (carries[row])
        {
            case vaiven::Carry::linear:
            {
                // An empty corner adds the knob's value at its weight, not zero. With the weights
                // above, base 0.2, B at 0.6 and C and D empty, the sum is 0.875 * 0.2 + 0.125 *
                // 0.6 = 0.25.
                float sum = 0.0f;
                for (int c = 0; c < 4; ++c)
                    sum += w[c] * orBase (corner[c], row, b);
                out[row] = sum;
                break;
            }
            // Takes one corner's value whole, so the row never lands between two shores' values.
            case vaiven::Carry::midpoint: out[row] = orBase (corner[strongest], row, b); break;
            case vaiven::Carry::keep:
            default: out[row] = b; break;
        }
    }
}

float toNormal (const juce::RangedAudioParameter* p, float value)
{
    // NaN goes through unconverted because orBase still has to see it as a row the shore doesn't
    // hold.
    return p == nullptr || std::isnan (value) ? value : p->convertTo0to1 (value);
}
}

void keepBlend (const std::vector<vaiven::Carry>& carries, const float* base,
                const std::array<const float*, vaiven::Ferry::kMaxShores>& shores, const KeepPoint& point, float* out)
{
    if (point.pad)
        padBlend (carries, base, shores, point.x, point.y, out);
    else
        vaiven::Ferry::blend (carries, base, shores.data(), point.count, point.position, out);
}

ValueSet keptValues (EditorDoor& door)
{
    const auto knobs = door.knobs();
    const auto stored = door.copyShores();
    EditorReadout heard;
    door.readout (heard);

    std::array<float, kParamCount> base {}, out {};
    // Holds the values that shores points at, so it must live until keepBlend returns. Place 0
    // stays null there, which makes A the knobs.
    std::array<std::array<float, kParamCount>, vaiven::Ferry::kMaxShores> normal {};
    std::array<const float*, vaiven::Ferry::kMaxShores> shores {};
    for (int row = 0; row < kParamCount; ++row)
        base[(size_t) row] = toNormal (door.getRowParameter (row), knobs[(size_t) row]);
    for (int place = 1; place < vaiven::Ferry::kMaxShores; ++place)
    {
        if (! stored[(size_t) place].has_value())
            continue;
        for (int row = 0; row < kParamCount; ++row)
            normal[(size_t) place][(size_t) row] = toNormal (door.getRowParameter (row), stored[(size_t) place]->values[(size_t) row]);
        shores[(size_t) place] = normal[(size_t) place].data();
    }

    KeepPoint point;
    point.pad = knobs[(size_t) rows::vaivenPad] >= 0.5f;
    // Puck and ferry come from the readout, not from the knob rows, so KEEP takes the position
    // reported and not the one set.
    point.x = heard.padX;
    point.y = heard.padY;
    // The route row counts from 0: value 0 is a route of 2 shores, value 1 one of 3.
    point.count = (int) knobs[(size_t) rows::vaivenRoute] + 2;
    point.position = heard.ferry;

    std::vector<vaiven::Carry> carries ((size_t) kParamCount);
    for (int row = 0; row < kParamCount; ++row)
        carries[(size_t) row] = vaiven::Ferry::carryOf (row);
    keepBlend (carries, base.data(), shores, point, out.data());

    // A row the blend left where it was keeps its own value, not one that went to 0..1
    // and back.
    ValueSet kept = knobs;
    // The comparison is exact: a Carry::keep row on the pad is copied from base unchanged and so
    // is skipped here. The clamp catches a weighted sum that rounding took just past 1.
    for (int row = 0; row < kParamCount; ++row)
        if (auto* p = door.getRowParameter (row); p != nullptr && out[(size_t) row] != base[(size_t) row])
            kept[(size_t) row] = p->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, out[(size_t) row]));

    // Comes after the loop so that these zeros win over whatever the blend gave the same rows.
    for (const int row : { rows::vaivenOn, rows::vaivenPosition, rows::vaivenTide, rows::vaivenPadX, rows::vaivenPadY })
        kept[(size_t) row] = 0.0f;
    return kept;
}

juce::String keepVaiven (EditorDoor& door)
{
    if (door.getRawValue (rows::vaivenOn) < 0.5f)
        return juce::String (juce::CharPointer_UTF8 ("VAIV\xc3\x89N IS OFF  |  NOTHING TO KEEP"));

    // Worked out from the knobs before anything changes; beginStep then precedes applyValues so
    // the new values fall under the KEEP label.
    const auto kept = keptValues (door);
    door.beginStep (juce::String (juce::CharPointer_UTF8 ("VAIV\xc3\x89N")) + "  KEEP");
    door.applyValues (kept);
    door.getRandomMemory().forget();
    return juce::String (juce::CharPointer_UTF8 ("VAIV\xc3\x89N  |  KEPT  |  THE KNOBS ARE THE BLEND NOW (UNDO TAKES IT BACK)"));
}
}
