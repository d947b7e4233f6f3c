#pragma once

namespace oska::glimmora
{
// The five drive values of a frame that push every generator, the GROW clock and the
// text generator. The picture view makes them from the frame; the generators only read them.
struct Drive
{
    float hit = 0.0f;
    float swell = 0.0f;
    float snare = 0.0f;
    float hats = 0.0f;
    float level = 0.0f;
};
} // namespace oska::glimmora
