/*
 * Carries out what a hit asks for and lets the effects die away again. react turns one role into a
 * raised envelope, a clip change, a playback change or a counter step. decayEnvelopes then runs
 * once a block, called at the end of moveEnvelopes, and lowers what the hits raised. The two meet
 * in the envelopes array, while freezeTime, stutter and direction are picked up by playClips.
 */
#include "glimmora/engine/Engine.h"

#include "glimmora/engine/EngineRandom.h"
#include "glimmora/catalogue/Rows.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora
{
void Engine::react (int slot, int role, float level, float amount, const Values& values, int count,
                    double stepSeconds, bool quiet, bool& cutNow)
{
    if (role < 0 || role >= kRoleCount)
        return;

    // The strength is held to 0..1, and raise only ever lifts an envelope, so a weak hit cannot
    // cut short a strong one that is still fading.
    const float x = juce::jlimit (0.0f, 1.0f, level * amount);
    const auto raise = [x] (float& envelope) { envelope = std::max (envelope, x); };

    switch (role)
    {
        case roleCut:       cutNow = true; break;
        case roleFlash:     raise (envelopes[envFlash]); break;
        // In slot A this role, like MELT and BLOOM, follows the drives from moveEnvelopes all the
        // time, so a hit raises it only from slots B and C.
        case roleStretch:   if (slot != 0) raise (envelopes[envStretch]); break;
        case roleTear:      raise (envelopes[envTear]); tearSeed = dice::step (tearSeed); break;
        case roleMelt:      if (slot != 0) raise (envelopes[envMelt]); break;
        case roleBloom:     if (slot != 0) raise (envelopes[envBloom]); break;
        case rolePaper:     raise (envelopes[envPaper]); break;
        case roleAll:
            raise (envelopes[envFlash]);
            raise (envelopes[envTear]);
            raise (envelopes[envPaper]);
            tearSeed = dice::step (tearSeed);
            break;
        case roleNone:      break;

        case roleMorph:
        {
            if (count < 2 || quiet)
                break;

            const int target = nextClip (count, (int) values[(size_t) rows::order]);
            // A held clip blocks a move to any other clip, and a scrub freeze blocks every move.
            if ((heldClip >= 0 && target != heldClip) || scrubFreeze)
                break;

            cutTo (target, stepSeconds, 3.0f * amount + 1.0f);   // one to four steps
            break;
        }

        case roleReplace:
        {
            if (count < 2 || quiet)
                break;

            randomState = dice::step (randomState);
            // Draws from one clip fewer and steps over the current one, so it cannot pick the same
            // clip again: with 4 clips and clip 1 showing, 0, 1 and 2 become 0, 2 and 3. The check
            // for two clips above also keeps the divisor from being 0.
            const int k = (int) ((randomState >> 8) % (uint32_t) (count - 1));
            cutTo (k >= clip ? k + 1 : k, stepSeconds, 0.0f);
            break;
        }

        case rolePunch:     raise (envelopes[envPunch]); break;
        case roleShake:     raise (envelopes[envShake]); shakeSeed = dice::step (shakeSeed); break;
        case roleInvert:    raise (envelopes[envInvert]); break;
        case roleInk:       raise (envelopes[envInk]); break;
        case roleStrobe:    raise (envelopes[envStrobe]); break;
        case roleBlack:     raise (blackEnvelope); break;
        // Amount 0 holds the picture for 0.08 seconds and amount 1 for 0.68. A shorter freeze does
        // not shorten one already running.
        case roleFreeze:    freezeTime = std::max (freezeTime, 0.6 * (double) amount + 0.08); break;

        case roleReverse:
            direction = -direction;
            reactionTime = std::max (reactionTime, stepSeconds);
            break;

        case roleStutter:
            // A hit during a running stutter keeps the loop where it began and only renews
            // reactionTime; taking a new start would make the picture creep.
            if (! stutter)
            {
                stutter = true;
                stutterStart = position;
                stutterTime = 0.0;
            }
            reactionTime = std::max (reactionTime, stepSeconds);
            break;

        case roleGrow:      grows += 1; break;
        case roleNextGen:   nextGens += 1; break;
        case roleWord:      words += 1; break;
        default:            break;
    }
}

void Engine::decayEnvelopes()
{
    const double dt = now.dt;

    // STRETCH, MELT and BLOOM glide towards their drives, quicker up than down.
    const auto follow = [dt] (float& envelope, float drive, double rising, double falling)
    {
        const double tau = drive > envelope ? rising : falling;
        // Covers a share of the remaining distance that depends on the block time, so it cannot
        // overshoot. A STRETCH raised by slot B or C sinks through here too, with 0.16 seconds
        // when its drive is 0.
        envelope += (float) (1.0 - std::exp (-dt / tau)) * (drive - envelope);
    };
    follow (envelopes[envStretch], drives[0], 0.015, 0.16);
    follow (envelopes[envMelt], drives[1], 0.04, 0.32);
    follow (envelopes[envBloom], drives[2], 0.12, 0.70);

    const auto decay = [dt] (float& envelope, double seconds)
    {
        // Each time is the one in which the value falls to about 37 percent, so FLASH drops from 1
        // to 0.37 in 0.11 seconds.
        envelope *= (float) std::exp (-dt / seconds);
    };
    decay (envelopes[envFlash], 0.11);
    decay (envelopes[envTear], 0.14);
    decay (envelopes[envPaper], 0.26);
    decay (envelopes[envPunch], 0.12);
    decay (envelopes[envShake], 0.09);
    decay (envelopes[envInvert], 0.07);
    decay (envelopes[envInk], 0.40);
    decay (envelopes[envStrobe], 0.16);
    decay (blackEnvelope, 0.06);

    // Lets go of the hit strength that Engine::hit raised, for muted ears as well.
    for (auto& ear : ears)
        decay (ear.hitLevel, 0.20);
}
}
