#pragma once

#include "glimmora/door/Frame.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

// What the editor's tick makes of what it reads, as rules over plain values: the
// reaction meter, the module lights, the heard marks on the controls, the texts it keeps
// current. Frames come from another thread and may carry anything: every level is read
// as a finite number in its range first, so no meter, light or mark goes astray.
namespace oska::glimmora
{
// A level as the tick trusts it: a value that is no finite number reads as 0, any other
// is held to lo .. hi.
float reading (float value, float lo, float hi) noexcept;

// The largest hit level of the ears that listen in this bar; 0 when none does.
float earsLevel (const Frame& frame) noexcept;

// The reaction meter's input: REACT (0 .. 2) times the largest of 0, the eleven
// envelopes flash .. strobe and the hit levels of the ears that listen.
float meterInput (const Frame& frame, float react) noexcept;

// The meter's peak is held this long before it follows the input down.
constexpr juce::uint32 kPeakHoldMs = 1501;
// The meter's fall per tick.
constexpr float kMeterFall = 0.86f;

// One tick of the meter at the millisecond counter now (which wraps): a new high shows at
// once, a lower input lets the level fall by 0.86; the peak follows every new high at
// once and otherwise holds for 1501 ms, then takes the input.
void stepMeter (float input, juce::uint32 now, float& level, float& peak, juce::uint32& peakTime) noexcept;

// The thirteen module lights, by module number: 0 PICTURE .. 12 EFX.
constexpr int kLights = 13;
// A light's fall per tick, and the least change that repaints it.
constexpr float kLightFall = 0.82f;
constexpr float kLightRepaint = 0.01f;

// The raw values of the rows the light inputs read (a switch is on above 0.5).
struct LightRows
{
    float react = 1.0f;                   // REACT (row 173), 0 .. 2
    float distort = 0.0f;                 // DISTORT (row 41)
    float beam = 0.0f;                    // BEAM (row 46)
    float afterglow = 0.0f;               // AFTERGLOW (row 51)
    float paper = 0.0f;                   // PAPER (row 55)
    float listen = 0.0f;                  // LISTEN (row 111)
    float source = 0.0f;                  // SOURCE of the picture (row 174)
    float efx = 0.0f;                     // EFX (row 156)
    std::array<float, 4> efxType {};      // each slot's type (rows 157 .. 160)
    std::array<float, 4> efxFollow {};    // each slot's FOLLOW (rows 169 .. 172): 0 none, f ear f - 1
};

// The lights' inputs before they are held to 0 .. 1: PICTURE the meter, CUT a new cut,
// DISTORT, AFTERGLOW, PAPER and COLOR their envelopes times REACT while on, BEAM 0.7 of
// the ears, EARS the ears, LISTEN a new bar while on, GENERATOR the ears while it draws
// (SOURCE not YOURS, or an empty pool), EFX the loudest ear a working slot follows.
std::array<float, kLights> lightInputs (const Frame& frame, float meterLevel, const LightRows& rows,
                                        int lastCuts, int lastBar, int poolSize) noexcept;

// One tick of a light: it takes its input at once and otherwise falls by 0.82. True when
// it moved by more than 0.01, so that its panel's edges repaint.
bool stepLight (float& light, float input) noexcept;

// The four bands around a panel's area that its light paints on: across its top and
// title, along its left, right and bottom edges.
std::array<juce::Rectangle<int>, 4> lightBands (juce::Rectangle<int> area) noexcept;

// The values as heard are trusted this long after the audio thread stored them.
constexpr juce::uint32 kHeardFreshMs = 400;
// A knob's mark shows past this difference from its own value, and a shown mark moves
// only past the second.
constexpr double kMarkShows = 0.004;
constexpr double kMarkMoves = 0.0015;

// What the tick does with a control's "heard" mark: nothing (write false), or set it to
// mark, removing it when mark is none; the control repaints when it is written.
template <typename Mark>
struct MarkChange
{
    bool write = false;
    std::optional<Mark> mark;
};

// A knob or fader, values normalised 0 .. 1: marked with the heard value while the values
// as heard are fresh and it differs from the control's own by more than 0.004.
MarkChange<double> sliderMark (std::optional<double> shown, bool fresh, double heard, double own) noexcept;

// A switch key, values raw: marked with the heard state while fresh and it differs from
// the key's own state; a mark that stays is not written again.
MarkChange<bool> keyMark (std::optional<bool> shown, bool fresh, float heard, float raw) noexcept;

// A choice box: the choice its label shows and whether that is the heard one (fresh, and
// the heard choice differs from its own; each rounded to the nearest, halves to even).
struct ChoiceShown
{
    bool heard = false;
    int choice = 0;
};
ChoiceShown choiceShown (bool fresh, float heard, float raw) noexcept;

// The item id of a choice box that shows a heard choice value: the value truncated, plus
// one; 0 (nothing selected) for a value that is no finite number.
int heardChoiceId (float heard) noexcept;

// The tooltip of EFX slot k's type box for its type (truncated, the tip of 0 .. 21).
juce::String efxTypeTip (int slot, float type);

// What the help column shows for the component under the mouse: walking from it up to the
// editor, the first "help" property (even an empty one), else the first tooltip that is
// not empty; the empty text for nothing under the mouse, the editor itself, anything
// outside it and the help column with whatever lies inside it.
juce::String helpTextUnder (const juce::Component* under, const juce::Component& editor,
                            const juce::Component* helpColumn);
}
