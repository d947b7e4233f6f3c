#pragma once

#include "glimmora/look/LookAndFeel.h"

#include <gtest/gtest.h>

#include <functional>

// Pictures of what the look and the editor's widgets draw, rendered with the software
// renderer, kept for the eye and held against committed references. Each test folder
// that compares pictures defines OSKA_REFERENCES, its folder of reference pictures.
namespace looktest
{
using oska::glimmora::Skin;

// Sets the skin for one test and puts the previous one back afterwards; the look and
// feel is the framework's default for the test's life, as the editor makes it.
struct SkinScope
{
    explicit SkinScope (Skin skin);
    ~SkinScope();

    Skin before;
    oska::glimmora::LookAndFeel look;
};

// The three skins with the names their pictures carry.
struct NamedSkin
{
    Skin skin;
    const char* name;
};
inline constexpr NamedSkin kSkins[] = { { Skin::oska, "oska" }, { Skin::nocturno, "nocturno" }, { Skin::abisal, "abisal" } };

// A cleared image of the size, painted by the function (in the given skin).
juce::Image render (int width, int height, juce::Colour ground, const std::function<void (juce::Graphics&)>& paint);

// A component painted with its children into an image of its size over the ground.
juce::Image renderComponent (juce::Component& component, juce::Colour ground);

// Writes the image as PNG into the folder named by OSKA_LOOK_SNAPSHOTS, when it is set.
void keep (const juce::Image& image, const juce::String& name);

// Compares with the reference of that name in the folder: at most `share` of the pixels
// may differ by more than `tolerance` in any channel. A missing reference fails.
::testing::AssertionResult matchesReferenceIn (const juce::File& folder, const juce::Image& image,
                                               const juce::String& name, int tolerance, double share);

#ifdef OSKA_REFERENCES
inline ::testing::AssertionResult matchesReference (const juce::Image& image, const juce::String& name,
                                                    int tolerance = 24, double share = 0.004)
{
    return matchesReferenceIn (juce::File (OSKA_REFERENCES), image, name, tolerance, share);
}
#endif

juce::Colour pixel (const juce::Image& image, int x, int y);
}
