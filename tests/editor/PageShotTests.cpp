#include "glimmora/editor/PageShot.h"

#include "glimmora/look/Skin.h"
#include "glimmora/ui/HelpPanel.h"

#include "CheckRig.h"

#include <gtest/gtest.h>

using namespace oska::glimmora;
using namespace oska::glimmora::checks;

namespace
{
// A page painted red with a blue child.
struct Page : juce::Component
{
    Page()
    {
        setSize (1240, 900);
        child.setBounds (1000, 100, 100, 100);
        addAndMakeVisible (child);
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }

    struct Child : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::blue); }
    } child;
};
}

// The page alone at scale 1 in its own bounds, children and all; with the help column
// open, the panel showing the help text beside it, as high as the page.
TEST (PageShot, ThePageAndItsHelpColumn)
{
    Page page;
    page.setTransform (juce::AffineTransform::scale (0.5f));
    const auto alone = pageShot (page, nullptr, {}, juce::Colours::black);
    EXPECT_EQ (alone.getWidth(), 1240);
    EXPECT_EQ (alone.getHeight(), 900);
    EXPECT_EQ (alone.getPixelAt (10, 10), juce::Colours::red);
    EXPECT_EQ (alone.getPixelAt (1050, 150), juce::Colours::blue);

    ui::HelpPanel help;
    help.setSize (250, 900);
    const auto both = pageShot (page, &help, "STEP GRID: click a step", getPalette (Skin::abisal).window);
    EXPECT_EQ (help.getShown(), "STEP GRID: click a step");
    EXPECT_EQ (both.getWidth(), 1490);
    EXPECT_EQ (both.getHeight(), 900);
    EXPECT_EQ (both.getPixelAt (10, 10), juce::Colours::red);
    EXPECT_EQ (both.getPixelAt (1240 + 125, 450).withAlpha (1.0f),
               help.createComponentSnapshot (help.getLocalBounds()).getPixelAt (125, 450).withAlpha (1.0f));
}

// The picture goes to the path as PNG at its tick and not before; a folder standing
// there keeps it out and nothing breaks.
TEST (PageShot, WrittenAtItsTick)
{
    Page page;
    const auto file = checkFolder ("pageshot").getChildFile ("page shot \xc3\xa9.png");
    PageShot shot (file.getFullPathName());
    const std::function<ui::HelpPanel*()> closed = [] { return nullptr; };
    for (int tick = 1; tick < PageShot::kShotTick; ++tick)
        shot.tick (page, closed, {});
    EXPECT_FALSE (file.exists());
    shot.tick (page, closed, {});
    const auto read = juce::ImageFileFormat::loadFrom (file);
    EXPECT_EQ (read.getWidth(), 1240);
    EXPECT_EQ (read.getHeight(), 900);
    EXPECT_EQ (read.getPixelAt (10, 10), juce::Colours::red);

    const auto standing = file.getSiblingFile ("standing.png");
    standing.createDirectory();
    EXPECT_FALSE (writePng (read, standing));
    EXPECT_TRUE (standing.isDirectory());
    EXPECT_FALSE (writePng ({}, file.getSiblingFile ("none.png")));
}
