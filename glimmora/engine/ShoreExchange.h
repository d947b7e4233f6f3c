#pragma once

#include "glimmora/catalogue/ParamSpec.h"

#include <juce_core/juce_core.h>

#include <array>

namespace oska::glimmora
{
// The audio thread's own copy of the stored shores B..H (places 1..7; place 0, shore
// A, is the live knobs and never copied): a present flag and 317 values in each
// row's 0..1 host scale (NaN where the shore holds no value), and the published
// version the copy was taken from. Everything starts at zeros with version 0.
struct AudioShores
{
    static constexpr int kPlaces = 8;

    std::array<bool, kPlaces> present {};
    std::array<std::array<float, kParamCount>, kPlaces> values {};
    int version = 0;
};

// The hand-over of the shores from the message thread to the audio thread. The
// message thread enters the spin lock for each place it publishes (one copy of 317
// floats) and raises the version; the audio thread only tries the lock once a
// block and copies when the version moved, so a busy lock delays a change by
// exactly one block and the audio thread never waits. All storage is fixed at
// construction, so nothing reallocates on either side.
class ShoreExchange
{
public:
    static constexpr int kPlaces = AudioShores::kPlaces;

    ShoreExchange() noexcept = default;

    // Message thread: hands over one place 1..7, values01 being kParamCount values in
    // the 0..1 scale (NaN kept) for a present shore, or null for an empty place.
    // Raises the version by one. Places outside 1..7 are ignored.
    void put (int place, const float* values01) noexcept;

    // Message thread: hands over every place 1..7 at once (places[0] is ignored), each
    // as put() takes it, under one entry of the lock and one raise of the version, so
    // that the audio thread never copies a half-changed set of shores.
    void putAll (const std::array<const float*, kPlaces>& places) noexcept;

    // Audio thread: tries the lock once; when it is free and the version differs from
    // the copy's, copies the present flags of places 1..7, the values of each present
    // place, and the version. Returns false when the lock was busy (the copy stays as
    // it was for this block).
    bool tryCopyTo (AudioShores& copy) const noexcept;

    // The published version, read under the lock.
    int version() const noexcept;

    // The hand-over lock; holding it keeps the audio thread on its previous copy.
    // put() enters it itself, so never call put() while holding it.
    const juce::SpinLock& lock() const noexcept { return handOver; }

private:
    void store (int place, const float* values01) noexcept;

    juce::SpinLock handOver;
    std::array<std::array<float, kParamCount>, kPlaces> handed {};
    std::array<bool, kPlaces> handedPresent {};
    int handedVersion = 0;
};
}
