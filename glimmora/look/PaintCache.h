#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <string>

namespace oska::glimmora
{
// What a cached layer depends on, as raw bytes: two keys are equal only when every
// value that went into them is. Painters add everything that changes a pixel of the
// layer (geometry in their own coordinates, colours, states, texts).
class PaintKey
{
public:
    explicit PaintKey (char kind) { bytes.push_back (kind); }

    PaintKey& add (float v)            { return raw (&v, sizeof (v)); }
    PaintKey& add (int v)              { return raw (&v, sizeof (v)); }
    PaintKey& add (bool v)             { return add ((int) v); }
    PaintKey& add (juce::Colour c)     { const auto argb = c.getARGB(); return raw (&argb, sizeof (argb)); }
    PaintKey& add (juce::Rectangle<float> r) { return add (r.getX()).add (r.getY()).add (r.getWidth()).add (r.getHeight()); }
    PaintKey& add (const juce::String& s);
    PaintKey& raw (const void* data, size_t size);

    const std::string& text() const noexcept { return bytes; }

private:
    std::string bytes;
};

// Layers of the look that stay the same from one paint to the next (a panel with its
// grain, a knob's face, a key), kept as images at the physical resolution of the
// context they are drawn into, so that drawing one is a single copy of pixels.
//
// A layer is painted into its image with the destination's own scale and the same
// fraction of a pixel in its offset, so the copy lands on the pixels the painting
// itself would have touched: where the layer is opaque the result is the same bit for
// bit, and where translucent strokes overlap inside one layer they differ only by the
// rounding of blending them in another order (one or two 8-bit steps).
//
// Only the software renderer on the message thread with an unrotated, evenly scaled
// transform uses the images; any other context, and a layer that lies wholly above or
// left of the device, is painted directly. The store is
// bounded (least recently used images go first) and emptied when the skin changes.
class PaintCache
{
public:
    // Draws the layer: from its image when the context allows it (making the image
    // on first use), else by calling paint on the context itself. `area` bounds every
    // pixel the layer may touch, in the context's current coordinates; paint draws in
    // those same coordinates.
    static void draw (juce::Graphics& g, juce::Rectangle<float> area, const PaintKey& key,
                      const std::function<void (juce::Graphics&)>& paint);

    // The context's transform when it is the software renderer's with an even scale
    // and no rotation: the scale and the device position of the origin.
    struct Placement
    {
        float scale = 1.0f;
        juce::Point<float> origin;
    };
    static bool placementOf (juce::Graphics& g, Placement& placement);

    // Forgets every image (a skin change, a test).
    static void clear();

    // Whether layers are drawn from images at all; off, everything is painted directly,
    // which is what the images are compared with.
    static void setEnabled (bool enabled);
    static bool isEnabled();

    // What the store holds now.
    static int entries();
    static size_t bytes();

    // The most the store keeps, in bytes of pixels.
    static constexpr size_t kBudget = 64u << 20;
};
}
