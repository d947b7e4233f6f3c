/*
 * Works out window sizes and scales from the page's logical size, without touching a window. A
 * requested scale is clamped, then fitted to the free area, then turned into pixels, and applySize
 * runs that chain. The page width depends on the help column, so callers must pass its state as it
 * will be after the change. pageTransform goes the other way, from a window's pixels to the page's
 * scale and offset.
 */
#include "glimmora/editor/WindowSize.h"
#include "oska/lettering/DisplayFit.h"

#include <cmath>

namespace oska::glimmora::window
{
int pageWidth (bool helpOpen) noexcept
{
    return helpOpen ? contentWidth + helpWidth : contentWidth;
}

double clampScale (double scale) noexcept
{
    return std::isfinite (scale) ? juce::jlimit (minScale, maxScale, scale) : defaultScale;
}

Limits limitsFor (bool helpOpen) noexcept
{
    const int width = pageWidth (helpOpen);
    if (helpOpen)
        return { 1043, 630, 2607, 1575, width / (double) pageHeight };
    // The limits are the page at 0.70 and 1.75: 1240 x 0.70 is 868 and 900 x 1.75 is 1575. With
    // the help column 1490 x 1.75 is 2607.5, cut to 2607.
    return { 868, 630, 2170, 1575, width / (double) pageHeight };
}

juce::Point<int> sizeAt (double scale, bool helpOpen) noexcept
{
    return { juce::roundToInt (pageWidth (helpOpen) * scale), juce::roundToInt (pageHeight * scale) };
}

double fitted (double requested, juce::Rectangle<int> area, bool helpOpen) noexcept
{
    if (area.getWidth() < 1 || area.getHeight() < 1)
        return requested;
    const double fit = oska::fit::scaleToFit (area, pageWidth (helpOpen), pageHeight);
    // The lower bound is applied last and so wins: a fit of 0.4 still gives 0.5. There is no upper
    // bound here; applySize clamps the request beforehand.
    return juce::jmax (minScale, juce::jmin (fit, requested));
}

double filling (juce::Rectangle<int> area, bool helpOpen) noexcept
{
    if (area.getWidth() < 1 || area.getHeight() < 1)
        return maxScale;
    return juce::jlimit (minScale, maxScale, oska::fit::scaleToFit (area, pageWidth (helpOpen), pageHeight));
}

SizeChange applySize (double requested, juce::Rectangle<int> area, bool helpOpen) noexcept
{
    const double asked = clampScale (requested);
    const double scale = fitted (asked, area, helpOpen);
    // The clamped request goes out beside the fitted scale: 1.5 asked where 1.1 fits gives a
    // window at 1.1 and 1.5 to save.
    return { scale, sizeAt (scale, helpOpen), asked };
}

double afterHelpToggle (int windowHeight, juce::Rectangle<int> area, bool helpOpenNow) noexcept
{
    // The scale comes from the height because 900 is the same with and without the help column,
    // while the page width has just changed.
    return fitted (windowHeight / (double) pageHeight, area, helpOpenNow);
}

juce::AffineTransform PageTransform::transform() const noexcept
{
    // Scaling comes first, so the offset counts in window pixels and is not scaled itself.
    return juce::AffineTransform::scale ((float) scale).translated ((float) tx, (float) ty);
}

PageTransform pageTransform (int width, int height, bool helpOpen) noexcept
{
    const int page = pageWidth (helpOpen);
    const double scale = (width < 1 || height < 1) ? 1.0
                                                   : juce::jmin (height / (double) pageHeight, width / (double) page);

    // The page at the limiting scale is exactly as wide (or high) as the window; the rounding
    // of that product must not push the offset a pixel below 0.
    constexpr double slack = 1e-6;
    // A 1600 by 900 window with the help closed takes scale 1, leaving 360 pixels across, so tx is
    // 180 and ty 0.
    const int tx = (int) std::floor ((width - page * scale) / 2.0 + slack);
    const int ty = (int) std::floor ((height - pageHeight * scale) / 2.0 + slack);
    return { scale, tx, ty };
}
}
