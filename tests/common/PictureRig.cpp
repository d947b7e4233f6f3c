/*
 * Draws into in-memory images, saves them as PNG when asked, and holds them against stored
 * pictures pixel by pixel. A test makes a SkinScope first, because the current skin and the
 * framework's default look and feel are shared state that lasts beyond one drawing; then it gets
 * an image from render(), directly or through renderComponent(). That image can go to keep() for
 * the eye and to matchesReferenceIn() for the verdict, and both find their file as the name plus
 * ".png".
 */
#include "common/PictureRig.h"

#include <algorithm>
#include <cstdlib>

namespace looktest
{
using namespace oska::glimmora;

SkinScope::SkinScope (Skin skin)
    : before (currentSkin())
{
    currentSkin() = skin;
    look.applyColours();
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
}

SkinScope::~SkinScope()
{
    // The body runs before the member look is destroyed, so the framework lets go of the object
    // while it still exists; null brings back JUCE's own default.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    currentSkin() = before;
}

juce::Image render (int width, int height, juce::Colour ground, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (ground);
    paint (g);
    return image;
}

juce::Image renderComponent (juce::Component& component, juce::Colour ground)
{
    // The true makes JUCE ignore the component's own alpha, so a half-transparent widget is still
    // drawn in full.
    return render (component.getWidth(), component.getHeight(), ground,
                   [&] (juce::Graphics& g) { component.paintEntireComponent (g, true); });
}

void keep (const juce::Image& image, const juce::String& name)
{
    const auto* folder = std::getenv ("OSKA_LOOK_SNAPSHOTS");
    if (folder == nullptr || *folder == 0)
        return;

    juce::File file = juce::File (juce::String::fromUTF8 (folder)).getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    // A FileOutputStream on an existing file writes at its end, so an older picture would stay in
    // front of the new one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

::testing::AssertionResult matchesReferenceIn (const juce::File& folder, const juce::Image& image,
                                               const juce::String& name, int tolerance, double share)
{
    const auto file = folder.getChildFile (name + ".png");
    const auto reference = juce::ImageFileFormat::loadFrom (file);
    if (! reference.isValid())
        return ::testing::AssertionFailure() << "no reference picture " << file.getFullPathName();
    // Equal bounds come first, since the loops below use one pair of coordinates for both images.
    if (reference.getBounds() != image.getBounds())
        return ::testing::AssertionFailure() << name << ": " << image.getWidth() << " x " << image.getHeight()
                                             << ", the reference is " << reference.getWidth() << " x "
                                             << reference.getHeight();

    int off = 0, worst = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto a = image.getPixelAt (x, y), b = reference.getPixelAt (x, y);
            // The channel that is furthest off decides: differences of 0, 30, 2 and 0 give 30,
            // which a tolerance of 24 counts as off.
            const int d = std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                      std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
            worst = std::max (worst, d);
            if (d > tolerance)
                ++off;
        }

    // For 200 x 100 pixels and a share of 0.004 the limit is 80, so 81 pixels fail.
    const double limit = share * image.getWidth() * image.getHeight();
    if (off > limit)
        return ::testing::AssertionFailure() << name << ": " << off << " pixels differ by more than " << tolerance
                                             << " (at most " << limit << " may), the worst by " << worst;
    return ::testing::AssertionSuccess();
}
}
