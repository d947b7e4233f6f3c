/*
 * Chooses which clip or generator shows and when it changes. Requests, the SHOW row, the step grid
 * and the ears' hits all change clips through cutTo, which saves the place in the old clip, sets
 * up the crossfade and moves cutHash on. That counter feeds the random order and the choice of
 * transition. Within a sub-block keepClips has to come first, then the request, the SHOW row, the
 * steps and the ears' cut, so a later cut wins unless a clip is held.
 */
#include "glimmora/engine/Engine.h"

#include "glimmora/engine/EngineRandom.h"
#include "glimmora/catalogue/Rows.h"

#include <algorithm>
#include <cmath>

namespace oska::glimmora
{
namespace
{
constexpr int kShowScrub = 86;
constexpr int kShowLastGenerator = 87;
}

int Engine::generatorOfShow (int show) noexcept
{
    // SCRUB sits between generators 20 and 21 in the SHOW list, so the last generator is 87.
    if (show >= 65 && show <= 85)
        return show - 65;
    if (show == kShowLastGenerator)
        return 21;
    return -1;
}

// Fits clip to a pool that grew or shrank: with 3 clips, 4 becomes 2 and -1 becomes 0, both from
// position 0.
void Engine::keepClips()
{
    const int n = now.clipCount;

    if (n > 0)
    {
        if (clip < 0 || clip >= n)
        {
            clip = juce::jlimit (0, n - 1, clip);
            position = 0.0;
        }
        if (previous >= n)
            previous = -1;
    }
    else
    {
        clip = -1;
        previous = -1;
    }
}

void Engine::takeCutRequest()
{
    // The exchange takes the request out as it reads it, so it is tried once; one outside the pool
    // or refused by cutTo is dropped.
    const int r = cutRequest.exchange (-1);
    if (r >= 0 && r < now.clipCount)
        cutTo (r, now.stepSeconds, now.morphSteps);
}

void Engine::applyShow()
{
    const int ch = now.show;
    const int n = now.clipCount;
    const bool holdsPicture = ch >= 1 && ch <= 64 && n >= ch;

    scrubFreeze = ch == kShowScrub && n >= 1;

    if (ch != lastShow)
    {
        lastShow = ch;
        // Released before cutTo, which would refuse a clip other than the held one.
        heldClip = -1;

        if (holdsPicture)
        {
            cutTo (ch - 1, now.stepSeconds, now.morphSteps);
            heldClip = ch - 1;
            generator = -1;
        }
        else if (generatorOfShow (ch) >= 0)
        {
            generator = generatorOfShow (ch);
            cutHash += 1;
        }
        else
        {
            generator = -1;
            if (ch == kShowScrub)
                scrubPosition = (double) (std::max (n, 1) - 1) * value (rows::scrub);
        }
    }

    if (holdsPicture)
        heldClip = ch - 1;
    // Set again in every sub-block, because a step may have changed generator since.
    if (generatorOfShow (ch) >= 0)
        generator = generatorOfShow (ch);
}

void Engine::cutTo (int target, double stepSeconds, float morphSteps)
{
    if ((heldClip >= 0 && target != heldClip) || scrubFreeze)
        return;

    const int oldClip = clip;
    previous = clip;
    previousPosition = position;
    if (clip >= 0 && clip < kClipSlots)
        savedPositions[clip] = position;

    // Coming back to a clip resumes it where it was left; cutting to the clip that already
    // shows starts it again from its beginning.
    position = (target >= 0 && target < kClipSlots && target != oldClip) ? savedPositions[target] : 0.0;
    clip = target;
    stutter = false;

    // Half a morph step of 0.5 s makes a fade of 0.25 s and a morphRate of 4 per second. At 4 ms
    // or less, or with no old clip, the cut is hard.
    const double fade = (double) morphSteps * stepSeconds;
    if (fade > 0.004 && oldClip >= 0)
    {
        morph = 0.0f;
        morphRate = (float) (1.0 / fade);
    }
    else
    {
        morph = 1.0f;
        morphRate = 0.0f;
    }

    if (morphWaySetting > 0)
    {
        morphWay = std::min (morphWaySetting, 8);
    }
    else
    {
        // EVERY CUT NEW: a hashed step of 1..7 around the eight ways never lands on the last one.
        const int k = (int) (7.0f * dice::mix (cutHash, dice::kMorphWay));
        // From way 7 with k at 3, (7 + 3) % 8 + 1 gives way 3, four ways on.
        morphWay = ((morphWay + k) % 8) + 1;
    }

    cuts += 1;
    cutHash += 1;
}

int Engine::nextClip (int count, int order)
{
    // count must be above 0; a clip of -1 counts as clip 0.
    const int d = juce::jlimit (0, count - 1, clip);

    switch (order)
    {
        case orderInOrder:
            return (d + 1) % count;

        case orderRandom:
        {
            const float u = dice::mix (cutHash, dice::kRandomOrder);
            const int k = (int) ((float) (count - 1) * u);
            // With 5 clips and u at 0.5, k is 2 and skip 3, so clip 1 leads to clip 4. skip stays
            // within 1..count - 1, so with two or more clips the one showing is not picked again.
            const int skip = k < 0 ? 1 : std::min (count - 1, k + 1);
            return (d + skip) % count;
        }

        case orderPingPong:
        {
            int f = d + pingPong;
            // Past either end the direction flips: with 3 clips, going up from 2 would give 3, so
            // the answer is 1 and pingPong becomes -1. The clamp below covers a count of 1.
            if (f >= count || f < 0)
            {
                f = d - pingPong;
                pingPong = -pingPong;
            }
            return juce::jlimit (0, count - 1, f);
        }

        default:   // NOTES ONLY: the cut restarts the clip that shows
            return d;
    }
}

void Engine::runSteps()
{
    const bool cutOn = isOn (rows::cutOn);

    if (! (cutOn && now.playing && ! now.quiet))
    {
        // While reactionTime runs, direction, stutter and stepBlack are left alone even with the
        // steps switched off.
        if (! cutOn && reactionTime == 0.0)
        {
            direction = 1;
            stutter = false;
            stepBlack = false;
        }
        return;
    }

    // At 3 beats with quarter-beat steps this is 12; the small addition absorbs rounding just
    // under a step. Nothing below runs again until the index changes, forwards or back.
    const int64_t stepIndex = (int64_t) std::floor (songPosition / now.stepBeats + 1e-9);
    if (stepIndex == lastStep)
        return;

    const bool first = lastStep == kNone;
    lastStep = stepIndex;
    // A step's reverse, stutter or black ends here at the latest, when the next step begins.
    direction = 1;
    stutter = false;
    stepBlack = false;

    const int length = juce::jlimit (1, 32, choice (rows::length));
    const int s = (int) (((stepIndex % length) + length) % length);
    // Steps 17 to 32 have their rows in a second run: an s of 20 reads stepAction17 + 4.
    const int actionRow = s < 16 ? rows::stepAction + s : rows::stepAction17 + (s - 16);
    const int pictureRow = s < 16 ? rows::stepPicture + s : rows::stepPicture17 + (s - 16);
    const int chanceRow = s < 16 ? rows::stepChance + s : rows::stepChance17 + (s - 16);

    // One draw per step index, shared by the picture and the action, so a loop replays the
    // same choices.
    const float u = dice::mix (stepIndex, dice::kStepChance);
    const bool chosen = value (chanceRow) > u;
    const int n = now.clipCount;

    const int picture = choice (pictureRow);
    // After a start the picture applies whatever its chance, so the loop doesn't begin on a
    // leftover picture.
    const bool pictureApplies = picture > 0 && (first || chosen);
    if (pictureApplies)
    {
        if (picture <= 64)
        {
            if (n >= picture)
            {
                // Zero morph steps make the first picture a hard cut.
                cutTo (picture - 1, now.stepSeconds, first ? 0.0f : now.morphSteps);
                generator = -1;
            }
        }
        else if (picture <= 86)
        {
            // Here 65..86 give generators 0..21 in one run, without the gap that the SHOW list has
            // for SCRUB.
            generator = picture - 65;
            cutHash += 1;
        }
    }

    // The first step after a start only shows its picture.
    if (first || ! chosen)
        return;

    switch (choice (actionRow))
    {
        case actionCut:
            // A picture that applies takes the cut's place, so the step doesn't also move on to
            // the next clip.
            if (! pictureApplies)
            {
                generator = -1;
                if (n > 0)
                    cutTo (n == 1 ? 0 : nextClip (n, choice (rows::order)), now.stepSeconds, now.morphSteps);
            }
            break;
        case actionStutter:
            stutter = true;
            stutterStart = position;
            stutterTime = 0.0;
            break;
        case actionReverse:
            direction = -1;
            break;
        case actionFlash:
            // A weaker flash doesn't lower a stronger one that is still fading.
            stepFlash = std::max (stepFlash, value (rows::flash));
            break;
        case actionBlack:
            stepBlack = true;
            break;
        default:   // HOLD
            break;
    }
}

void Engine::runEarsCut()
{
    // Counts down after runSteps has looked at it, and stops at exactly 0, which the == 0.0 test
    // there relies on.
    reactionTime = std::max (0.0, reactionTime - now.dt);

    // However many CUT hits the sub-block heard, they make one cut.
    const int n = now.clipCount;
    if (now.cutNow && n > 0 && ! now.quiet)
        cutTo (n == 1 ? 0 : nextClip (n, choice (rows::order)), now.stepSeconds, now.morphSteps);
}
}
