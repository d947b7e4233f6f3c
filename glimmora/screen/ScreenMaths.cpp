/*
 * Derives the numbers behind each picture from the frame and the knobs. scaleReactions rewrites
 * the frame in place into finite, limited values, and has to run before mutate, which compares the
 * scaled ear levels. ViewClock::advance yields the running flag, lead and interval in the form
 * turnPalette takes. What must last from one frame to the next lives in the caller's ViewClock,
 * PaletteState and Mutation; the other functions depend on their arguments alone.
 */
#include "glimmora/screen/ScreenMaths.h"

#include "glimmora/catalogue/LfoShapes.h"
#include "glimmora/catalogue/NameLists.h"
#include "glimmora/catalogue/Palettes.h"
#include "glimmora/door/LaunchOptions.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace oska::glimmora::screen
{
namespace
{
int roundToInt (double v) noexcept
{
    return (int) std::lround (v);
}

// NaN and infinities in a heard frame must never reach a shader or an index.
float finiteOr (float v, float otherwise) noexcept
{
    return std::isfinite (v) ? v : otherwise;
}
}

Area finalViewport (int width, int height, bool page) noexcept
{
    const double W = std::max (0, width), H = std::max (0, height);
    const double a = W / std::max (H, 1.0);
    // The page view fits the whole picture inside; the projector fills and crops.
    const bool byWidth = page ? a <= kAspect : a > kAspect;
    const double vw = byWidth ? W : H * kAspect;
    const double vh = byWidth ? W / kAspect : H;
    Area area;
    area.w = roundToInt (vw);
    area.h = roundToInt (vh);
    area.x = roundToInt ((W - vw) / 2.0);
    // OpenGL counts from the bottom, so the rounded top margin and the height are taken from the
    // window's height. A 1600 x 1000 page gets a 1600 x 900 picture at y 50; on the projector it
    // is 1778 wide at x -89, and the overhang is cropped.
    area.y = (int) H - roundToInt ((H - vh) / 2.0) - area.h;
    return area;
}

juce::Rectangle<int> pictureArea (int width, int height, bool page) noexcept
{
    const float W = (float) width, H = (float) height;
    const bool wide = W / std::max (H, 1.0f) > kAspect;
    float w, h;
    // Full height is right for a wide page, which must fit, and for a narrow projector window,
    // which must be filled; the other two cases take the full width.
    if (page == wide)
    {
        h = H;
        w = H * kAspect;
    }
    else
    {
        w = W;
        h = W / kAspect;
    }
    const juce::Rectangle<int> area (juce::roundToInt ((W - w) / 2.0f), juce::roundToInt ((H - h) / 2.0f),
                                     juce::roundToInt (w), juce::roundToInt (h));
    return area.getIntersection ({ 0, 0, std::max (0, width), std::max (0, height) });
}

double frameInterval (std::uint32_t now, std::uint32_t last) noexcept
{
    // The unsigned difference survives the counter's wrap, and the cap keeps a long stall from
    // making the clocks jump.
    return std::min (0.1, (double) (std::uint32_t) (now - last) / 1000.0);
}

ViewClock::Step ViewClock::advance (std::uint32_t nowMs, double nowHiResMs, const Frame& frame) noexcept
{
    Step step;
    step.dt = frameInterval (nowMs, lastMs);
    // Stored even while stopped, so the time spent paused is not added on resuming.
    lastMs = nowMs;
    step.running = frame.playing && ! frame.quiet;
    if (step.running)
    {
        clockPrecise += step.dt;
        clock += (float) step.dt;
        // The picture is taken to appear 20 ms from now. A stamp 30 ms old gives a lead of 0.05 s.
        const double ahead = (nowHiResMs + 20.0 - frame.stamp) / 1000.0;
        step.ahead = std::isfinite (ahead) ? std::clamp (ahead, 0.0, 0.1) : 0.0;
    }
    return step;
}

void scaleReactions (Frame& frame, float react) noexcept
{
    const float r = std::clamp (finiteOr (react, 0.0f), 0.0f, 2.0f);
    for (float* v : { &frame.flash, &frame.stretch, &frame.tear, &frame.melt, &frame.bloom, &frame.paper,
                      &frame.punch, &frame.shake, &frame.invert, &frame.ink, &frame.strobe })
        *v = std::clamp (finiteOr (*v, 0.0f) * r, 0.0f, 1.6f);
    for (int e = 0; e < 8; ++e)
    {
        frame.earLevel[e] = std::clamp (finiteOr (frame.earLevel[e], 0.0f) * r, 0.0f, 1.0f);
        frame.earHitLevel[e] = std::clamp (finiteOr (frame.earHitLevel[e], 0.0f) * r, 0.0f, 1.0f);
    }
    // Black is limited but not scaled by react, so it still works with REACT at 0.
    frame.black = std::clamp (finiteOr (frame.black, 0.0f), 0.0f, 1.0f);
    frame.morph = finiteOr (frame.morph, 1.0f);
    frame.morphRate = finiteOr (frame.morphRate, 0.0f);
    frame.rate = finiteOr (frame.rate, 0.0f);
    frame.previousRate = finiteOr (frame.previousRate, 0.0f);
    frame.beatFraction = std::clamp (finiteOr (frame.beatFraction, 0.0f), 0.0f, 1.0f);
    if (! std::isfinite (frame.clipPos)) frame.clipPos = 0.0;
    if (! std::isfinite (frame.previousPos)) frame.previousPos = 0.0;
    if (! std::isfinite (frame.barPos)) frame.barPos = 0.0;
    // A tempo of zero or below counts as unusable too and becomes 120.
    if (! std::isfinite (frame.bpm) || frame.bpm <= 0.0) frame.bpm = 120.0;
    if (! std::isfinite (frame.stamp)) frame.stamp = 0.0;
    for (auto& w : frame.wave)
        w = finiteOr (w, 0.0f);
}

std::uint32_t cutSeedOf (int cuts) noexcept
{
    // The product wraps at 32 bits, which spreads consecutive cut numbers far apart.
    return (std::uint32_t) cuts * 0x9E3779B1u + 977u;
}

int videoFrameIndex (double t, double seconds, double fps, int frameCount) noexcept
{
    if (frameCount <= 0)
        return -1;
    if (! std::isfinite (t))
        t = 0.0;
    const double len = std::max (std::isfinite (seconds) ? seconds : 0.0, 0.001);
    // floor rounds towards minus infinity, so negative times wrap too: t -0.5 in a 2 s clip
    // becomes 1.5, frame 45 at 30 fps.
    const double u = t - std::floor (t / len) * len;
    const double f = std::isfinite (fps) ? u * fps : 0.0;
    if (! (f >= 0.0))
        return 0;
    // The limit is applied before the cast, because a double too large for an int must not be
    // converted.
    return (int) std::min ((double) (frameCount - 1), std::floor (f));
}

std::uint32_t wholeSeed (float seed) noexcept
{
    if (! std::isfinite (seed))
        return 0;
    // Clamping keeps the conversion in range, and going through a signed 64-bit value gives
    // negative seeds a defined wrap: -1 becomes 0xFFFFFFFF.
    return (std::uint32_t) (std::int64_t) std::trunc (std::clamp (seed, -2.0e9f, 2.0e9f));
}

GeneratorEntry parseGeneratorEntry (const juce::String& name)
{
    GeneratorEntry entry;
    const auto names = getGeneratorNames();
    for (int g = 0; g < names.size(); ++g)
        if (name == names[g] || name.startsWith (names[g] + " "))
            entry.generator = g;

    const int space = name.lastIndexOfChar (' ');
    const auto number = space >= 0 ? name.substring (space + 1) : name;
    const bool isNumber = number.isNotEmpty() && number.containsOnly ("0123456789");
    // Only a last word made purely of digits counts: 7 gives about 11.326, while a sign or a
    // decimal point gives 0.
    entry.seed = isNumber ? (float) (number.getLargeIntValue() * 1.618) : 0.0f;
    return entry;
}

void waveTexels (const Frame& frame, std::uint32_t* texels) noexcept
{
    for (int i = 0; i < Frame::kWavePoints; ++i)
    {
        const float v = std::clamp (finiteOr (frame.wave[i], 0.0f), -1.0f, 1.0f) * 0.5f + 0.5f;
        const auto byte = (std::uint32_t) std::clamp ((int) std::lround (v * 255.0f), 0, 255);
        // The multiplication copies the byte into red, green and blue. Silence, 0, becomes 128 and
        // so 0xFF808080.
        texels[i] = 0xFF000000u + byte * 0x010101u;
    }
}

std::array<float, 2> coverScale (float aspect) noexcept
{
    // Neither factor exceeds 1; a square picture gives { 1, 0.5625 }.
    if (aspect > kAspect)
        return { kAspect / aspect, 1.0f };
    return { 1.0f, aspect / kAspect };
}

void turnPalette (PaletteState& s, int knob, int turns, int mood, const Frame& frame,
                  bool running, double ahead, double dt)
{
    knob = std::clamp (knob, 0, 59);
    // -1 marks that no turning is active. The first frame after turning is switched on therefore
    // only records its period and keeps the palette.
    std::int64_t period = -1;
    int candidate = knob;
    if (turns >= 1)
    {
        if (turns == 1)
        {
            period = frame.cuts;
        }
        else
        {
            double bars = frame.barPos;
            // The lead is converted to bars of four beats, so the turn falls when the picture is
            // seen: 0.1 s at 120 BPM is 0.05 bar.
            if (running)
                bars += frame.bpm * ahead / 240.0;
            const double per = std::max (paletteTurnBars (std::min (turns, 4)), 1.0);
            const double p = std::floor (bars / per);
            period = std::isfinite (p) ? (std::int64_t) std::clamp (p, -1.0e15, 1.0e15) : 0;
        }
        // While turning, the palette shown carries on and the knob is used only if there is none
        // yet.
        candidate = s.palette >= 0 ? s.palette : knob;

        if (period != s.period && s.period >= 0)
        {
            // The mood's palettes in order, gathered without a heap list: this runs on the render thread.
            std::array<int, 60> list {};
            int n = 0;
            for (int p = 0; p < (int) list.size(); ++p)
                if (mood <= 0 || paletteMood (p) == mood)
                    list[(size_t) n++] = p;
            if (n == 1)
            {
                candidate = list[0];
            }
            else if (n >= 2)
            {
                const std::uint32_t h = ((std::uint32_t) period * 0x85EBCA77u + 0xC2B2AE3Du) >> 7;
                const auto end = list.begin() + n;
                const auto at = std::find (list.begin(), end, candidate);
                const int i = at == end ? 0 : (int) (at - list.begin());
                // The step is 1 to n - 1, so a listed palette never follows itself; with n = 5, i
                // = 3 and h % 4 = 2 the next index is 1. The same period and palette give the same
                // step. A single entry is handled above because n - 1 would divide by zero, and an
                // empty list keeps the palette.
                candidate = list[(size_t) ((i + 1 + (int) (h % (std::uint32_t) (n - 1))) % n)];
            }
        }
    }
    s.period = period;

    const auto toColours = [] (int p, juce::Colour* out)
    {
        const auto c = paletteColours (p);
        for (int i = 0; i < 4; ++i)
            out[i] = juce::Colour (c[(size_t) i]);
    };

    // On the first call both ends start at the chosen colours, so nothing fades in from the
    // default ones.
    if (s.palette < 0)
    {
        toColours (candidate, s.from);
        toColours (candidate, s.colours);
    }
    if (candidate != s.palette)
    {
        // Starting from the colours on screen, even in mid-fade, avoids a visible jump.
        for (int i = 0; i < 4; ++i)
            s.from[i] = s.colours[i];
        s.fade = s.palette < 0 ? 1.0f : 0.0f;
        s.palette = candidate;
    }

    const double bpm = std::isfinite (frame.bpm) ? frame.bpm : 120.0;
    // A fade lasts one beat, at most 2 s because of the 30 BPM floor. It ignores running, so a
    // knob change still fades while the transport is stopped.
    s.fade = (float) std::min (1.0, (double) s.fade + std::max (bpm, 30.0) * dt / 60.0);

    juce::Colour target[4];
    toColours (s.palette, target);
    const float f = s.fade;
    const float k = f * f * (3.0f - 2.0f * f);
    for (int i = 0; i < 4; ++i)
    {
        const auto mixByte = [k] (juce::uint8 a, juce::uint8 b)
        { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt ((float) a + ((float) b - (float) a) * k)); };
        s.colours[i] = juce::Colour (mixByte (s.from[i].getRed(), target[i].getRed()),
                                     mixByte (s.from[i].getGreen(), target[i].getGreen()),
                                     mixByte (s.from[i].getBlue(), target[i].getBlue()),
                                     mixByte (s.from[i].getAlpha(), target[i].getAlpha()));
    }
}

void Mutation::plain() noexcept
{
    scale[0] = scale[1] = 1.0f;
    turn = 0.0f;
    shift[0] = shift[1] = 0.0f;
    split = 0.0f;
    negative = 0.0f;
}

float mutationHash (std::uint32_t mutations, std::uint32_t c) noexcept
{
    std::uint32_t x = mutations * 374761393u + c;
    x ^= x >> 13;
    x *= 1274126177u;
    // Both halves fit in 24 bits, so the result lies in 0..1 with 1 itself possible; driftHash
    // divides by one more and stays below 1.
    return (float) ((x & 0xFFFFFFu) ^ (x >> 16)) / 16777215.0f;
}

void mutate (Mutation& s, float amount, const Frame& frame, bool running) noexcept
{
    const float X = finiteOr (amount, 0.0f);
    float m = 0.0f;
    for (int e = 0; e < 8; ++e)
        if (frame.earListening[e])
            m = std::max (m, finiteOr (frame.earHitLevel[e], 0.0f));

    // A hit is a jump of more than 0.3 above the previous frame's peak. From 0.2 to 0.6 triggers
    // once; a level that holds or climbs slowly does not.
    if (running && m > s.lastEarPeak + 0.3f && X > 0.001f)
    {
        s.mutations += 1;
        const auto H = [&s] (std::uint32_t c) { return mutationHash (s.mutations, c); };
        // The amount is the chance of a new framing: at 0.7 about 70 % of hits reframe, and the
        // rest either return to plain or keep the last framing, about half each.
        if (X > H (0xA7D4EAE2u))
        {
            const float h = H (0x1F53AC6Fu);
            // Squaring h favours small zooms: at amount 1, h = 0.5 gives 1.55, and the largest is
            // 3.2. A negative scale mirrors that axis.
            const float sc = 1.0f + 2.2f * X * h * h;
            s.scale[0] = H (0xCFA9D611u) < 0.5f ? -sc : sc;
            s.scale[1] = H (0xF77EC140u) < 0.3f * X ? -sc : sc;
            // Either a turn by whole quarters or a slight tilt of at most 0.25 radians times the
            // amount.
            s.turn = 0.35f * X > H (0x4728979Eu) ? (std::floor (3.0f * H (0x6EFD82CDu)) + 1.0f) * 1.5707964f
                                                  : (H (0x96D26DFCu) - 0.5f) * 0.5f * X;
            s.shift[0] = (H (0xBEA7592Bu) - 0.5f) * 0.6f * X;
            s.shift[1] = (H (0xE67C445Au) - 0.5f) * 0.4f * X;
            s.split = 0.25f * X > H (0x0E512F89u) ? (H (0x36261AB8u) - 0.5f) * 0.5f : 0.0f;
            s.negative = H (0x5DFB05E7u) < 0.12f * X ? 1.0f : 0.0f;
        }
        else if (H (0x85CFF116u) < 0.5f)
        {
            s.plain();
        }
    }
    // Checked every frame, running or not, so turning the knob down removes the framing without
    // waiting for a hit.
    if (X <= 0.001f)
        s.plain();
    s.lastEarPeak = m;
}

float driftHash (std::uint32_t s, std::uint32_t c) noexcept
{
    std::uint32_t x = s + c;
    x ^= x >> 16;
    x *= 0x85EBCA77u;
    return (float) ((x & 0xFFFFFFu) ^ (x >> 13)) / 16777216.0f;
}

std::array<float, 4> driftCamera (float drift, bool drawsGenerator, std::uint32_t cutSeed, float cutAge) noexcept
{
    const float d = drawsGenerator ? 0.0f : std::clamp (finiteOr (drift, 0.0f), 0.0f, 1.0f);
    if (d == 0.0f)
        return { 0.0f, 0.0f, 1.0f, 0.0f };
    const std::uint32_t s = cutSeed * 747796405u;
    const float age = std::max (0.0f, finiteOr (cutAge, 0.0f));
    // Zero at the cut, one half after 7 s and then ever slower towards 1, so the movement needs no
    // end however long the picture stays.
    const float p = age / (age + 7.0f);
    // About half the cuts push in and the others pull out, fixed by the seed for the whole cut.
    const float q = driftHash (s, 0xAC564B05u) < 0.5f ? p : 1.0f - p;
    const float z = 1.0f + 0.04f * d + q * (0.06f + 0.22f * d * driftHash (s, 0x58AC960Au));
    // Zoom z leaves 0.5 - 0.5 / z of room on each side, and the pan uses at most 90 % of it. At z
    // = 1.1 that is about 0.041.
    const float pan = std::min (0.9f * (0.5f - 0.5f / z), 0.07f * d);
    const float a = 6.2831853f * driftHash (s, 0x0502E10Fu);
    // The pan runs from one side through the centre at 7 s to the other, while the turn grows from
    // zero at the cut.
    return { std::cos (a) * pan * (2.0f * p - 1.0f), std::sin (a) * pan * (2.0f * p - 1.0f), z,
             (driftHash (s, 0xB1592C14u) - 0.5f) * 0.14f * d * p };
}

juce::String readoutLine (const Frame& frame)
{
    const auto padded = [] (std::int64_t v, int digits) { return juce::String (v).paddedLeft ('0', digits); };
    const double bpm = std::isfinite (frame.bpm) ? frame.bpm : 0.0;
    const float beat = std::isfinite (frame.beatFraction) ? frame.beatFraction : 0.0f;
    // The second modulo keeps negative values in range. A fraction of 0.6 shows quarter 3, and
    // exactly 1 wraps to quarter 1.
    const int quarter = 1 + (((int) std::floor (4.0f * beat) % 4) + 4) % 4;
    return "GLIMMORA   " + juce::String (bpm, 1) + " BPM   BAR " + juce::String ((std::int64_t) frame.bar + 1)
         + "." + juce::String (quarter) + "   STEP " + padded ((std::int64_t) frame.step + 1, 2)
         + "   CUT " + padded (frame.cuts, 4) + "   CLIP "
         + (frame.clip < 0 ? juce::String ("--") : padded ((std::int64_t) frame.clip + 1, 2));
}

int snapshotInterval (bool isSet, const juce::String& text) noexcept
{
    const auto digits = (isSet ? text : juce::String (LaunchOptions::kSnapshotEveryMs)).initialSectionContainingOnly ("0123456789");
    // Nine digits always fit an int. "250ms" reads as 250, and text without leading digits reads
    // as 0 and is raised to 20.
    const auto value = digits.substring (0, 9).getIntValue();
    return std::max (20, value);
}
}
