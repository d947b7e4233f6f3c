/*
 * Paints word pictures on a thread of its own and hands them over without making the asking or
 * taking side wait. ask leaves a request in a lane, run copies it out and paints it, and take
 * returns the newest finished picture. Three buffer indices go round in each lane: back belongs to
 * the painter, front to the taker, and the third sits in shared with the kFresh flag, so each lane
 * needs a single taker at a time.
 */
#include "glimmora/screen/WordPainter.h"

#include "glimmora/door/ScreenSource.h"

#include <cstring>

namespace oska::glimmora
{
WordPainter::WordPainter (ScreenSource& s) : juce::Thread ("word painter"), source (s)
{
    const auto faces = Descifre::Faces::make();
    for (auto& lane : lanes)
        lane = std::make_unique<Lane> (faces);
    startThread();
}

WordPainter::~WordPainter()
{
    // The flag has to be set before notify, so that the woken thread finds it and leaves its loop.
    signalThreadShouldExit();
    notify();
    stopThread (10000);
}

void WordPainter::ask (int lane, const Request& request) noexcept
{
    if (lane < 0 || lane >= kLanes)
        return;
    auto& l = *lanes[(size_t) lane];
    {
        // If the painter holds the lock, this request is dropped and the caller has to ask again.
        const juce::SpinLock::ScopedTryLockType hold (l.askLock);
        if (! hold.isLocked())
            return;
        // Replaces a request not yet picked up, so only the latest is painted.
        l.asked = request;
        l.pending = true;
    }
    notify();
}

const std::uint8_t* WordPainter::take (int lane) noexcept
{
    if (lane < 0 || lane >= kLanes)
        return nullptr;
    auto& l = *lanes[(size_t) lane];
    if ((l.shared.load (std::memory_order_acquire) & kFresh) == 0)
        return nullptr;
    // Gives the old front back to the painter, so a pointer from an earlier take must no longer be
    // read.
    l.front = l.shared.exchange (l.front, std::memory_order_acq_rel) & 3;
    return l.pictures[(size_t) l.front].data();
}

juce::String WordPainter::getFollowedMood() const
{
    const int lane = lastFollowed.load();
    return lane >= 0 ? lanes[(size_t) lane]->words.getFollowedMood() : juce::String();
}

void WordPainter::run()
{
    while (! threadShouldExit())
    {
        bool painted = false;
        for (int i = 0; i < kLanes && ! threadShouldExit(); ++i)
        {
            auto& lane = *lanes[(size_t) i];
            Request request;
            {
                const juce::SpinLock::ScopedLockType hold (lane.askLock);
                if (! lane.pending)
                    continue;
                request = lane.asked;
                lane.pending = false;
            }
            paint (lane, request);
            if (lane.words.getFollowedMood().isNotEmpty())
                lastFollowed.store (i);
            painted = true;
        }
        // A notify that came during the pass stays signalled, so this wait returns at once.
        if (! painted)
            wait (-1);
    }
}

Descifre::Inputs WordPainter::inputsOf (const Request& r)
{
    Descifre::Inputs in;
    in.drive = r.drive;
    in.density = r.density;
    in.motion = r.motion;
    in.detail = r.detail;
    in.mood = r.mood;
    in.memory = r.memory;
    in.lifeEnvelope = r.lifeEnvelope;
    in.clock = r.clock;
    return in;
}

void WordPainter::paint (Lane& lane, const Request& r)
{
    auto in = inputsOf (r);
    in.words = source.words();
    in.remembered = source.rememberedWords();
    lane.words.draw (r.frame, r.seed, in);
    // Most frames the letters stand still: nothing new to turn over or to upload.
    if (lane.handedOnce && ! r.resend && lane.words.imageVersion() == lane.handedVersion)
        return;
    lane.handedVersion = lane.words.imageVersion();
    lane.handedOnce = true;

    // The rows turned over, as a texture's first row is the picture's bottom.
    auto& picture = lane.pictures[(size_t) lane.back];
    const std::size_t rowBytes = (std::size_t) kWidth * 4;
    picture.resize (rowBytes * (std::size_t) kHeight);
    const juce::Image::BitmapData pixels (lane.words.image(), juce::Image::BitmapData::readOnly);
    for (int y = 0; y < kHeight; ++y)
        std::memcpy (picture.data() + rowBytes * (std::size_t) (kHeight - 1 - y), pixels.getLinePointer (y), rowBytes);

    // Publishes the finished rows to take's acquire; a picture nobody took comes back here to be
    // overwritten.
    lane.back = lane.shared.exchange (lane.back | kFresh, std::memory_order_acq_rel) & 3;
}
}
