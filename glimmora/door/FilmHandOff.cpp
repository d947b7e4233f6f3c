/*
 * Passes each call straight on to the recorder it refers to, which therefore has to outlive this
 * object.
 */
#include "glimmora/door/FilmHandOff.h"

#include "glimmora/media/Recorder.h"

namespace oska::glimmora
{
bool FilmHandOff::isRecording() const
{
    return film.isRecording();
}

double FilmHandOff::seconds() const
{
    return film.seconds();
}

void FilmHandOff::offerPicture (const std::uint8_t* pixels) const noexcept
{
    film.offerPicture (pixels);
}
}
