#include "glimmora/ui/IconKey.h"
#include "glimmora/ui/SkinButton.h"

#include "common/PictureRig.h"

using namespace looktest;
using oska::glimmora::currentPalette;
using oska::glimmora::ui::IconKey;
using oska::glimmora::ui::SkinButton;

namespace
{
constexpr int kW = 32, kH = 28;

// The states a key is drawn in, one row each on the sheet.
enum class State { off, lit, down, disabled, disabledLit };
constexpr State kStates[] = { State::off, State::lit, State::down, State::disabled, State::disabledLit };

void paintKey (juce::Graphics& g, IconKey& key, State state, bool highlighted = false)
{
    key.setEnabled (state != State::disabled && state != State::disabledLit);
    key.setToggleState (state == State::lit || state == State::disabledLit, juce::dontSendNotification);
    key.paintButton (g, highlighted, state == State::down);
}

juce::Image keyPicture (int icon, State state, bool highlighted = false)
{
    IconKey key ("KEY", icon);
    key.setSize (kW, kH);
    return render (kW, kH, currentPalette().panel, [&] (juce::Graphics& g) { paintKey (g, key, state, highlighted); });
}

// Icons 0..10 and 11 (none) across, the five states down, twice the size.
juce::Image iconSheet()
{
    constexpr int scale = 2, columns = 12;
    return render (columns * kW * scale, 5 * kH * scale, currentPalette().panel, [] (juce::Graphics& g)
    {
        for (int row = 0; row < 5; ++row)
            for (int icon = 0; icon < columns; ++icon)
            {
                IconKey key ("KEY", icon);
                key.setSize (kW, kH);
                juce::Graphics::ScopedSaveState keep (g);
                g.addTransform (juce::AffineTransform::translation ((float) (icon * kW), (float) (row * kH))
                                    .scaled ((float) scale));
                paintKey (g, key, kStates[row]);
            }
    });
}

bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
}

// Every icon in every state and skin, against the sheets they were judged by.
TEST (IconKeys, EveryIconInEveryStateMatchesItsSheet)
{
    for (const auto& s : kSkins)
    {
        SkinScope scope (s.skin);
        const auto sheet = iconSheet();
        keep (sheet, juce::String ("icon-keys-") + s.name);
        EXPECT_TRUE (matchesReference (sheet, juce::String ("icon-keys-") + s.name)) << s.name;
    }
}

// The icon's colour follows the key's state; REC's red is its own in every skin, on
// and disabled alike; a number with no icon draws only the background.
TEST (IconKeys, ColourFollowsTheStateAndRecStaysRed)
{
    // The MIDI socket's key notch fills pixel (15, 8) whole; the ring passes above it.
    for (const auto& s : kSkins)
    {
        SkinScope scope (s.skin);
        const auto& p = currentPalette();
        const auto ground = p.panel;
        const auto lit = ground.overlaidWith (p.accent.withAlpha ((juce::uint8) (p.displayHeadings ? 0x24 : 0x33)));

        struct Case { State state; bool highlighted; juce::Colour expected; };
        const Case cases[] = {
            { State::off, false, p.dim },
            { State::off, true, p.ink },
            { State::lit, false, p.accent },
            { State::down, false, p.dim },
            { State::disabled, false, ground.overlaidWith (p.dim.withAlpha ((juce::uint8) 0x59)) },
            { State::disabledLit, true, lit.overlaidWith (p.dim.withAlpha ((juce::uint8) 0x59)) },
        };
        for (const auto& c : cases)
            EXPECT_TRUE (near (pixel (keyPicture (IconKey::midi, c.state, c.highlighted), 15, 8), c.expected))
                << s.name << " state " << (int) c.state << " highlighted " << c.highlighted;

        // REC: filled red at its centre while on, whether the key is enabled or not.
        const juce::Colour red (IconKey::kRecRed);
        EXPECT_TRUE (near (pixel (keyPicture (IconKey::rec, State::lit), 16, 14), red)) << s.name;
        EXPECT_TRUE (near (pixel (keyPicture (IconKey::rec, State::disabledLit), 16, 14), red)) << s.name;
        EXPECT_TRUE (near (pixel (keyPicture (IconKey::rec, State::off), 16, 14), ground)) << s.name;

        // The background shows only while down or on: a pill in OSKA, corner 3 in the others.
        EXPECT_TRUE (near (pixel (keyPicture (IconKey::random, State::off), 3, 14), ground)) << s.name;
        EXPECT_TRUE (near (pixel (keyPicture (IconKey::random, State::down), 3, 14), lit)) << s.name;
        EXPECT_TRUE (near (pixel (keyPicture (IconKey::random, State::lit), 2, 2), p.displayHeadings ? lit : ground)) << s.name;

        // Numbers without an icon: the icon's box holds nothing but the background.
        for (const int none : { -1, 11 })
        {
            const auto picture = keyPicture (none, State::lit);
            for (int y = 7; y < 21; ++y)
                for (int x = 9; x < 23; ++x)
                    ASSERT_TRUE (near (pixel (picture, x, y), lit, 1)) << s.name << " icon " << none << " at " << x << ", " << y;
        }
    }
}

// START / PAUSE draws a triangle while off and two bars while on: the middle column
// between the bars is empty only while on.
TEST (IconKeys, PlayTurnsIntoPauseWhileOn)
{
    SkinScope scope (Skin::oska);
    const auto& p = currentPalette();
    EXPECT_TRUE (near (pixel (keyPicture (IconKey::play, State::off), 16, 14), p.dim));
    const auto lit = p.panel.overlaidWith (p.accent.withAlpha ((juce::uint8) 0x33));
    EXPECT_TRUE (near (pixel (keyPicture (IconKey::play, State::lit), 16, 14), lit));
    EXPECT_TRUE (near (pixel (keyPicture (IconKey::play, State::lit), 13, 14), p.accent));
}

// The skin key: a circle with its right half filled, ink while the mouse is over it.
TEST (IconKeys, SkinKeyFillsItsRightHalf)
{
    for (const auto& s : kSkins)
    {
        SkinScope scope (s.skin);
        const auto& p = currentPalette();
        SkinButton key;
        key.setSize (kW, kH);
        EXPECT_EQ (key.getName(), "skin");

        const auto picture = [&] (bool highlighted)
        {
            return render (kW, kH, p.panel, [&] (juce::Graphics& g) { key.paintButton (g, highlighted, false); });
        };
        const auto off = picture (false), over = picture (true);
        EXPECT_TRUE (near (pixel (off, 19, 14), p.dim)) << s.name;
        EXPECT_TRUE (near (pixel (over, 19, 14), p.ink)) << s.name;
        EXPECT_TRUE (near (pixel (off, 12, 14), p.panel)) << s.name;

        const int scale = 4;
        keep (render (2 * kW * scale, kH * scale, p.panel, [&] (juce::Graphics& g)
        {
            for (int i = 0; i < 2; ++i)
            {
                juce::Graphics::ScopedSaveState keepState (g);
                g.addTransform (juce::AffineTransform::translation ((float) (i * kW), 0.0f).scaled ((float) scale));
                key.paintButton (g, i == 1, false);
            }
        }), juce::String ("skin-key-") + s.name);
    }
}
