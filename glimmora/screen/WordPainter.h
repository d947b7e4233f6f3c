#pragma once

#include "glimmora/door/Frame.h"
#include "glimmora/generators/Drive.h"
#include "glimmora/screen/Descifre.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace oska::glimmora
{
class ScreenSource;

// Paints the text generator's word images on a thread of its own: the framework's software
// renderer allocates for every letter it draws, and a view's render thread must not. The
// render thread asks for a picture and takes the newest one finished, so the words it shows
// are those it asked for a frame or so before; it never waits for the painter.
//
// Each lane is one place a view draws the words into (a clip slot, the layer, the crossing's
// second generator), with its own phrase, as each would be drawn alone. The painter's
// faces are its own, made with it: no other thread draws with them.
class WordPainter : private juce::Thread
{
public:
    static constexpr int kLanes = 4;
    static constexpr int kWidth = Descifre::kWidth, kHeight = Descifre::kHeight;

    // What one picture is drawn from: the frame and the view's values (the words and the
    // remembered words are read from the source by the painter).
    struct Request
    {
        Frame frame;
        float seed = 0.0f;
        Drive drive;
        float density = 0.5f, motion = 0.5f, detail = 0.5f, mood = 0.0f, memory = 0.0f;
        float lifeEnvelope = 1.0f;
        float clock = 0.0f;
        bool resend = false;   // hand the picture over even when its letters did not change
    };

    // The text generator's inputs of a request; the words are left for the caller.
    static Descifre::Inputs inputsOf (const Request& request);

    // Message thread: the faces are made here, before the painter's thread starts.
    explicit WordPainter (ScreenSource& source);
    ~WordPainter() override;

    // Render thread: asks lane for a picture of request. Allocates nothing and never waits
    // for a painting: while the painter is copying out the previous request, this one is
    // left for the next frame's.
    void ask (int lane, const Request& request) noexcept;

    // Render thread: the lane's newest finished picture when it was not taken yet, else null.
    // A picture whose letters did not change is not handed over again unless asked to resend.
    // Its rows come bottom first, as a texture takes them, 4 bytes a pixel in the framework's
    // ARGB order; it stays valid until the lane's next take.
    const std::uint8_t* take (int lane) noexcept;

    // The word mood that MOOD's FOLLOW last chose in any lane; empty when none did.
    juce::String getFollowedMood() const;

private:
    struct Lane
    {
        explicit Lane (const Descifre::Faces& faces) : words (faces) {}

        Descifre words;
        juce::SpinLock askLock;
        Request asked;
        bool pending = false;
        // Three pictures handed from the painter to the render thread: the painter fills
        // `back`, the render thread shows `front`, and `shared` holds the third, flagged
        // fresh when the painter has put a new picture there.
        std::array<std::vector<std::uint8_t>, 3> pictures;
        int back = 0, front = 2;
        std::atomic<int> shared { 1 };
        // The word image's version last handed over: an unchanged image is not sent again.
        std::uint32_t handedVersion = 0;
        bool handedOnce = false;
    };

    static constexpr int kFresh = 4;

    void run() override;
    void paint (Lane& lane, const Request& request);

    ScreenSource& source;
    std::array<std::unique_ptr<Lane>, kLanes> lanes;
    std::atomic<int> lastFollowed { -1 };

    JUCE_DECLARE_NON_COPYABLE (WordPainter)
};
}
