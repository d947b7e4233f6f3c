#pragma once

#include "glimmora/look/LookAndFeel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Pictures of the look, rendered with the software renderer: every standard control,
// the panels and the credits page, one sheet per skin.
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

// A cleared image of the size, painted by the function (in the given skin).
juce::Image render (int width, int height, juce::Colour ground, const std::function<void (juce::Graphics&)>& paint);

// A component painted with its children into an image of its size over the ground.
juce::Image renderComponent (juce::Component& component, juce::Colour ground);

// The sheets the look is judged by.
juce::Image controlsSheet (Skin skin);
juce::Image panelsSheet (Skin skin);
juce::Image creditsPage (int width, int height, float elapsed);
juce::Image letteringSheet();

// Writes the image as PNG into the folder named by OSKA_LOOK_SNAPSHOTS, when it is set.
void keep (const juce::Image& image, const juce::String& name);

// Compares with the committed reference of that name: at most `share` of the pixels
// may differ by more than `tolerance` in any channel. A missing reference fails.
::testing::AssertionResult matchesReference (const juce::Image& image, const juce::String& name,
                                             int tolerance = 24, double share = 0.004);

juce::Colour pixel (const juce::Image& image, int x, int y);
}
