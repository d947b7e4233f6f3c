/*
 * Draws popup menus, combo boxes and tooltips in the current palette and sets their fonts and
 * sizes. A combo box is reduced to its size and three flags and painted through PaintCache, on top
 * of the shared drawField. A tooltip is measured by getTooltipBounds and painted by drawTooltip,
 * which lay out the text separately, so the padding in the two has to match.
 */
#include "glimmora/look/LookAndFeel.h"
#include "glimmora/look/ControlLook.h"
#include "glimmora/look/PaintCache.h"

#include <cmath>

namespace oska::glimmora
{
void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto& p = currentPalette();
    g.fillAll (p.well);
    g.setColour (p.ink.withAlpha ((juce::uint8) 0x4C));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 1.0f);
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    return font (15.0f);
}

int LookAndFeel::getPopupMenuBorderSize()
{
    return 4;
}

void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto& p = currentPalette();
    const float W = (float) std::max (width - 1, 0), H = (float) std::max (height - 1, 0);
    // Passing true counts the children as well; the label covers most of the box, and without it
    // the box would stop looking hovered there.
    const bool over = box.isMouseOver (true);
    // For a combo box this is a plain yes or no, unlike the optional value that buttons and
    // sliders get. It only switches the frame on.
    const bool heard = heardOf (box);
    const bool enabled = box.isEnabled();

    PaintKey key ('C');
    key.add ((int) currentSkin()).add (W).add (H).add (over).add (heard).add (enabled);
    PaintCache::draw (g, juce::Rectangle<float> (0.5f, 0.5f, W, H).expanded (2.0f), key, [&] (juce::Graphics& field)
    {
        paintComboField (field, p, W, H, over, heard, enabled);
    });
}

void LookAndFeel::paintComboField (juce::Graphics& g, const SkinPalette& p, float W, float H, bool over, bool heard,
                                   bool enabled)
{
    drawField (g, { 0.5f, 0.5f, W, H }, over);

    g.setColour (p.accent.withAlpha ((juce::uint8) (over ? 0xE6 : 0x73)));
    g.fillRect (juce::Rectangle<float> (0.5f, H - 0.5f, W, 1.0f));

    if (heard)
    {
        g.setColour (p.accent2);
        g.drawRect (juce::Rectangle<float> (1.0f, 1.0f, std::max (W - 1.0f, 0.0f), std::max (H - 1.0f, 0.0f)), 1.2f);
    }

    // The arrow's tip is 9 from the right edge of the field: in a box 100 wide W is 99, the tip is
    // at 90.5 and the arrow spans 87.5 to 93.5.
    const float x0 = W + 0.5f - 9.0f, cy = H / 2.0f + 0.5f;
    juce::Path arrow;
    arrow.addTriangle (x0 - 3.0f, cy - 1.5f, x0 + 3.0f, cy - 1.5f, x0, cy + 2.0f);
    g.setColour (enabled ? p.ink.withAlpha ((juce::uint8) 0x99) : p.dim.withAlpha ((juce::uint8) 0x66));
    g.fillPath (arrow);
}

juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return font (12.5f);
}

void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The text starts at 4 and stops 12 short of the right edge, about where the arrow begins, so
    // a long entry does not run across it.
    label.setBounds (4, 0, box.getWidth() - 16, box.getHeight());
    const auto f = getComboBoxFont (box);
    if (label.getFont() != f)
        label.setFont (f);
    // The palette's ink is copied into the label here, so a change of skin reaches the text when
    // it is positioned again.
    label.setColour (juce::Label::textColourId, currentPalette().ink);
    label.setJustificationType (juce::Justification::centredLeft);
}

juce::Rectangle<int> LookAndFeel::getTooltipBounds (const juce::String& text, juce::Point<int> mouse,
                                                    juce::Rectangle<int> parent)
{
    const auto layout = tooltipLayout (text, 300.0f);
    // Padding of 11 on each side and 8 above and below. Rounding up matters, since drawTooltip
    // wraps to this width less the padding, and a narrower one could break a line anew.
    const int w = (int) std::ceil (layout.getWidth()) + 22;
    const int h = (int) std::ceil (layout.getHeight()) + 16;
    // The tip opens towards the middle of the parent. With a parent from 0 to 800, the mouse at
    // 700 and a tip 200 wide, it goes left to 488; the last step pulls in whatever still sticks
    // out.
    const int x = mouse.x > parent.getX() + parent.getWidth() / 2 ? mouse.x - w - 12 : mouse.x + 16;
    const int y = mouse.y > parent.getY() + parent.getHeight() / 2 ? mouse.y - h - 8 : mouse.y + 20;
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parent);
}

void LookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto& p = currentPalette();
    const float w = (float) width, h = (float) height;
    g.setColour (p.well);
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, h));
    g.setColour (p.ink.withAlpha ((juce::uint8) 0x66));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 1.0f);
    // A thicker bar down the left side, in the colour still set from the outline.
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, 3.0f, h));

    tooltipLayout (text, w - 22.0f).draw (g, { 11.0f, 8.0f, std::max (w - 22.0f, 0.0f), std::max (h - 16.0f, 0.0f) });
}
}
