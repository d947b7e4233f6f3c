#pragma once

#include <cstdint>

namespace oska::glimmora
{
class Recorder;

// What the picture side may do with the film: see whether one is being recorded
// and for how long, and offer it the picture just drawn. Starting and stopping
// films stay with the processor's owner.
class FilmHandOff
{
public:
    explicit FilmHandOff (Recorder& recorder) noexcept : film (recorder) {}

    bool isRecording() const;
    double seconds() const;

    // Render thread: one picture of the recorder's picture size, BGRA, rows bottom
    // to top; taken only while a film is being recorded.
    void offerPicture (const std::uint8_t* pixels) const noexcept;

private:
    Recorder& film;
};
}
