/*
 * Rasterises line vertices on the CPU into a fixed 1280 x 720 image, so a drawing can be looked at
 * as a PNG or judged in a test by its mean brightness. Saving and measuring both start from a
 * finished image and don't depend on each other.
 */
#include "SaltoPicture.h"

#include <algorithm>
#include <cmath>

namespace oska::test::salto
{
juce::Image picture (const std::vector<float>& vertices)
{
    juce::Image image (juce::Image::RGB, 1280, 720, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    const auto level = [] (float v) { return (juce::uint8) std::lround (255.0f * std::clamp (v, 0.0f, 1.0f)); };
    // Ten floats make a segment; an incomplete one at the end is ignored, and an empty list gives
    // a black image.
    for (std::size_t i = 0; i + 10 <= vertices.size(); i += 10)
    {
        const float* v = &vertices[i];
        const float x0 = (v[0] + 1.0f) * 640.0f, y0 = (1.0f - v[1]) * 360.0f;
        const float x1 = (v[5] + 1.0f) * 640.0f, y1 = (1.0f - v[6]) * 360.0f;
        // Light adds up where lines cross, as the view's additive drawing does: each line is
        // laid over what is there at the share of its own brightness.
        const float r = 0.5f * (v[2] + v[7]), gr = 0.5f * (v[3] + v[8]), b = 0.5f * (v[4] + v[9]);
        // The floor keeps black lines from dividing by zero. A mean colour of 0.2, 0.1, 0.4
        // becomes 0.5, 0.25, 1 at alpha 0.4.
        const float peak = std::max ({ r, gr, b, 1e-6f });
        g.setColour (juce::Colour (level (r / peak), level (gr / peak), level (b / peak)).withAlpha (std::clamp (peak, 0.0f, 1.0f)));
        g.drawLine (x0, y0, x1, y1, 1.5f);
    }
    return image;
}

bool savePng (const juce::Image& image, const juce::File& file)
{
    // The stream would otherwise start at the end of an existing file and append to it.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    if (! stream.openedOk())
        return false;
    juce::PNGImageFormat png;
    return png.writeImageToStream (image, stream);
}

juce::File pictureFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("glimmora-salto");
    folder.createDirectory();
    return folder;
}

float brightness (const juce::Image& image, juce::Rectangle<int> area)
{
    // Only the part inside the image counts, both in the sum and in the divisor.
    area = area.getIntersection (image.getBounds());
    if (area.isEmpty())
        return 0.0f;
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();
    return (float) (sum / (double) (area.getWidth() * area.getHeight()));
}
} // namespace oska::test::salto
