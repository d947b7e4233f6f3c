/*
 * Moves the playing clip, and the clip fading out behind it, forward by one block and reports the
 * rate of each. The cases in playClips stand in order of priority: still picture, freeze, stutter,
 * video lock, then free running. When the scrub show is on, scrub runs last and overrides the clip
 * pair and the blend from one knob. Both methods read the block's values from now and leave their
 * result in clip, previous, position and morph.
 */
#include "glimmora/engine/Engine.h"

#include "glimmora/engine/EngineRandom.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/catalogue/LfoShapes.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora
{
namespace
{
constexpr int kShowScrub = 86;

// Brings a position into the range from 0 up to length, also from below: -1 in a clip of 10
// seconds becomes 9, which reverse play relies on. The length must be above zero.
double wrap (double p, double length) noexcept
{
    return p - std::floor (p / length) * length;
}
}

void Engine::playClips()
{
    const double dt = now.dt;
    const bool advance = now.advance;
    const double speed = (double) value (rows::speed);

    // Both rates start at 0, so the still, frozen and stopped cases need not set them.
    rate = 0.0f;
    previousRate = 0.0f;

    if (clip >= 0)
    {
        const double length = clip < kClipSlots ? (double) clipSeconds[(size_t) clip].load() : 0.0;
        // Tested before the countdown, so even a freeze shorter than one block holds the picture
        // for that block.
        const bool frozen = freezeTime > 0.0;
        freezeTime = std::max (0.0, freezeTime - dt);
        const int lock = juce::jlimit (0, 5, choice (rows::videoLock));

        if (length <= 0.0)
        {
            position = 0.0;   // a still picture
        }
        else if (frozen)
        {
            // FREEZE holds the picture even while the song plays.
        }
        else if (stutter && advance)
        {
            // The loop replays the same few milliseconds at speed 1, whatever SPEED and direction.
            stutterTime += dt;
            const double loop = getStutterBeats (juce::jlimit (0, 3, choice (rows::stutterSize)))
                                * 60.0 / now.tempo;
            position = wrap (stutterStart + std::fmod (stutterTime, loop), length);
            rate = 1.0f;
        }
        else if (lock > 0)
        {
            // The whole clip spans the lock length and follows the song, even while stopped.
            const double lockBeats = getVideoLockBars (lock) * (double) now.beatsPerBar;
            // With a lock of 16 beats, song beat 20 gives a phase of 4 and a place a quarter into
            // the clip, or three quarters when reversed.
            const double phase = songPosition - std::floor (songPosition / lockBeats) * lockBeats;
            const double along = phase / lockBeats * length;
            position = direction < 0 ? length - along : along;
            rate = advance ? (float) ((double) direction * length / (lockBeats * 60.0 / now.tempo)) : 0.0f;
        }
        else if (advance)
        {
            const double r = (double) direction * speed;
            rate = (float) r;
            position = wrap (position + r * dt, length);
        }
    }

    // The clip being faded out keeps playing forwards at SPEED until the crossfade ends.
    if (previous >= 0 && morph < 1.0f && advance)
    {
        const double length = previous < kClipSlots ? (double) clipSeconds[(size_t) previous].load() : 0.0;
        previousPosition = length > 0.0 ? wrap (previousPosition + speed * dt, length) : 0.0;
        previousRate = (float) speed;
    }

    // A finished fade stops at exactly 1, the value that ends the outgoing clip's playback above.
    if (advance && morph < 1.0f)
        morph = std::min (1.0f, morph + (float) (dt * (double) morphRate));

    if (now.show == kShowScrub && now.clipCount > 0)
        scrub();
    else
        lastPair = -1;
}

// Treats the clips as points on a line: position 2.25 shows clip 3 blended a quarter of the way in
// over clip 2.
void Engine::scrub()
{
    const int m = now.clipCount - 1;
    const double knob = (double) value (rows::scrub);
    const double chaos = (double) value (rows::chaos);

    if (chaos > 0.001 && now.playing)
    {
        // The throws depend on the step index alone, so the song replays the same throws.
        const int64_t k = (int64_t) std::floor (songPosition / std::max (now.stepBeats, 0.000001) + 1e-9);
        if (k != chaosStep)
        {
            chaosStep = k;
            const double r = 2.0 * (double) dice::mix (k, dice::kChaosOffset) - 1.0;
            chaosOffset = (double) std::max (m, 1) * std::pow (chaos, 1.5) * r;
            // The chance of a jump is half the square of chaos, so half the steps at chaos 1. The
            // knob's place is subtracted because it is added back in the target: with m 4, knob
            // 0.5 and a draw of 0.75 the offset is 1 and the target 3.
            if (0.5 * chaos * chaos > (double) dice::mix (k, dice::kChaosJump))
                chaosOffset = (double) dice::mix (k, dice::kChaosPlace) * m - knob * m;
        }
    }
    else
    {
        chaosOffset = 0.0;
    }

    const double target = juce::jlimit (0.0, (double) m, knob * m + chaosOffset);
    // The glide shortens as chaos grows: with a step of 0.5 seconds it is 0.2 at chaos 0.5 and
    // 0.075 at chaos 1.
    const double tau = chaos <= 0.001 ? 0.03 : std::max (0.02, now.stepSeconds * ((1.0 - chaos) * 0.5 + 0.15));
    scrubPosition += (1.0 - std::exp (-now.dt / tau)) * (target - scrubPosition);

    const int a = juce::jlimit (0, m, (int) std::floor (scrubPosition));
    const int b = std::min (a + 1, m);
    const float frac = (float) (scrubPosition - a);

    const int pair = a * 1000 + b;
    // Only a change of pair counts as a cut; moving between the same two clips just changes the
    // blend. Leaving the scrub show sets lastPair to -1, so coming back counts as a new pair.
    if (pair != lastPair)
    {
        lastPair = pair;
        cuts += 1;
        cutHash = (int64_t) a * 7919 + b;
        morphWay = morphWaySetting > 0 ? std::min (morphWaySetting, 8) : (b % 8) + 1;
    }

    if (b == a || frac < 0.001f)
    {
        clip = a;
        previous = -1;
        morph = 1.0f;
    }
    else
    {
        clip = b;
        previous = a;
        morph = frac;
    }
    // The knob alone sets the blend here, so the timed advance in playClips must add nothing to it
    // in the next block.
    morphRate = 0.0f;
}
}
