#include "common/PictureRig.h"

#include "glimmora/ui/DockContents.h"

#include <gtest/gtest.h>

using namespace oska::glimmora;
using namespace oska::glimmora::ui;
using namespace looktest;

// Both docks as the editor opens them, 600 wide with two rows of chips: RANDOM with its
// amount and the ORIGINAL key shown, then with a status line; RESET without the slider.
TEST (RandomDockPictures, BothDocksInEverySkin)
{
    for (const auto& named : kSkins)
    {
        SkinScope scope (named.skin);
        const auto ground = getPalette (named.skin).window;

        const auto random = randomDockContents();
        RandomDock dock (random.chips, random.quicks, random.ticked, random.words);
        dock.setSize (600, 176);
        dock.setState ("35|CUT STEPS COLOR");
        dock.setOriginal (true, false);
        const auto withOriginal = renderComponent (dock, ground);
        keep (withOriginal, juce::String ("dock-random-") + named.name);

        dock.setOriginal (true, true);
        dock.status = "RANDOM  CUT STEPS COLOR   (THE POOL, WHAT THE EARS HEAR, QUIETO, TEMPO AND VAIVEN NEVER CHANGE)";
        const auto rolled = renderComponent (dock, ground);
        keep (rolled, juce::String ("dock-random-back-") + named.name);

        const auto reset = resetDockContents();
        RandomDock resetDock (reset.chips, reset.quicks, reset.ticked, reset.words);
        resetDock.setSize (600, 176);
        const auto resetImage = renderComponent (resetDock, ground);
        keep (resetImage, juce::String ("dock-reset-") + named.name);

        // The status line replaces the hint, which ends before the ORIGINAL key.
        const auto line = dock.lineArea();
        bool differs = false;
        for (int x = line.getX(); x < line.getRight() && ! differs; ++x)
            for (int y = line.getY(); y < line.getBottom() && ! differs; ++y)
                differs = withOriginal.getPixelAt (x, y) != rolled.getPixelAt (x, y);
        EXPECT_TRUE (differs) << named.name;

        if (named.skin == Skin::abisal)
        {
            EXPECT_TRUE (matchesReference (withOriginal, "dock-random-abisal"));
        }
        if (named.skin == Skin::oska)
        {
            EXPECT_TRUE (matchesReference (resetImage, "dock-reset-oska"));
        }
    }
}
