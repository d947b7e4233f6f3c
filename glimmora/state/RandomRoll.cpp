/*
 * Rolls random values group by group into a value set, and remembers the sets needed to go back
 * and forth around a roll. rollGroups clamps the amount, makes a Roll that refers to the caller's
 * set and generator, and runs one member function per chosen group. All groups share one stream of
 * draws, so adding, dropping or moving a draw changes what follows for the same seed. RandomMemory
 * stands apart: beforeRoll needs the knobs as they were before the roll, afterRoll the values it
 * applied.
 */
#include "glimmora/state/RandomRoll.h"

#include "glimmora/catalogue/RandomTables.h"
#include "glimmora/catalogue/RowModules.h"
#include "glimmora/catalogue/Rows.h"

#include <cmath>

namespace oska::glimmora::state
{
namespace
{
// Ear roles by their choice numbers.
constexpr int kRoleCut = 0, kRoleFlash = 1, kRoleNone = 8, kRoleReplace = 10, kRolePunch = 11;
constexpr int kRoleCount = 23;
// LFO targets by their choice numbers: those before BRIGHT may be drawn.
constexpr int kTargetGlow = 8, kTargetColor = 12, kTargetBloom = 13, kTargetsBeforeBright = 16;

class Roll
{
public:
    Roll (ValueSet& v, float a, juce::Random& r) : values (v), amount (a), random (r) {}

    float u() { return random.nextFloat(); }
    // u() is at least 0 and below 1, so a chance of 0 never passes and a chance of 1 always does.
    bool chance (float c) { return u() < c; }
    int nextInt (int n) { return random.nextInt (n); }

    float& at (int row) { return values[(size_t) row]; }

    void nudgeRow (int row, float a) { at (row) = nudge (at (row), row, a, random); }
    void nudgeRow (int row) { nudgeRow (row, amount); }

    void nudgeClamped (int row, float a, float lo, float hi)
    {
        // The limits also pull in a value that already lay outside them before the nudge.
        nudgeRow (row, a);
        at (row) = juce::jlimit (lo, hi, at (row));
    }

    void flip (int row, float c)
    {
        if (chance (c))
            at (row) = at (row) > 0.5f ? 0.0f : 1.0f;
    }

    // A choice drawn from all the row's choices unless its u is above c.
    void drawUnless (int row, float c)
    {
        // max is itself a choice, hence + 1: a row with max 5 draws from 0 to 5.
        if (u() <= c)
            at (row) = (float) nextInt ((int) getParamSpec (row).max + 1);
    }

    // Zero with the given chance, else a nudge.
    void zeroOrNudge (int row, float c)
    {
        if (chance (c))
            at (row) = 0.0f;
        else
            nudgeRow (row);
    }

    void gen()
    {
        nudgeRow (rows::genDensity);
        nudgeRow (rows::genMotion);
        nudgeRow (rows::genDetail);
        // At amount 0 the generator is still redrawn 40% of the time, at amount 0.5 it is 70%.
        if (chance (0.6f * amount + 0.4f))
            at (rows::generator) = (float) nextInt (22);
        flip (rows::genCycle, 0.15f * amount);
        if (chance (0.3f * amount))
            at (rows::genGrow) = (float) (nextInt (4) + 3);
    }

    void efx()
    {
        flip (rows::efxOn, 0.1f * amount);

        // The first two slots take their effects from one table entry, so they are drawn as a
        // pair. Each is then emptied on its own draw: 10% at amount 0.5, never at amount 1.
        const auto& pair = kEfxPairs[(size_t) nextInt ((int) kEfxPairs.size())];
        const float off = 0.2f * (1.0f - amount);
        at (rows::fxType) = chance (off) ? 0.0f : (float) pair.first;
        at (rows::fxType + 1) = chance (off) ? 0.0f : (float) pair.second;

        for (int row : { rows::fxType + 2, rows::fxType + 3 })
        {
            // At amount 0.5 a slot is filled with chance 0.175 and survives the second draw with
            // 0.9, so about 16% end up filled.
            at (row) = chance (0.35f * amount) ? (float) (nextInt (21) + 1) : 0.0f;
            if (chance (off))
                at (row) = 0.0f;
        }

        // Set afresh, whatever the old value: at amount 0.5 from 0.15 to just under 0.65.
        for (int slot = 0; slot < 4; ++slot)
            at (rows::fxAmount + slot) = 0.15f + u() * (0.5f * amount + 0.25f);
        for (int slot = 0; slot < 4; ++slot)
            at (rows::fxShape + slot) = u();
        for (int slot = 0; slot < 4; ++slot)
            at (rows::fxFollow + slot) = (float) nextInt (9);
    }

    void cut()
    {
        nudgeClamped (rows::step, amount, 2.0f, 10.0f);

        const float length = u();
        // 16 in 60% of rolls, 32 in 20%, and otherwise 4, 8, 12 or 16 with equal chance.
        at (rows::length) = length < 0.6f ? 16.0f : length < 0.8f ? 32.0f : (float) (4 * nextInt (4) + 4);

        zeroOrNudge (rows::morph, 0.5f);

        drawUnless (rows::order, 0.42f * amount + 0.3f);
        // Tested even when nothing was drawn, so a 3 that was there before the roll goes too.
        if (at (rows::order) == 3.0f) // NOTES ONLY would leave the cuts to notes no one may play
            at (rows::order) = 0.0f;

        drawUnless (rows::videoLock, 0.35f * amount + 0.3f);

        if (chance (0.6f))
            at (rows::speed) = 1.0f;
        else
            nudgeRow (rows::speed, 0.7f * amount);

        drawUnless (rows::stutterSize, 0.7f * amount + 0.3f);
        nudgeRow (rows::mutate);
        at (rows::morphWay) = chance (0.6f) ? 0.0f : (float) (nextInt (8) + 1);
        nudgeClamped (rows::drift, amount, 0.15f, 1.0f);
    }

    void steps()
    {
        // Steps 17 to 32 repeat the pattern through step % 16, so each text in the table must hold
        // at least 16 letters.
        const char* pattern = kCutPatterns[(size_t) nextInt ((int) kCutPatterns.size())];

        const auto actionOf = [] (char letter)
        {
            switch (letter)
            {
                case 'C': return 1.0f;
                case 'S': return 2.0f;
                case 'R': return 3.0f;
                case 'F': return 4.0f;
                case 'B': return 5.0f;
                default:  return 0.0f;
            }
        };

        // The rows lie in two blocks of 16: step 15 is stepAction + 15, step 16 is stepAction17.
        const auto actionRow = [] (int step)
        {
            return step < 16 ? rows::stepAction + step : rows::stepAction17 + (step - 16);
        };
        const auto chanceRow = [] (int step)
        {
            return step < 16 ? rows::stepChance + step : rows::stepChance17 + (step - 16);
        };

        // The first step stays outside the loop, so it takes the pattern's letter unchanged and
        // always has chance 1.
        at (actionRow (0)) = actionOf (pattern[0]);
        at (chanceRow (0)) = 1.0f;

        for (int step = 1; step < 32; ++step)
        {
            float action = actionOf (pattern[step % 16]);
            if (chance (0.15f * amount))
                action = (float) nextInt (6);
            at (actionRow (step)) = action;

            // At amount 0.5 about 20% of the steps get a chance between 0.4 and 0.9; the second
            // draw happens only for those.
            at (chanceRow (step)) = u() <= 0.4f * amount ? 0.4f + 0.5f * u() : 1.0f;
        }
    }

    void distort()
    {
        flip (rows::distort, 0.1f * amount);
        // Walks the catalogue rows from stretch to tear, so a row inserted between them would be
        // rolled too.
        for (int row = rows::stretch; row <= rows::tear; ++row)
            zeroOrNudge (row, 0.35f);
    }

    void beam()
    {
        flip (rows::beam, 0.15f * amount);
        for (int row = rows::scan; row <= rows::grid; ++row)
            zeroOrNudge (row, 0.4f);
    }

    void afterglow()
    {
        flip (rows::afterglow, 0.1f * amount);
        nudgeRow (rows::glow);
        at (rows::glow) = juce::jmin (at (rows::glow), 0.92f);
        zeroOrNudge (rows::burn, 0.5f);
        nudgeRow (rows::flash);
    }

    void paper()
    {
        flip (rows::paperOn, 0.3f * amount + 0.3f);
        drawUnless (rows::pattern, 0.7f * amount + 0.3f);
        nudgeRow (rows::paper);
        nudgeRow (rows::flutter);
    }

    void color()
    {
        const float pick = u();
        // 0 in 45% of rolls, 1 in 40%, and anything in between in the other 15%.
        at (rows::color) = pick < 0.45f ? 0.0f : pick < 0.85f ? 1.0f : u();
        drawUnless (rows::nightAccent, 0.7f * amount + 0.3f);
        drawUnless (rows::colorPalette, 0.7f * amount + 0.3f);
        nudgeRow (rows::bloom);
        at (rows::paletteTurn) = chance (0.55f) ? 0.0f : (float) (nextInt (4) + 1);
    }

    // A second or third reaction of an ear: what it does, how much and how often.
    void reaction (int doRow, int amountRow, int chanceRow, float c)
    {
        // On a miss the three rows keep their values and only this one draw is spent.
        if (! chance (c))
            return;

        if (u() < 0.35f)
        {
            at (doRow) = (float) kRoleNone;
        }
        else
        {
            int role = nextInt (kRoleCount);
            // The extra draw is made only for these two roles, so the number of draws depends on
            // the role that came up.
            if ((role == kRoleCut || role == kRoleReplace) && u() < 0.5f)
                role = kRolePunch;
            at (doRow) = (float) role;
        }

        at (amountRow) = 0.3f + 0.7f * u();
        at (chanceRow) = chance (0.5f) ? 1.0f : 0.25f + 0.6f * u();
    }

    void ears()
    {
        for (int ear = 0; ear < 8; ++ear)
        {
            if (chance (0.5f * amount + 0.25f))
            {
                int role = nextInt (kRoleCount);
                // A drawn cut turns into a flash 60% of the time and a drawn "none" always does,
                // so this draw never silences the first role.
                if (role == kRoleCut && u() < 0.6f)
                    role = kRoleFlash;
                if (role == kRoleNone)
                    role = kRoleFlash;
                at (rows::earRoleA + ear) = (float) role;
            }

            reaction (rows::earRoleB + ear, rows::earAmountB + ear, rows::earChanceB + ear, 0.4f * amount + 0.2f);
            reaction (rows::earRoleC + ear, rows::earAmountC + ear, rows::earChanceC + ear, 0.4f * amount + 0.1f);
            nudgeClamped (rows::earSens + ear, 0.6f * amount, 0.15f, 0.9f);
        }
    }

    void listen()
    {
        flip (rows::listenOn, 0.4f * amount + 0.3f);
        // 4 in half of the rolls, 2 and 8 in a quarter each.
        at (rows::listenBars) = random.nextBool() ? 4.0f : random.nextBool() ? 2.0f : 8.0f;
        for (int bar = 0; bar < 8; ++bar)
            at (rows::listenBar + bar) = (float) kLeads[(size_t) nextInt ((int) kLeads.size())];
    }

    void screen()
    {
        nudgeClamped (rows::bright, 0.5f * amount, 0.7f, 1.4f);
        nudgeClamped (rows::contrast, 0.5f * amount, 0.7f, 1.4f);
        nudgeRow (rows::grain, 0.6f * amount);
        if (chance (0.6f))
            at (rows::zoom) = 1.0f;
        else
            nudgeRow (rows::zoom, 0.5f * amount);
    }

    void lfo()
    {
        for (int k = 0; k < 3; ++k)
        {
            // Each LFO is a run of lfoRows rows; wave, rate, target and depth must follow the
            // switch in exactly this order.
            const int on = rows::lfoOn + rows::lfoRows * k;
            const int wave = on + 1, rate = on + 2, target = on + 3, depth = on + 4;

            flip (on, 0.35f * amount + 0.2f);
            drawUnless (wave, 0.7f * amount + 0.3f);

            // Rates 5 to 9 are favoured with 70% at amount 0 and 30% at amount 1; otherwise any of
            // 0 to 11 may come.
            if (chance (0.7f * amount + 0.3f))
                at (rate) = u() < 0.7f - 0.4f * amount ? (float) (nextInt (5) + 5) : (float) nextInt (12);

            if (chance (0.6f * amount + 0.3f))
            {
                int drawn;
                // Draws again until the target is neither of the two, which leaves the other 14
                // equally likely. The check after it also catches a target held from before the
                // roll.
                do
                    drawn = nextInt (kTargetsBeforeBright);
                while (drawn == kTargetColor || drawn == kTargetBloom);
                at (target) = (float) drawn;
            }
            // COLOR and BLOOM swing the whole picture too hard to be a good random target.
            if (at (target) == (float) kTargetColor || at (target) == (float) kTargetBloom)
                at (target) = (float) kTargetGlow;

            nudgeRow (depth);
            // Scaled after the nudge by 0.5 to 1: at amount 0.5 a depth of 0.8 becomes 0.6.
            at (depth) = juce::jlimit (-1.0f, 1.0f, at (depth) * (0.5f * amount + 0.5f));
        }
    }

private:
    ValueSet& values;
    // Between 0 and 1, as rollGroups clamps it; the chances above count on that.
    const float amount;
    juce::Random& random;
};
}

const juce::StringArray& getRandomGroups()
{
    static const juce::StringArray kGroups { "GEN", "EFX", "CUT", "STEPS", "DISTORT", "BEAM", "AFTERGLOW",
                                             "PAPER", "COLOR", "EARS", "LISTEN", "SCREEN", "LFO" };
    return kGroups;
}

void rollGroups (ValueSet& values, const juce::StringArray& ids, float amount, juce::Random& random)
{
    if (ids.isEmpty())
        return;

    // jlimit would let NaN through, so an amount that isn't finite rolls as 0. Even then some rows
    // change.
    const float a = std::isfinite (amount) ? juce::jlimit (0.0f, 1.0f, amount) : 0.0f;
    Roll roll (values, a, random);

    using Group = void (Roll::*)();
    // Paired by index with getRandomGroups: a group added, removed or moved in one list needs the
    // same change in the other.
    static const Group kRules[] = { &Roll::gen, &Roll::efx, &Roll::cut, &Roll::steps, &Roll::distort,
                                    &Roll::beam, &Roll::afterglow, &Roll::paper, &Roll::color, &Roll::ears,
                                    &Roll::listen, &Roll::screen, &Roll::lfo };

    const auto& groups = getRandomGroups();
    // Walks the fixed list and not ids, so the caller's order doesn't matter and a repeated id
    // rolls once. Letter case must match.
    for (int g = 0; g < groups.size(); ++g)
        if (ids.contains (groups[g], false))
            (roll.*kRules[g])();
}

void RandomMemory::beforeRoll (const ValueSet& knobs, const HeldPreset& held)
{
    // Of several rolls in a row only the first stores the knobs, so the way back leads past all of
    // them.
    if (! preRoll.has_value() || showingPreRoll)
    {
        preRoll = knobs;
        preRollPreset = held;
    }
}

void RandomMemory::afterRoll (const ValueSet& applied, const HeldPreset& held)
{
    rollValues = applied;
    rollPreset = held;
    showingPreRoll = false;
}

void RandomMemory::forget() noexcept
{
    // rollValues and rollPreset keep their old contents; the empty preRoll is what shows that no
    // knobs are held.
    preRoll.reset();
    preRollPreset.reset();
    showingPreRoll = false;
}
}
