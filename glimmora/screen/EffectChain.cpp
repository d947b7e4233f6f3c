/*
 * Runs the picture through a chain of effect slots on the graphics processor. create builds the
 * effect programs and a pair of buffers for each slot, and lets single ones fail; run then hands
 * each active slot the texture the one before it wrote. A slot writes one buffer of its pair,
 * takes the other as its history and swaps them. ESTELA keeps a ring of past pictures besides:
 * Estela decides when a copy is taken and how strongly each one shows. create, run and release
 * need the context current.
 */
#include "glimmora/screen/EffectChain.h"

#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"

#include "glimmora/screen/ScreenMaths.h"
#include "glimmora/screen/ShaderEffects.h"
#include "glimmora/screen/Shaders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace oska::glimmora::screen
{
using namespace juce::gl;

namespace
{
std::unique_ptr<juce::OpenGLShaderProgram> buildProgram (juce::OpenGLContext& context, const char* vertex, const char* fragment,
                                                         juce::String& why)
{
    auto program = std::make_unique<juce::OpenGLShaderProgram> (context);
    if (program->addVertexShader (vertex) && program->addFragmentShader (fragment) && program->link())
        return program;
    why = program->getLastError();
    return {};
}

// TIME reads the picture and its history only where the pixel stands: there the nearest
// texel is what linear filtering gives, for a quarter of the reads.
bool readsAtTexelCentres (int type) noexcept
{
    return type == 14;
}

// count is in pairs, not floats: rainScale's four values go up as 2. A location of -1 means the
// linked program has no such uniform in use.
void setUniforms2 (juce::OpenGLShaderProgram& p, const char* name, const float* pairs, int count)
{
    const auto at = glGetUniformLocation (p.getProgramID(), name);
    if (at >= 0)
        glUniform2fv (at, count, pairs);
}

// What an effect's program would otherwise work out for every pixel from its settings and
// the clock alone, in the program's own order of operations. type is the program's (ESTELA
// without its own draws as NIEBLA), follow the clamped level.
void setEffectValues (juce::OpenGLShaderProgram& p, int type, const EffectSlot& slot, float follow, float time)
{
    const float a = slot.amount, shape = slot.shape;
    // A level of 0 still drives at 0.35 and a level of 1 at 1.65, so effects work with no ear to
    // follow.
    const float drive = 0.35f + 1.3f * follow;
    switch (type)
    {
        case 4:
        {
            // Shape from 0 to 1 swings the offset once around. Amount 1 and level 1 give it a
            // length of 0.002 + 0.03 * 1.65 = 0.0515.
            const float r = 0.002f + 0.03f * a * drive;
            setUniform (p, "splitOffset", r * std::cos (6.283f * shape), r * std::sin (6.283f * shape));
            break;
        }
        case 7:
        {
            const float an = 3.14159f * shape + 0.25f * std::sin (0.17f * time);
            setUniform (p, "foldNormal", std::cos (an), std::sin (an));
            setUniform (p, "foldOffsets", 0.15f * a * std::sin (0.3f * time) + 0.05f * (follow - 0.3f), 0.1f * std::sin (0.23f * time), 0.0f);
            break;
        }
        case 11:
            setUniform (p, "swirlTurn", 5.0f * a * drive, std::sin (0.21f * time + 1.0f));
            break;
        case 17:
        {
            const float an = (shape - 0.5f) * 0.05f;
            setUniform (p, "feedbackTurn", std::cos (an), std::sin (an), 1.0f - 0.025f * a * drive);
            break;
        }
        case 19:
        {
            setUniform (p, "rainPour", std::clamp (a * (0.5f + 0.9f * follow), 0.0f, 1.0f));
            // The near layer of drops and the far one, 1.8 times as dense.
            const float n = 14.0f * (1.0f - shape) + 5.0f * shape;
            const float far = n * 1.8f;
            const float scales[] = { n, 0.45f * n, far, 0.45f * far };
            setUniforms2 (p, "rainScale", scales, 2);
            break;
        }
        case 20:
            setUniform (p, "haloTint", 0.72f * (1.0f - shape) + 1.0f * shape, 0.82f * (1.0f - shape) + 0.66f * shape,
                        1.0f * (1.0f - shape) + 0.36f * shape);
            setUniform (p, "haloGain", 1.6f + 2.0f * a, 0.7f + 0.6f * follow);
            setUniform (p, "fogClock", 0.03f * time, 0.05f * time, 61.0f * time);
            setUniform (p, "fogAmounts", 0.55f * a, 0.12f * a, 0.35f * a);
            break;
        default:
            break;
    }
}

bool makeBlack (juce::OpenGLContext& context, juce::OpenGLFrameBuffer& buffer)
{
    // A new buffer's contents are undefined, and a history is bound before it is first written, so
    // buffers start black.
    if (! buffer.initialise (context, kWidth, kHeight))
        return false;
    buffer.clear (juce::Colour (0xFF000000));
    return true;
}
}

// follow 1 to 8 picks ear 0 to 7, and larger values count as 8. A steady level counts 0.6 and a
// hit in full, so against ESTELA's threshold of 0.55 a steady level must pass 0.917 where a hit
// needs 0.55.
float followLevel (const Frame& frame, int follow) noexcept
{
    if (follow < 1)
        return 0.0f;
    const int e = std::min (follow, 8) - 1;
    if (! frame.earListening[e])
        return 0.0f;
    return std::max (0.6f * frame.earLevel[e], frame.earHitLevel[e]);
}

// The remainder keeps the float small, below 1000 plus 13 a slot. Tear seed 100, step 5 and 2 cuts
// give 3 + 5 + 32 = 40, and slot 1 gets 53.
float effectSeed (const Frame& frame, int slot) noexcept
{
    const std::uint32_t tear = (std::uint32_t) frame.tearSeed % 97u;
    const std::uint32_t mixed = (tear + (std::uint32_t) frame.step + 16u * (std::uint32_t) frame.cuts) % 1000u;
    return (float) (13 * slot) + (float) mixed;
}

// True means index has moved on and the caller must copy the picture into that buffer now, as
// weights counts it from then on. Following an ear, a copy falls at each rise through 0.55, not
// while the level stays up.
bool Estela::drop (double dt, const EffectSlot& slot, float level, double bpm, bool playing) noexcept
{
    timer += dt;
    bool wanted = false;
    if (slot.follow >= 1)
    {
        const bool isAbove = level > 0.55f;
        wanted = isAbove && ! above;
        above = isAbove;
    }
    else
    {
        const double beat = bpm > 30.0 ? 60.0 / bpm : 2.0;
        // At 120 bpm a beat is 0.5 s, so copies come 0.01 s apart at shape 0 and 0.26 s at shape
        // 1. A tempo of 30 or less is taken as a beat of 2 s.
        wanted = timer >= (0.5 * std::pow ((double) slot.shape, 1.6) + 0.02) * beat;
        above = false;
    }
    // While stopped the timer runs on, so a copy may fall as soon as play resumes; a rise of the
    // ear in that time is used up.
    if (! wanted || ! playing)
        return false;
    timer = 0.0;
    index = (index + 1) % kTrailCopies;
    count = std::min (count, kTrailCopies - 1) + 1;
    return true;
}

// Copy k fades as b to the power k + 1: amount 0.5 gives b 0.725 and m 0.8, so 0.58, 0.42 and on
// down. Copies not yet taken weigh 0, which keeps the ring's unwritten buffers out of the picture.
std::array<float, kTrailCopies> Estela::weights (float amount) const noexcept
{
    const float a = std::clamp (amount, 0.0f, 1.0f);
    const float b = 0.5f + 0.45f * a;
    const float m = std::min (1.6f * amount, 1.0f);
    std::array<float, kTrailCopies> w {};
    float power = 1.0f;
    for (int k = 0; k < kTrailCopies; ++k)
    {
        power *= b;
        w[(size_t) k] = k < count ? power * m : 0.0f;
    }
    return w;
}

// False tells that something is missing, not that the chain is unusable: run passes over what was
// not made. why and faultText keep the first fault. A missing trail program does not count, as
// ESTELA then draws with program 20.
bool EffectChain::create (juce::OpenGLContext& context, juce::String& why)
{
    bool made = true;
    faultText.clear();
    const auto without = [this] (const juce::String& what)
    {
        if (faultText.isEmpty())
            faultText = "EFX  |  " + what + "  |  THE PICTURE GOES ON WITHOUT IT";
    };

    for (int type = 1; type <= 20; ++type)
    {
        juce::String reason;
        efxProgram[type] = buildProgram (context, shaders::effectVertex (type).toRawUTF8(), shaders::effectFragment (type).toRawUTF8(),
                                         reason);
        if (efxProgram[type] == nullptr)
        {
            made = false;
            if (why.isEmpty())
                why = reason;
            without (getParamSpec (rows::fxType).choices[type] + " WON'T BUILD");
        }
    }
    if (glGenSamplers != nullptr && glBindSampler != nullptr && glSamplerParameteri != nullptr && nearestSampler == 0)
    {
        glGenSamplers (1, &nearestSampler);
        glSamplerParameteri (nearestSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri (nearestSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri (nearestSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri (nearestSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    juce::String trailWhy;
    estelaProgram = buildProgram (context, shaders::fullFrameVertex(), shaders::estelaFragment(), trailWhy);
    if (why.isEmpty() && estelaProgram == nullptr)
        why = trailWhy;

    for (int slot = 0; slot < kEffectSlots; ++slot)
    {
        bool pair = slot != refusedSlot.load();
        for (auto& buffer : efxBuffers[slot])
            pair = pair && makeBlack (context, buffer);
        slotMade[slot] = pair;
        if (! pair)
        {
            // Half a pair is no use, as the slot reads one buffer while it writes the other.
            for (auto& buffer : efxBuffers[slot])
                buffer.release();
            made = false;
            without ("EFX " + juce::String (slot + 1) + "'S PICTURES COULD NOT BE MADE");
        }
    }
    return made;
}

void EffectChain::release()
{
    for (auto& program : efxProgram)
        program.reset();
    estelaProgram.reset();
    if (nearestSampler != 0)
        glDeleteSamplers (1, &nearestSampler);
    nearestSampler = 0;
    for (auto& pair : efxBuffers)
        for (auto& buffer : pair)
            buffer.release();
    for (auto& made : slotMade)
        made = false;
    for (auto& buffer : estelaBuffers)
        buffer.release();
    estela.ready = false;
    estela.count = 0;
}

bool EffectChain::makeTrail (juce::OpenGLContext& context)
{
    bool all = true;
    // makeBlack stands first so that each buffer is tried even after one failed. ready stays false
    // then, and the next run of the slot tries again.
    for (auto& buffer : estelaBuffers)
        all = makeBlack (context, buffer) && all;
    estela.ready = all;
    estela.count = 0;
    if (! all && faultText.isEmpty())
        faultText = "EFX  |  ESTELA'S COPIES COULD NOT BE MADE  |  THE PICTURE GOES ON WITHOUT IT";
    return all;
}

juce::uint32 EffectChain::run (juce::OpenGLContext& context, FullFramePass& quad, juce::OpenGLShaderProgram& copy,
                               const Frame& frame, bool on, const std::array<EffectSlot, kEffectSlots>& slots,
                               juce::uint32 picture, juce::uint32 beforeCut, double clockPrecise, double dt)
{
    if (! on)
        return picture;

    for (int i = 0; i < kEffectSlots; ++i)
    {
        const auto& slot = slots[(size_t) i];
        if (! slot.runs() || ! slotMade[i])
            continue;

        const float level = followLevel (frame, slot.follow);
        auto& write = efxBuffers[i][1 - efxIndex[i]];
        auto& history = efxBuffers[i][efxIndex[i]];

        if (slot.type == kEstela && estelaProgram != nullptr)
        {
            if (! estela.ready && ! makeTrail (context))
                continue;
            runEstela (context, quad, copy, frame, slot, level, picture, write, dt);
        }
        else
        {
            // Without its trail program ESTELA draws as NIEBLA.
            const int type = std::min (slot.type, 20);
            auto* program = efxProgram[type].get();
            if (program == nullptr)
                continue;
            const float seed = effectSeed (frame, i);
            // A float near 10000 still steps by about a thousandth of a second; unwrapped, a long
            // session would move in ever coarser steps.
            const float time = (float) std::fmod (clockPrecise, 10000.0);
            const bool centres = readsAtTexelCentres (slot.type);
            quad.run (context, &write, *program,
                      { { "src", picture, centres }, { "hist", history.getTextureID(), centres }, { "other", beforeCut },
                        { "srcAt", picture }, { "otherAt", beforeCut } },
                      [&] (juce::OpenGLShaderProgram& p)
            {
                // srcAt and otherAt are the textures of src and other again, on units 3 and 4. A
                // sampler overrides a texture's own filter for its unit, so one program can read a
                // picture both smoothed and at exact texels. It stays bound after the draw, hence
                // the reset below.
                if (nearestSampler != 0)
                {
                    glBindSampler (3, nearestSampler);
                    glBindSampler (4, nearestSampler);
                }
                setUniform (p, "amt", slot.amount);
                setUniform (p, "shape", slot.shape);
                setUniform (p, "follow", std::clamp (level, 0.0f, 1.0f));
                setUniform (p, "time", time);
                setUniform (p, "seed", seed);
                setUniform (p, "res", (float) kWidth, (float) kHeight);
                setEffectValues (p, type, slot, std::clamp (level, 0.0f, 1.0f), time);
            });
            if (nearestSampler != 0)
            {
                glBindSampler (3, 0);
                glBindSampler (4, 0);
            }
            for (int unit = 4; unit >= 3; --unit)
            {
                context.extensions.glActiveTexture ((GLenum) (GL_TEXTURE0 + unit));
                glBindTexture (GL_TEXTURE_2D, 0);
            }
            context.extensions.glActiveTexture (GL_TEXTURE0);
        }
        // Swaps after the draw: what was just written is the slot's next history.
        efxIndex[i] = 1 - efxIndex[i];
        picture = write.getTextureID();
    }
    return picture;
}

void EffectChain::runEstela (juce::OpenGLContext& context, FullFramePass& quad, juce::OpenGLShaderProgram& copy,
                             const Frame& frame, const EffectSlot& slot, float level, juce::uint32 picture,
                             juce::OpenGLFrameBuffer& write, double dt)
{
    // The copy comes before the draw, so a fresh one is already e0 in this same frame.
    if (estela.drop (dt, slot, level, frame.bpm, frame.playing))
        quad.run (context, &estelaBuffers[estela.index], copy, { { "img", picture, true } }, [] (juce::OpenGLShaderProgram&) {});

    // Every picture of the trail is read where it stands, at its texel centres.
    const auto copyAt = [this] (int k) { return estelaBuffers[(estela.index - k + kTrailCopies) % kTrailCopies].getTextureID(); };
    const auto w = estela.weights (slot.amount);
    // src goes to unit 0 and the ten copies to units 1 to 10, newest first; with index 2, k = 4
    // reads buffer 8. kTrailCopies must match this list, the unbinding below and the size of w.
    quad.run (context, &write, *estelaProgram,
              { { "src", picture, true }, { "e0", copyAt (0), true }, { "e1", copyAt (1), true }, { "e2", copyAt (2), true },
                { "e3", copyAt (3), true }, { "e4", copyAt (4), true }, { "e5", copyAt (5), true }, { "e6", copyAt (6), true },
                { "e7", copyAt (7), true }, { "e8", copyAt (8), true }, { "e9", copyAt (9), true } },
              [&] (juce::OpenGLShaderProgram& p)
    {
        const auto at = context.extensions.glGetUniformLocation (p.getProgramID(), "w");
        if (at >= 0)
            context.extensions.glUniform1fv (at, kTrailCopies, w.data());
    });
    for (int unit = kTrailCopies; unit >= 1; --unit)
    {
        context.extensions.glActiveTexture ((GLenum) (GL_TEXTURE0 + unit));
        glBindTexture (GL_TEXTURE_2D, 0);
    }
    context.extensions.glActiveTexture (GL_TEXTURE0);
}
}
