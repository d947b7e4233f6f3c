#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The editor's two lines of text, as rules over plain values: the why hint (why the picture
// doesn't move) and when a status text has been shown long enough.
namespace oska::glimmora
{
// What the why hint looks at, read by the editor's tick.
struct WhyState
{
    int poolSize = 0;
    float pictureSource = 0.0f;              // SOURCE of the picture (row 174): below 0.5 YOURS
    juce::String poolWhy;                    // the pool's reason, empty when it has none
    bool tapRunning = false;                 // the system's sound is heard
    float tapPeak = 0.0f;                    // its level peak
    juce::String hearName;                   // the name of what is heard ("THE SYSTEM", an application's)
    bool heardSomething = false;             // sound or a note reached the processor since it was made
    bool playing = false;                    // the frame: the transport plays
    bool quiet = false;                      // the frame: QUIETO holds the picture
    float listen = 0.0f;                     // LISTEN (row 111)
    std::array<bool, 8> earListening {};     // the frame: the ears that lead this bar
    float vaiven = 0.0f;                     // VAIVÉN (row 126)
    bool shoreStored = false;                // any of the shores B..H holds a shore
    float bright = 1.0f;                     // BRIGHT (row 122)
    std::array<float, 8> earSource {};       // each ear's SOURCE (rows 63..70): 0 THE MIX, 1..7 IN 2..IN 8
    std::array<int, 8> inputChannels {};     // channels of input bus 0..7 as laid out now; 0 for a bus that isn't there
};

// The hint the first rule that holds gives, empty when none does. In order: no pictures
// while the picture is YOURS; the pool's reason (its first line); the system's sound heard
// but silent; nothing heard yet while the transport stands; QUIETO; LISTEN with no ear
// leading; VAIVÉN with no shores; BRIGHT at 0; the lowest ear that listens to an input
// where nothing is connected.
juce::String whyHint (const WhyState& state);

// Recomputes the hint into whyText. changed: it is another text now (the PICTURE panel's
// title band repaints); say: it changed to a full status text (one with a "|"), which goes
// on the status line too, once per change.
struct WhyChange
{
    bool changed = false;
    bool say = false;
};
WhyChange updateWhy (juce::String& whyText, const WhyState& state);

// Whether the status text said at sayTime has had its time at now (the framework's
// millisecond counter, which wraps): 5001 ms or more, unless MIDI learn is armed, which
// holds any text; an empty text never expires.
bool statusExpires (const juce::String& sayText, juce::uint32 sayTime, juce::uint32 now, bool learnArmed) noexcept;
}
