/*
 * Checks the hint line and the status line's timeout by feeding plain state to whyHint, updateWhy
 * and statusExpires and comparing what comes back. The hint tests fill a WhyState by hand, either
 * with every rule broken or with none, and change it field by field. The tests of updateWhy carry
 * one text from tick to tick, because a change is judged against the hint left by the tick before.
 * The timeout is tested with literal millisecond counts, so no test waits on a clock.
 */
#include "glimmora/editor/StatusLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace oska::glimmora;

namespace
{
// A state in which every rule of the hint holds at once.
WhyState everythingWrong()
{
    WhyState s;
    // The generator hint needs both this empty pool and the zero picture source below; raising the
    // source alone silences it, so the pool stays empty through all later steps.
    s.poolSize = 0;
    s.pictureSource = 0.0f;
    // Two lines on purpose: only the part before the line break may reach the hint.
    s.poolWhy = "READING THE POOL ...\nsecond line";
    s.tapRunning = true;
    // Silence counts only while the tap runs; a peak of 0.0001 already counts as sound.
    s.tapPeak = 0.0f;
    s.hearName = "THE SYSTEM";
    s.heardSomething = false;
    s.playing = false;
    s.quiet = true;
    // Above 0.5 LISTEN is on, and its hint holds as long as no entry of earListening is set.
    s.listen = 1.0f;
    s.vaiven = 1.0f;
    s.shoreStored = false;
    s.bright = 0.0f;
    // A source is truncated to an index into inputChannels, and the hint names it one higher: 3.7
    // becomes 3, reads inputChannels[3] and is shown as IN 4. Sources below 1 are THE MIX and need
    // no input. Ears are tried in order, so EAR 3 speaks before EAR 4.
    s.earSource = { 0.0f, 0.0f, 3.7f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    s.inputChannels = { 2, 0, 0, 0, 0, 0, 0, 0 };
    return s;
}
}

// Each rule in its place: with every rule holding, the first one speaks; mending what it
// names lets the next one speak, down to no hint at all.
TEST (WhyHint, TheFirstRuleThatHoldsSpeaks)
{
    auto s = everythingWrong();
    struct Step { const char* expected; std::function<void (WhyState&)> mend; };
    const Step steps[] = {
        { "THE GENERATOR DRAWS  |  DROP YOUR PICTURES OR VIDEOS HERE (OR + ADD) TO CUT YOUR OWN",
          [] (WhyState& w) { w.pictureSource = 1.0f; } },
        { "READING THE POOL ...", [] (WhyState& w) { w.poolWhy = {}; } },
        { "HEARING THE SYSTEM  |  NOTHING PLAYS YET", [] (WhyState& w) { w.tapPeak = 0.01f; } },
        { "NO SOUND YET  |  PLAY THE SONG (OR SEND SOUND / MIDI TO GLIMMORA)", [] (WhyState& w) { w.playing = true; } },
        { "QUIETO  |  THE PICTURE STANDS STILL; PRESS IT (OR ESC) TO LET IT MOVE", [] (WhyState& w) { w.quiet = false; } },
        { "LISTEN  |  NO EAR LEADS THIS BAR", [] (WhyState& w) { w.earListening[5] = true; } },
        { "VAIV\xc3\x89N ON, NO SHORES YET  |  CLICK B TO TAKE A PRESET", [] (WhyState& w) { w.shoreStored = true; } },
        { "BRIGHT 0  |  THE SCREEN IS DARK", [] (WhyState& w) { w.bright = 0.02f; } },
        { "EAR 3 HEARS IN 4  |  NOTHING IS CONNECTED THERE (THE DAW'S SIDE CHAIN, OR A GATE IN TORVELL)",
          [] (WhyState& w) { w.inputChannels[3] = 2; } },
        { "EAR 4 HEARS IN 3  |  NOTHING IS CONNECTED THERE (THE DAW'S SIDE CHAIN, OR A GATE IN TORVELL)",
          [] (WhyState& w) { w.inputChannels[2] = 2; } },
        { "", nullptr },
    };
    // The mends add up in one state, so the order of the steps is the order of the rules; a step
    // moved or left out makes the following ones fail too.
    for (const auto& step : steps)
    {
        // The expected texts hold UTF-8 bytes, as in VAIVÉN, which a juce::String built straight
        // from a char pointer would not decode.
        EXPECT_EQ (whyHint (s), juce::String::fromUTF8 (step.expected));
        // The last step has nothing to mend, and calling an empty std::function would throw.
        if (step.mend)
            step.mend (s);
    }
}

TEST (WhyHint, EdgesOfTheRules)
{
    WhyState calm;
    calm.heardSomething = true;
    calm.poolSize = 3;
    // Every case below builds on this state, so the test stops here if it already gives a hint; an
    // expected empty text would otherwise prove nothing.
    ASSERT_EQ (whyHint (calm), "");

    struct Case { const char* what; std::function<void (WhyState&)> change; const char* expected; };
    const Case cases[] = {
        { "an empty pool with the generator drawing has no hint of its own",
          [] (WhyState& w) { w.poolSize = 0; w.pictureSource = 1.0f; }, "" },
        { "a pool reason of one line, without a bar", [] (WhyState& w) { w.poolWhy = "photo.jpg  CAN'T READ"; },
          "photo.jpg  CAN'T READ" },
        { "a pool reason's first line only, whatever ends it", [] (WhyState& w) { w.poolWhy = "A\r\nB"; }, "A" },
        { "the system's sound at its threshold plays", [] (WhyState& w) { w.tapRunning = true; w.tapPeak = 0.0001f; }, "" },
        { "a silent tap that is not running says nothing", [] (WhyState& w) { w.tapPeak = 0.0f; }, "" },
        { "nothing heard, but the transport plays", [] (WhyState& w) { w.heardSomething = false; w.playing = true; }, "" },
        { "LISTEN just at 0.5 is off", [] (WhyState& w) { w.listen = 0.5f; }, "" },
        { "BRIGHT just at 0.02 is light", [] (WhyState& w) { w.bright = 0.02f; }, "" },
        { "an ear on THE MIX needs no input", [] (WhyState& w) { w.earSource[0] = 0.99f; }, "" },
        { "an ear's source truncated: 7.9 is IN 8", [] (WhyState& w) { w.earSource[7] = 7.9f; },
          "EAR 8 HEARS IN 8  |  NOTHING IS CONNECTED THERE (THE DAW'S SIDE CHAIN, OR A GATE IN TORVELL)" },
        { "an input with channels is connected", [] (WhyState& w) { w.earSource[1] = 1.0f; w.inputChannels[1] = 1; }, "" },
        { "a source that is no number asks for nothing",
          [] (WhyState& w) { w.earSource[1] = std::numeric_limits<float>::quiet_NaN(); }, "" },
    };
    for (const auto& c : cases)
    {
        // A fresh copy for each case keeps one change from leaking into the next.
        auto s = calm;
        c.change (s);
        EXPECT_EQ (whyHint (s), c.expected) << c.what;
    }
}

// Said once per change, and only when the new hint is a full status text.
TEST (WhyHint, SaidOncePerChangeOnlyWithABar)
{
    WhyState calm;
    calm.heardSomething = true;
    calm.poolSize = 1;
    auto quiet = calm;
    quiet.quiet = true;
    auto reading = calm;
    reading.poolWhy = "READING THE POOL ...";

    // Starts empty, which equals the calm state's hint, so the first tick reports no change.
    juce::String whyText;
    struct Tick { const WhyState* state; bool changed, say; };
    const Tick ticks[] = {
        { &calm, false, false },
        { &quiet, true, true },
        { &quiet, false, false },       // the same hint again: nothing
        { &calm, true, false },         // gone: repainted, nothing said
        { &quiet, true, true },         // QUIETO again: said again
        { &reading, true, false },      // a reason without a bar shows but is never said
        { &reading, false, false },
    };
    int i = 0;
    for (const auto& tick : ticks)
    {
        // Compares the state's hint with whyText and stores the new one there; the next tick
        // depends on that.
        const auto change = updateWhy (whyText, *tick.state);
        EXPECT_EQ (change.changed, tick.changed) << "tick " << i;
        EXPECT_EQ (change.say, tick.say) << "tick " << i;
        // The text must follow the state even on ticks where nothing is said.
        EXPECT_EQ (whyText, whyHint (*tick.state)) << "tick " << i;
        ++i;
    }
}

// The limit itself still holds: said at 1000, the text stays at 6000 and goes at 6001. An empty
// text doesn't expire, however old.
TEST (StatusLine, ExpiresAfter5000MsUnlessLearnHoldsIt)
{
    // Times are 32-bit millisecond counts that wrap, so now can be smaller than said; the age is
    // their unsigned difference, as in 0x500 - 0xFFFFF000 = 0x1500.
    struct Case { const char* text; juce::uint32 said, now; bool learn, expires; };
    const Case cases[] = {
        { "PROJECT  |  OFF", 1000, 6000, false, false },
        { "PROJECT  |  OFF", 1000, 6001, false, true },
        { "PROJECT  |  OFF", 1000, 900000, true, false },      // learn armed holds it
        { "", 1000, 900000, false, false },
        { "PROJECT  |  OFF", 0xFFFFF000u, 0x00000500u, false, true },    // across the counter's wrap: 5376 ms
        { "PROJECT  |  OFF", 0xFFFFF000u, 0x00000100u, false, false },   // 4352 ms
    };
    for (const auto& c : cases)
        EXPECT_EQ (statusExpires (c.text, c.said, c.now, c.learn), c.expires) << c.text << " " << c.said << " " << c.now;
}
