/*
 * Turns a list of coloured line segments into a picture by gathering light in a float buffer,
 * blurring a copy of it for the glow and mapping the sum to eight-bit colour. The light stays
 * unclamped until that last mapping, so crossing lines add up in any number. The other functions
 * save such a picture and measure the brightness of a part of it.
 */
#include "generators/LinesPicture.h"

#include <algorithm>
#include <cmath>

namespace oska::test
{
namespace
{
// Row-major light, three floats a pixel. Values may pass 1, because clamping happens when the
// picture is toned.
struct Light
{
    int width, height;
    std::vector<float> rgb;

    Light (int w, int h) : width (w), height (h), rgb ((std::size_t) (w * h * 3), 0.0f) {}

    // Spreads a point of light over the four pixels around it.
    void splat (float x, float y, float r, float g, float b)
    {
        // The weights sum to 1, so a point keeps its light wherever it falls between pixels. At
        // (10.25, 5.5) the two left pixels get 0.375 each and the two right ones 0.125 each.
        // Shares that fall outside the picture are dropped.
        const float fx = std::floor (x), fy = std::floor (y);
        const int ix = (int) fx, iy = (int) fy;
        const float ax = x - fx, ay = y - fy;
        const float weights[4] = { (1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay };
        const int xs[4] = { ix, ix + 1, ix, ix + 1 };
        const int ys[4] = { iy, iy, iy + 1, iy + 1 };
        for (int k = 0; k < 4; ++k)
        {
            if (xs[k] < 0 || ys[k] < 0 || xs[k] >= width || ys[k] >= height)
                continue;
            float* p = &rgb[(std::size_t) ((ys[k] * width + xs[k]) * 3)];
            p[0] += r * weights[k];
            p[1] += g * weights[k];
            p[2] += b * weights[k];
        }
    }

    // A box blur of radius r along one axis, run three times for a soft, nearly round glow.
    std::vector<float> blurred (int r) const
    {
        // Works on copies, so the sharp lines in rgb remain for the caller to add to the glow.
        std::vector<float> a = rgb, tmp (rgb.size());
        for (int pass = 0; pass < 3; ++pass)
        {
            for (int axis = 0; axis < 2; ++axis)
            {
                const int len = axis == 0 ? width : height;
                const int lines = axis == 0 ? height : width;
                for (int l = 0; l < lines; ++l)
                {
                    for (int c = 0; c < 3; ++c)
                    {
                        const auto at = [&] (int i) -> float {
                            // Beyond the border the edge pixel repeats, so a window always holds
                            // 2r + 1 values and the edges do not darken.
                            i = std::clamp (i, 0, len - 1);
                            const int x = axis == 0 ? i : l, y = axis == 0 ? l : i;
                            return a[(std::size_t) ((y * width + x) * 3 + c)];
                        };
                        // The window's sum is built once a line and then slid, so the cost does
                        // not grow with r. With r = 4, moving on from pixel 0 adds pixel 5 and
                        // takes away index -4, which clamps to pixel 0.
                        float sum = 0.0f;
                        for (int i = -r; i <= r; ++i)
                            sum += at (i);
                        for (int i = 0; i < len; ++i)
                        {
                            const int x = axis == 0 ? i : l, y = axis == 0 ? l : i;
                            tmp[(std::size_t) ((y * width + x) * 3 + c)] = sum / (float) (2 * r + 1);
                            sum += at (i + r + 1) - at (i - r);
                        }
                    }
                }
                // The next axis has to read what this one wrote. After the swap the newest result
                // is in a, and tmp is overwritten in full.
                std::swap (a, tmp);
            }
        }
        return a;
    }
};
} // namespace

juce::Image linesPicture (const std::vector<float>& vertices, int width, int height)
{
    Light light (width, height);
    // Steps by whole segments of ten floats; an incomplete one at the end is ignored.
    for (std::size_t i = 0; i + 10 <= vertices.size(); i += 10)
    {
        const float* v = &vertices[i];
        const float x0 = (v[0] + 1.0f) * 0.5f * (float) width, y0 = (1.0f - v[1]) * 0.5f * (float) height;
        const float x1 = (v[5] + 1.0f) * 0.5f * (float) width, y1 = (1.0f - v[6]) * 0.5f * (float) height;
        const float length = std::hypot (x1 - x0, y1 - y0);
        // Drops segments with a non-finite end and ones far longer than the picture, above 8000
        // pixels at 1280 x 720, whose sampling would take very long.
        if (! std::isfinite (length) || length > 4.0f * (float) (width + height))
            continue;
        // Light per pixel of length, as an additive line of one pixel's width gives.
        const int samples = std::max (1, (int) std::ceil (length * 2.0f));
        // Samples lie at most half a pixel apart. A length of 3 gives 6 steps of 0.5; with the two
        // ends at half weight the light sums to 3, and segments that meet end to end show no
        // bright dot at the joint. A segment of no length gives no light.
        const float each = length / (float) samples;
        for (int s = 0; s <= samples; ++s)
        {
            const float t = (float) s / (float) samples;
            const float k = each * (s == 0 || s == samples ? 0.5f : 1.0f);
            light.splat (x0 + (x1 - x0) * t, y0 + (y1 - y0) * t,
                         (v[2] + (v[7] - v[2]) * t) * k, (v[3] + (v[8] - v[3]) * t) * k, (v[4] + (v[9] - v[4]) * t) * k);
        }
    }

    const std::vector<float> glow = light.blurred (4);
    juce::Image picture (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    juce::Image::BitmapData data (picture, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const std::size_t p = (std::size_t) ((y * width + x) * 3);
            const auto tone = [&] (int c) {
                // The curve rises steeply and flattens towards 1: light 0 stays black, light 1
                // gives about 0.8, and more light brightens without a hard cut.
                const float v = light.rgb[p + (std::size_t) c] + 2.5f * glow[p + (std::size_t) c];
                return (juce::uint8) std::lround (255.0f * std::clamp (1.0f - std::exp (-1.6f * v), 0.0f, 1.0f));
            };
            data.setPixelColour (x, y, juce::Colour (tone (0), tone (1), tone (2)));
        }
    }
    return picture;
}

bool writePng (const juce::Image& picture, const juce::File& file)
{
    // A JUCE file stream opens an existing file at its end, so an old picture has to go first or
    // the new one would be appended to it.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    if (! stream.openedOk())
        return false;
    juce::PNGImageFormat png;
    return png.writeImageToStream (picture, stream);
}

float meanBrightness (const juce::Image& picture, juce::Rectangle<int> area)
{
    // Cutting the area to the picture keeps the reads inside it, and an area wholly outside gives
    // 0 instead of a division by zero.
    area = area.getIntersection (picture.getBounds());
    if (area.isEmpty())
        return 0.0f;
    // A double, because a full picture sums 921600 small values.
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += picture.getPixelAt (x, y).getPerceivedBrightness();
    return (float) (sum / (double) (area.getWidth() * area.getHeight()));
}
} // namespace oska::test
