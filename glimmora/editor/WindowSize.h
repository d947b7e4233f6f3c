#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's window arithmetic: the logical page (the content page, with the help column
// beside it while that is open) shown at a scale the user picks, fitted to the free part of
// the display, and the one transform that puts the page into any window.
namespace oska::glimmora::window
{
constexpr int contentWidth = 1240;
constexpr int helpWidth = 250;
constexpr int pageHeight = 900;
constexpr double minScale = 0.5;
constexpr double maxScale = 1.75;
constexpr double defaultScale = 1.0;

// 1490 while the help column is open, 1240 while it is closed.
int pageWidth (bool helpOpen) noexcept;

// A scale brought into 0.5 .. 1.75; one that is not a finite number is the default 1.0.
double clampScale (double scale) noexcept;

// The window's resize limits and fixed aspect ratio (page width / 900).
struct Limits
{
    int minWidth, minHeight, maxWidth, maxHeight;
    double aspect;
};
Limits limitsFor (bool helpOpen) noexcept;

// The window at a scale: page width x scale by 900 x scale, each rounded to the nearest pixel.
juce::Point<int> sizeAt (double scale, bool helpOpen) noexcept;

// The requested scale as the free area lets it be: no larger than the page fits (but never
// below 0.5, so that a small screen still gets the smallest page, past its edges); with an
// empty area (no usable display) the requested scale stands.
double fitted (double requested, juce::Rectangle<int> area, bool helpOpen) noexcept;

// The scale that fills the free area (fitting to the screen on request), within 0.5 .. 1.75;
// 1.75 with an empty area.
double filling (juce::Rectangle<int> area, bool helpOpen) noexcept;

// Setting a scale: the window takes the requested scale (clamped) fitted to the area, and the
// settings keep the clamped request, not the fitted one, so that a scale asked for on a small
// screen comes back on a larger one.
struct SizeChange
{
    double scale;            // the scale the window takes
    juce::Point<int> size;   // the window's size at it
    double saved;            // what "scale" is written as
};
SizeChange applySize (double requested, juce::Rectangle<int> area, bool helpOpen) noexcept;

// The scale after the help column opens or closes: the window's current scale (its height /
// 900) fitted to the area with the new page width; unchanged with an empty area.
double afterHelpToggle (int windowHeight, juce::Rectangle<int> area, bool helpOpenNow) noexcept;

// How the page sits in a window of the size: scaled by the largest scale at which it fits
// (1 for a window with no width or height), then moved by whole pixels to the centre. The
// content page (0, 0, 1240, 900) and the help column (1240, 0, 250, 900) share it.
struct PageTransform
{
    double scale;
    int tx, ty;

    juce::AffineTransform transform() const noexcept;
};
PageTransform pageTransform (int width, int height, bool helpOpen) noexcept;
}
