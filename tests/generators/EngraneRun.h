#pragma once

#include "glimmora/generators/GrowClock.h"
#include "glimmora/generators/Machine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace oska::test
{
// ENGRANE as a picture view runs it, without the view: the GROW clock once a frame, a reset
// at every new life (that frame stepped with dt 0), the step, then every copy and the joins.
// A drum groove drives it: a kick on every beat (the bar's first one hard), a snare on two
// and four, hats on the eighths.
struct EngraneRun
{
    using Machine = glimmora::grow::Machine;

    glimmora::grow::ClockState clock;
    glimmora::grow::SeedKeys keys;
    Machine machine;
    std::vector<float> vertices;
    glimmora::grow::Knobs knobs { 0.5f, 0.5f, 0.5f, 3 };
    float growSetting = 5.0f; // 16 BARS
    double bpm = 120.0;
    double bar = 0.0;
    int grows = 0;
    float slotSeed = 0.0f;
    float viewClock = 0.0f;
    bool running = true;
    bool drums = true;
    int resets = 0;

    glimmora::Drive driveAt (double bars) const
    {
        glimmora::Drive d;
        if (! drums)
            return d;
        const double beats = bars * 4.0;
        const double intoBeat = (beats - std::floor (beats)) * 60.0 / bpm;
        const int beat = (int) std::floor (beats) % 4;
        const double eighth = (beats * 2.0 - std::floor (beats * 2.0)) * 30.0 / bpm;
        d.hit = (float) ((beat == 0 ? 0.95 : 0.7) * std::exp (-intoBeat * 14.0));
        d.snare = (beat == 1 || beat == 3) ? (float) std::exp (-intoBeat * 10.0) : 0.0f;
        d.hats = (float) (0.6 * std::exp (-eighth * 20.0));
        d.swell = 0.3f;
        d.level = (float) (0.45 + 0.35 * d.hit);
        return d;
    }

    // One frame of dt seconds; draw = false steps without drawing.
    const glimmora::grow::Clock& frame (float dt, bool draw = true)
    {
        if (running)
        {
            viewClock += dt;
            bar += dt * bpm / 240.0;
        }
        glimmora::grow::ClockInput in;
        in.growSetting = growSetting;
        in.barPos = bar;
        in.bpm = bpm;
        in.grows = grows;
        in.running = running;
        in.dt = dt;
        in.viewClock = viewClock;
        in.drive = driveAt (bar);
        const glimmora::grow::Clock& c = clock.advance (in);

        float stepDt = c.dt;
        constexpr int engrane = 15;
        if (keys.due (engrane, c.life, slotSeed))
        {
            keys.take (engrane, c.life, slotSeed);
            machine.reset (glimmora::grow::seedOf (c.life, slotSeed, engrane));
            ++resets;
            stepDt = 0.0f;
        }
        vertices.clear();
        machine.step (knobs, c, stepDt);
        if (draw)
        {
            glimmora::grow::Lines lines { &vertices };
            machine.draw (lines, knobs);
        }
        return c;
    }

    // Steps at 60 frames a second until the life's age reaches age, then draws that frame.
    void runToAge (float age)
    {
        const double bars = std::max (1, glimmora::grow::barsOfGrow (growSetting));
        for (int guard = 0; guard < 1000000; ++guard)
        {
            const float next = clock.clock().age + (float) (bpm / 240.0 / 60.0 / bars);
            if (guard > 0 && next >= age)
                break;
            frame (1.0f / 60.0f, false);
        }
        frame (1.0f / 60.0f, true);
    }
};
} // namespace oska::test
