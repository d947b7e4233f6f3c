/*
 * Draws line vertices into a picture of 1280 by 720, saves pictures as PNG when an environment
 * variable names a folder, and measures the light in them. The picture made by pictureOf is what
 * the other functions take, so tests can check what would be seen instead of raw vertices.
 */
#include "generators/GrowModelsPicture.h"

#include <algorithm>

namespace oska::test::growmodels
{
juce::Image pictureOf (const std::vector<float>& vertices)
{
    juce::Image picture (juce::Image::RGB, 1280, 720, true);
    juce::Graphics g (picture);
    g.fillAll (juce::Colours::black);

    // A segment is two vertices of five floats each: x, y, then red, green and blue. Leftover
    // floats that do not fill a segment are ignored.
    for (size_t i = 0; i + 10 <= vertices.size(); i += 10)
    {
        const float* v = vertices.data() + i;
        const float r = std::max (0.0f, 0.5f * (v[2] + v[7]));
        const float gr = std::max (0.0f, 0.5f * (v[3] + v[8]));
        const float b = std::max (0.0f, 0.5f * (v[4] + v[9]));
        const float peak = std::max ({ r, gr, b });
        // A black segment adds nothing, and its peak of 0 would be divided by below.
        if (peak <= 0.0f)
            continue;
        // The hue at full strength, laid over what is there as strongly as the light is bright.
        g.setColour (juce::Colour::fromFloatRGBA (r / peak, gr / peak, b / peak, std::min (peak, 1.0f)));
        // Positions run from -1 to 1 with y upwards, while pixels count downwards: (-1, 1) lands
        // at (0, 0) and (0, 0) at (640, 360).
        g.drawLine ((v[0] + 1.0f) * 640.0f, (1.0f - v[1]) * 360.0f,
                    (v[5] + 1.0f) * 640.0f, (1.0f - v[6]) * 360.0f, 1.2f);
    }
    return picture;
}

bool keepPicture (const juce::Image& picture, const juce::String& name)
{
    const auto folderName = juce::SystemStats::getEnvironmentVariable ("OSKA_TEST_PICTURES", {});
    if (folderName.isEmpty())
        return false;
    const juce::File folder (folderName);
    if (! folder.createDirectory())
        return false;
    const auto file = folder.getChildFile (name + ".png");
    // The stream would append to a file that already exists, so an old picture has to go first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (picture, stream);
}

float lightNear (const juce::Image& picture, int x, int y, int halfSize)
{
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readOnly);
    float best = 0.0f;
    // The square is cut at the picture's edges; if nothing of it is left, the result is 0.
    for (int py = std::max (0, y - halfSize); py <= std::min (picture.getHeight() - 1, y + halfSize); ++py)
        for (int px = std::max (0, x - halfSize); px <= std::min (picture.getWidth() - 1, x + halfSize); ++px)
        {
            const auto c = data.getPixelColour (px, py);
            best = std::max ({ best, c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue() });
        }
    return best;
}

float meanLight (const juce::Image& picture, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readOnly);
    // Keeps every read within the picture. An area wholly outside becomes empty and gives 0, as n
    // is never less than 3.
    area = area.getIntersection (picture.getBounds());
    double sum = 0.0;
    for (int py = area.getY(); py < area.getBottom(); ++py)
        for (int px = area.getX(); px < area.getRight(); ++px)
        {
            const auto c = data.getPixelColour (px, py);
            sum += c.getFloatRed() + c.getFloatGreen() + c.getFloatBlue();
        }
    const double n = 3.0 * std::max (1, area.getWidth() * area.getHeight());
    return (float) (sum / n);
}
} // namespace oska::test::growmodels
