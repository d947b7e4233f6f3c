/*
 * Picks the one hint that best explains the picture's present state, tracks when it changes, and
 * decides when a spoken status text has had its time. The caller keeps the current hint and passes
 * it to updateWhy, which replaces it in place.
 */
#include "glimmora/editor/StatusLine.h"

#include <algorithm>

namespace oska::glimmora
{
// The first match wins, so the order is the priority: an earlier cause hides all later ones.
juce::String whyHint (const WhyState& s)
{
    if (s.poolSize == 0 && s.pictureSource < 0.5f)
        return "THE GENERATOR DRAWS  |  DROP YOUR PICTURES OR VIDEOS HERE (OR + ADD) TO CUT YOUR OWN";

    if (s.poolWhy.isNotEmpty())
    {
        const int lineEnd = s.poolWhy.indexOfAnyOf ("\r\n");
        return lineEnd < 0 ? s.poolWhy : s.poolWhy.substring (0, lineEnd);
    }

    if (s.tapRunning && s.tapPeak < 0.0001f)
        return "HEARING " + s.hearName + "  |  NOTHING PLAYS YET";

    if (! s.heardSomething && ! s.playing)
        return "NO SOUND YET  |  PLAY THE SONG (OR SEND SOUND / MIDI TO GLIMMORA)";

    if (s.quiet)
        return "QUIETO  |  THE PICTURE STANDS STILL; PRESS IT (OR ESC) TO LET IT MOVE";

    if (s.listen > 0.5f && std::none_of (s.earListening.begin(), s.earListening.end(), [] (bool on) { return on; }))
        return "LISTEN  |  NO EAR LEADS THIS BAR";

    if (s.vaiven > 0.5f && ! s.shoreStored)
        return juce::String::fromUTF8 ("VAIV\xc3\x89N ON, NO SHORES YET  |  CLICK B TO TAKE A PRESET");

    if (s.bright < 0.02f)
        return "BRIGHT 0  |  THE SCREEN IS DARK";

    for (int ear = 0; ear < (int) s.earSource.size(); ++ear)
    {
        const float source = s.earSource[(size_t) ear];
        // Written as a negation so that NaN is skipped too. Sources from 1 to below 8 name an
        // input: 2.6 becomes index 2, shown as IN 3.
        if (! (source >= 1.0f && source < 8.0f))
            continue;
        const int input = (int) source;
        if (s.inputChannels[(size_t) input] <= 0)
            return "EAR " + juce::String (ear + 1) + " HEARS IN " + juce::String (input + 1)
                 + "  |  NOTHING IS CONNECTED THERE (THE DAW'S SIDE CHAIN, OR A GATE IN TORVELL)";
    }
    return {};
}

WhyChange updateWhy (juce::String& whyText, const WhyState& state)
{
    auto hint = whyHint (state);
    if (hint == whyText)
        return {};

    WhyChange change;
    change.changed = true;
    // A hint without a bar, the empty one included, replaces the text but is not announced.
    change.say = hint.containsChar ('|');
    whyText = std::move (hint);
    return change;
}

bool statusExpires (const juce::String& sayText, juce::uint32 sayTime, juce::uint32 now, bool learnArmed) noexcept
{
    // Unsigned subtraction survives the counter's wrap: from 4294967290 to 4995 is 5001, which
    // expires; 5000 does not yet.
    return sayText.isNotEmpty() && ! learnArmed && (juce::uint32) (now - sayTime) >= 5001u;
}
}
