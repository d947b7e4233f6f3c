// The side panels as they stand on the page in each skin (kept for the eye): RANDOM after
// a roll with its ORIGINAL key, RESET, HISTORY with a few steps; each covers its place on
// the page and lights its header key.

#include "EditorRig.h"

#include "common/PictureRig.h"
#include "glimmora/catalogue/Rows.h"

namespace
{
// How far apart two pictures are over an area: the mean difference of their channels, 0..255.
double meanDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    double sum = 0.0;
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                 + std::abs (p.getBlue() - q.getBlue());
            count += 3;
        }
    return count > 0 ? sum / count : 0.0;
}
}

TEST (ActionPicture, SidePanelsInEachSkin)
{
    SKIP_WITHOUT_DISPLAY();
    for (const auto& named : looktest::kSkins)
    {
        SCOPED_TRACE (named.name);
        looktest::SkinScope skin (named.skin);
        EditorRig rig;
        auto& e = *rig.editor;
        e.stopTimer();
        e.applySkin (named.skin);
        rig.processor->setRandomSeed (3);
        setRow (*rig.processor, oska::glimmora::rows::glow, 0.7f);
        rig.processor->loadFactoryPreset (4);
        const auto bare = looktest::renderComponent (e.getContent(), juce::Colours::black);

        const struct
        {
            const char* name;
            std::function<void()> open;
            juce::Component* (*panel) (OskaGlimmoraEditor&);
            juce::Button* key;
        } panels[] = {
            { "random",
              [&] {
                  e.toggleRandomDock();
                  e.getRandomDock()->pick ({ "CUT", "COLOR" });
                  e.getRandomDock()->roll();
              },
              [] (OskaGlimmoraEditor& x) -> juce::Component* { return x.getRandomDock(); }, e.actionKeys().random },
            { "reset", [&] { e.toggleResetPanel(); },
              [] (OskaGlimmoraEditor& x) -> juce::Component* { return x.getResetDock(); }, e.actionKeys().reset },
            { "history", [&] { e.toggleHistory(); },
              [] (OskaGlimmoraEditor& x) -> juce::Component* { return x.getHistoryPanel(); }, e.actionKeys().history },
        };
        for (const auto& p : panels)
        {
            SCOPED_TRACE (p.name);
            p.open();
            auto* panel = p.panel (e);
            ASSERT_NE (panel, nullptr);
            const auto image = looktest::renderComponent (e.getContent(), juce::Colours::black);
            looktest::keep (image, juce::String ("actions-") + p.name + "-" + named.name);

            // The panel covers its place; the page beside it is as it was.
            EXPECT_GT (meanDifference (image, bare, panel->getBounds()), 8.0);
            EXPECT_LT (meanDifference (image, bare, { 640, 700, 240, 150 }), 1.0);
            // Its key is lit.
            EXPECT_GT (meanDifference (image, bare, p.key->getBounds()), 3.0);
        }
    }
}
