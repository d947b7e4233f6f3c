/*
 * Lays out, animates and paints the credits page. resized() has build() turn the entries() table
 * into positioned items; paint() draws them shifted by the scroll offset, and mouseMove() tests
 * the pointer against the same shifted boxes. The timer advances elapsed, from which paint()
 * derives the fade-in and the position of the light. showOver() sets this going by attaching the
 * page, giving it bounds and starting the timer, while close() stops the timer and leaves the rest
 * to onClose.
 */
#include "oska/lettering/Thanks.h"
#include "oska/lettering/Mark.h"

#include <algorithm>
#include <cmath>

namespace oska::thanks
{
namespace
{
juce::Colour withAlphaOf (juce::uint32 rgb, float alpha)
{
    return juce::Colour (0xFF000000u | rgb).withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
}

juce::Colour withByteAlpha (juce::uint32 rgb, int alpha)
{
    // The cast selects JUCE's overload for an alpha from 0 to 255; a float argument would be read
    // as 0 to 1.
    return juce::Colour (0xFF000000u | rgb).withAlpha ((juce::uint8) juce::jlimit (0, 255, alpha));
}

juce::Rectangle<int> wholePixels (float x, float y, float w, float h)
{
    return juce::Rectangle<float> (x, y, w, h).toNearestInt();
}
}

float textWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // Measures from the first glyph to the last (-1) with white space included, so leading and
    // trailing spaces count towards the width.
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

Page::Page (const juce::String& productName)
    : product (productName)
{
    setWantsKeyboardFocus (true);
}

Page::~Page()
{
    // Stops the callbacks before the members they use are destroyed.
    stopTimer();
}

juce::Font Page::engraved (float height, float kerning)
{
    return juce::Font (height, juce::Font::plain).withExtraKerningFactor (kerning);
}

void Page::showOver (juce::Component& cover)
{
    // The page joins its parent hidden and is shown once its bounds are set, so it does not appear
    // at an old position. The cover does not take ownership of it.
    if (getParentComponent() != &cover)
    {
        setVisible (false);
        cover.addChildComponent (this);
    }

    // This fallback hides the page. A caller that sets its own onClose has to hide the page there,
    // since close() does not.
    if (! onClose)
        onClose = [this] { stopTimer(); setVisible (false); };

    // JUCE calls resized() when the size changes, so a page reopened at the same size keeps its
    // items and its scroll position.
    setBounds (cover.getLocalBounds());
    setVisible (true);
    // Resetting both undoes the slower rate that timerCallback() may have set during an earlier
    // showing.
    elapsed = 0;
    period = 33;
    startTimer (period);
    toFront (true);
    grabKeyboardFocus();
}

// Runs the whole layout with names at 17 and repeats it half a unit smaller until the content fits
// or the size reaches 11, at most 13 passes. Spacing scales with k; several line heights are
// fixed.
void Page::build (float w, float h)
{
    items.clear();
    contentHeight = 0;

    if (! (w > 0.0f) || ! (h > 0.0f))
        return;

    // The 30 pixels left for the footer appear again in scrollTo() and footerText(); the three
    // must change together.
    const float available = h - 30.0f;
    const float column = std::min (1100.0f, w - 80.0f);
    const float columnLeft = (w - column) / 2.0f;

    float nameSize = 17.0f;
    for (;;)
    {
        items.clear();
        const float k = nameSize / 17.0f;
        float y = 34.0f * k;
        float order = 0;

        // Adds one centred line at y and moves y below it. A width of 0, or one wider than the
        // column, becomes the full column.
        const auto add = [&] (const juce::String& text, const juce::Font& font, float height, Style style,
                              float width = 0.0f)
        {
            if (width <= 0.0f || width > column)
                width = column;
            items.push_back ({ text, font, (w - width) / 2.0f, y, width, height, style, order++, {} });
            y += height;
        };

        const auto rowFont = engraved (nameSize, 0.1f);
        const float gap = 30.0f * k, rowHeight = 1.75f * nameSize;
        struct Pending { juce::String text, sub; float width; };
        std::vector<Pending> row;
        float rowWidth = 0;

        // Writes out the waiting names as one centred row. With a column of 920 starting at 40, a
        // gap of 30 and names 100 and 200 wide, the row takes 330 and starts at 40 + 295 = 335.
        // The boxes get 2 extra pixels on either side, and each name takes its own place in the
        // fade-in.
        const auto flush = [&]
        {
            if (row.empty())
                return;
            float total = 0;
            for (const auto& n : row)
                total += n.width;
            float x = columnLeft + (column - (total + (float) (row.size() - 1) * gap)) / 2.0f;
            for (const auto& n : row)
            {
                items.push_back ({ n.text, rowFont, x - 2.0f, y, n.width + 4.0f, rowHeight, Style::name, order++, n.sub });
                x += n.width + gap;
            }
            y += rowHeight;
            row.clear();
            rowWidth = 0;
        };

        // The lock-up carries no text because paintLockup() composes it from the product name;
        // this item just reserves its box.
        add ({}, engraved (12.0f, 0.0f), 76.0f * k, Style::lockup, std::min (620.0f * k, column));
        y += 18.0f * k;
        add ("THANK YOU", engraved (12.0f, 0.5f), 18.0f, Style::heading);
        add (product + " exists because of these people.", engraved (11.5f, 0.05f), 18.0f, Style::line);
        y += 22.0f * k;

        for (const auto& entry : entries())
        {
            const auto text = juce::String::fromUTF8 (entry.text);
            const auto sub = juce::String::fromUTF8 (entry.sub != nullptr ? entry.sub : "");

            if (entry.kind == Entry::name)
            {
                const auto upper = text.toUpperCase();
                const float width = textWidth (rowFont, upper);
                // The gap counts only between names. A name wider than the column still goes into
                // an empty row and so gets a row to itself.
                if (! row.empty() && column < rowWidth + gap + width)
                    flush();
                rowWidth += width + (row.empty() ? 0.0f : gap);
                row.push_back ({ upper, sub, width });
                continue;
            }

            // Names still waiting must be placed before any other kind of entry, or they would end
            // up below it.
            flush();

            if (entry.kind == Entry::dedication)
            {
                add (text.toUpperCase(), engraved (2.1f * nameSize, 0.22f), 2.6f * nameSize, Style::title);
                // A sub text of 91 characters or more gets a taller box, so that drawFittedText()
                // has room to wrap it.
                add (sub, engraved (13.0f, 0.0f), sub.length() >= 91 ? 38.0f : 20.0f, Style::line, 600.0f);
            }
            else if (entry.kind == Entry::heading)
            {
                y += 18.0f * k;
                add (text, engraved (10.5f, 0.6f), 20.0f, Style::heading);
                y += 8.0f * k;
            }
            else
            {
                y += 34.0f * k;
                add (text.toUpperCase(), engraved (1.15f * nameSize, 0.16f), 1.9f * nameSize, Style::title);
                add (sub, engraved (13.0f, 0.0f), 20.0f, Style::line, 600.0f);
            }
        }

        // The table may end in names, which no later entry would flush.
        flush();
        contentHeight = y + 24.0f * k;

        // At the smallest size the layout is kept even when it is too tall, and the page scrolls
        // instead.
        if (nameSize <= 11.0f || contentHeight <= available)
            break;
        nameSize -= 0.5f;
    }

    // Short content is centred: 500 pixels in 600 available moves down by 50.
    if (contentHeight < available)
        for (auto& item : items)
            item.y += (available - contentHeight) / 2.0f;

    // Runs the old offset through the limits again, since the new layout may be shorter than the
    // one it was set for.
    scrollTo (scroll);
}

void Page::scrollTo (float offset)
{
    // With content of 1000 in a page 630 high, 600 are visible and the offset stops at 400.
    // Content that fits gives 0.
    const float most = std::max (0.0f, contentHeight - ((float) getHeight() - 30.0f));
    scroll = std::isfinite (offset) ? juce::jlimit (0.0f, most, offset) : 0.0f;
}

juce::String Page::footerText() const
{
    return contentHeight > (float) getHeight() - 30.0f ? "SCROLL = MOVE   CLICK OR ESC = CLOSE"
                                                       : "CLICK OR ESC = CLOSE";
}

void Page::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF161615), 0.0f, 0.0f,
                                             juce::Colour (0xFF0C0C0B), 0.0f, h, false));
    g.fillAll();

    // The light swings between 8 and 92 percent of the width, one full cycle taking about 90
    // seconds.
    const float light = (std::sin (0.07f * elapsed) * 0.42f + 0.5f) * w;
    // Both ends have the same red, green and blue, so the radial gradient fades in alpha alone.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x12FFF4DC), light, 0.35f * h,
                                             juce::Colour (0x00FFF4DC), light + 0.55f * w, 0.35f * h, true));
    g.fillAll();

    for (float part : { 0.25f, 0.5f, 0.75f })
    {
        // Rounding keeps the dark line and the pale line beside it on whole coordinates, so the
        // pair reads as a sharp groove.
        const float x = std::round (w * part);
        g.setColour (juce::Colour (0x59000000));
        g.fillRect (x, 0.0f, 1.0f, h);
        g.setColour (juce::Colour (0x06FFFFFF));
        g.fillRect (x + 1.0f, 0.0f, 1.0f, h);
    }

    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        const float top = item.y - scroll;
        if (top + item.h < 0.0f || top > h || item.w <= 0.0f || item.h <= 0.0f)
            continue;

        // An item starts 0.018 seconds after the one before it and takes 0.6 seconds. Order 50
        // begins at 0.25 + 0.9 = 1.15 and is complete at 1.75.
        const float fade = juce::jlimit (0.0f, 1.0f, (elapsed - 0.25f - 0.018f * item.order) / 0.6f);
        if (fade <= 0.0f)
            continue;

        const float cx = item.x + item.w / 2.0f;

        if (item.style == Style::lockup)
        {
            paintLockup (g, item, top, fade);
            continue;
        }

        const juce::Colour base (item.style == Style::heading ? 0xFF56544Eu
                                 : item.style == Style::line  ? 0xFF8A877Eu
                                                              : 0xFFDCD8CCu);
        // Brightness follows the light: 1.06 directly under it, falling to 0.86 at half the page
        // width away. The hovered name gets a fixed 1.25, and the product is capped at 1 below.
        const float factor = item.style == Style::name && (int) i == hovered
                                 ? 1.25f
                                 : 0.86f + 0.2f * std::max (0.0f, 1.0f - std::abs (cx - light) / (0.5f * w));
        const auto colour = juce::Colour::fromHSV (base.getHue(), base.getSaturation(),
                                                   std::min (1.0f, base.getBrightness() * factor), 1.0f);

        g.setFont (item.font);
        const auto box = wholePixels (item.x, top, item.w, item.h);
        const auto fitted = [&] (juce::Rectangle<int> r)
        {
            g.drawFittedText (item.text, r, juce::Justification::centred, 3, 0.9f);
        };
        // The engraved look comes from three passes: a dark copy one pixel up, a faint white one a
        // pixel down, and the coloured text last so that it covers both.
        g.setColour (juce::Colours::black.withAlpha (0.75f * fade));
        fitted (box.translated (0, -1));
        g.setColour (juce::Colours::white.withAlpha (0.05f * fade));
        fitted (box.translated (0, 1));
        g.setColour (colour.withAlpha (fade));
        fitted (box);

        if (item.style == Style::heading)
        {
            const float tw = textWidth (item.font, item.text);
            const float mid = top + item.h / 2.0f;
            g.setColour (withAlphaOf (0x56544E, 0.6f * fade));
            // The rules are 56 wide and stand 18 clear of the text, hence 74 on the left. The
            // width is measured from the text because the item's box spans the whole column.
            g.fillRect (cx - tw / 2.0f - 74.0f, mid, 56.0f, 1.0f);
            g.fillRect (cx + tw / 2.0f + 18.0f, mid, 56.0f, 1.0f);
        }
    }

    g.setFont (juce::Font (10.0f));
    // The footer starts to appear after 1.5 seconds and stops at an alpha of 0.8, reached at 2.3.
    g.setColour (withAlphaOf (0x56544E, juce::jlimit (0.0f, 0.8f, elapsed - 1.5f)));
    g.drawText (footerText(), juce::Rectangle<float> (0.0f, h - 24.0f, w, 16.0f), juce::Justification::centred, true);

    // hovered is an index left by the last mouse move and build() does not reset it, so it is
    // checked against the current list before use.
    if (hovered >= 0 && hovered < (int) items.size() && items[(size_t) hovered].sub.isNotEmpty())
    {
        g.setColour (juce::Colour (0xE0121110));
        g.fillRect (0.0f, h - 62.0f, w, 34.0f);
        g.setFont (engraved (13.0f, 0.0f));
        g.setColour (juce::Colour (0xFF8A877E));
        g.drawFittedText (items[(size_t) hovered].sub, wholePixels (24.0f, h - 60.0f, std::max (w - 48.0f, 0.0f), 30.0f),
                          juce::Justification::centred, 2, 0.9f);
    }
}

// Draws the symbol, the name, the broken rule below them and a small line of text, all from one
// scale Y, the pixels per lettering unit. The alpha a runs through the colours, so the group fades
// as one.
void Page::paintLockup (juce::Graphics& g, const Item& item, float top, float fade) const
{
    const int a = fade >= 1.0f ? 255 : (int) std::round (255.0f * fade);
    const auto main = withByteAlpha (0xDCD8CC, a);
    const auto second = withByteAlpha (0x3FD8F0, a);
    const auto hand = withByteAlpha (0x8A877E, a);

    const auto rest = product.substring (5).trim();
    // The family name stands alone when the product lacks the prefix, or when nothing but the
    // family name follows it. substring (5) skips the prefix and is empty for shorter names.
    const bool familyOnly = ! (product.startsWithIgnoreCase ("OSKA ") && rest.isNotEmpty() && rest != "OSKA");
    const juce::String text = familyOnly ? juce::String ("OSKA") : "OSKA " + rest;

    const float bw = item.w, bh = item.h, cx = item.x + bw / 2.0f;
    const float units = mark::wordUnits (text);
    const float span = units + 144.0f;
    // The design is 110 units high and 144 wider than the word. "OSKA" is 281 units, so a box of
    // 620 by 76 gives the smaller of 76 / 110 = 0.69 and 620 / 425 = 1.46.
    const float Y = std::min (bh / 110.0f, bw / span);
    if (! (Y > 0.0f) || ! std::isfinite (Y))
        return;

    const float upper = top + bh / 2.0f - 55.0f * Y;
    const float base = upper + 64.0f * Y;
    const float left = cx - span * Y / 2.0f;

    mark::symbol (g, { left, base - 61.488f * Y, 112.0f * Y, 112.0f * Y }, { main, second }, { hand }, false);

    // A size of 48 * Y makes one lettering unit exactly Y pixels, so the advances summed below
    // line up with the letters word() draws.
    if (familyOnly)
        mark::word (g, text, left + 134.0f * Y, base - 5.0f * Y, 48.0f * Y, { main, second }, { hand }, false, { 3 }, true);
    else
        mark::word (g, text, left + 134.0f * Y, base - 5.0f * Y, 48.0f * Y, { main, second }, { hand }, true, {}, false);

    // The stretch of the rule under the lit letter.
    const auto chars = mark::codePoints (text);
    const size_t litIndex = familyOnly ? 3 : chars.size() - 1;
    // For "OSKA" the advances before the last letter sum to 74 + 74 + 72 = 220, so the stretch
    // runs from 354 to 415 units, counted from left.
    float before = 0;
    for (size_t i = 0; i < litIndex; ++i)
        before += mark::glyph (mark::fold (chars[i])).advance;
    const float start = left + 134.0f * Y + before * Y;
    const float end = start + mark::glyph (mark::fold (chars[litIndex])).ink * Y;

    const float t1 = std::max (1.792f * Y, 1.0f), u1 = 1.12f * Y;
    const auto rule = [&] (float x0, float x1, float thickness)
    {
        g.fillRect (juce::Rectangle<float> (x0, base - thickness / 2.0f, x1 - x0, thickness));
    };
    // The dashes grow longer and stronger to the right, and the last one ends at 15, just where
    // the solid rule begins.
    const struct { float from, to, alpha; } kDashes[] = { { 0, 1, 0.3f }, { 3, 4.5f, 0.5f }, { 6.5f, 9, 0.75f }, { 11, 15, 1.0f } };
    for (const auto& d : kDashes)
    {
        g.setColour (withByteAlpha (0xDCD8CC, std::min (255, (int) std::round (d.alpha * (float) a))));
        rule (left + d.from * u1, left + d.to * u1, t1);
    }
    g.setColour (main);
    rule (left + 15.0f * u1, left + 130.0f * Y, t1);

    const float t2 = std::max (2.2f * Y, 1.0f);
    rule (left + 134.0f * Y, left + (span - 3.0f) * Y, t2);
    // Painted after the long rule, so the second colour lies on top of it.
    if (start < end)
    {
        g.setColour (second);
        rule (start, end, t2);
    }

    const float m = 80.0f / 11.0f * Y;
    const juce::String maker ("OMBREL WORKS");
    // Subtracting the line's own width sets its right edge on the right edge of the name above.
    mark::word (g, maker, left + (134.0f + units) * Y - mark::wordUnits (maker) * m / 48.0f,
                base + 16.0f * Y + m + m / 12.0f, m, { hand, hand }, { hand }, false, {}, false);
}

void Page::mouseMove (const juce::MouseEvent& e)
{
    int found = -1;
    const auto p = e.position;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        // Uses the same shift by scroll as paint(). Right and bottom edges are excluded, so a
        // point on a shared border belongs to one row.
        if (item.style == Style::name && p.x >= item.x && p.x < item.x + item.w
            && p.y >= item.y - scroll && p.y < item.y - scroll + item.h)
            found = (int) i;
    }

    // Repaints just when the hovered name changes, not at every movement of the mouse.
    if (found != hovered)
    {
        hovered = found;
        repaint();
    }
}

void Page::mouseExit (const juce::MouseEvent&)
{
    if (hovered != -1)
    {
        hovered = -1;
        repaint();
    }
}

void Page::mouseUp (const juce::MouseEvent&)
{
    close();
}

void Page::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A positive deltaY lowers the offset, which moves towards the top; 0.25 shifts the page by 40
    // pixels.
    scrollTo (scroll - wheel.deltaY * 160.0f);
    repaint();
}

bool Page::keyPressed (const juce::KeyPress& key)
{
    // Returning false passes combinations with a modifier on, so shortcuts of the surrounding
    // window still work.
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    const int code = key.getKeyCode();
    if (code == juce::KeyPress::returnKey || code == juce::KeyPress::escapeKey || code == juce::KeyPress::spaceKey)
    {
        close();
        return true;
    }

    float step = 0;
    if (code == juce::KeyPress::upKey)            step = -120.0f;
    else if (code == juce::KeyPress::downKey)     step = 120.0f;
    else if (code == juce::KeyPress::pageUpKey)   step = -500.0f;
    else if (code == juce::KeyPress::pageDownKey) step = 500.0f;
    else return false;

    // The step may overshoot either end, as scrollTo() limits the result.
    scrollTo (scroll + step);
    repaint();
    return true;
}

void Page::resized()
{
    build ((float) getWidth(), (float) getHeight());
}

void Page::timerCallback()
{
    // Time is counted in nominal timer periods, not read from a clock, so late callbacks slow the
    // animation instead of making it jump.
    elapsed += (float) period / 1000.0f;
    // After 3 seconds the rate drops from about 30 to 15 frames a second. The test on period makes
    // the switch happen once per showing.
    if (elapsed > 3.0f && period < 60)
    {
        period = 66;
        startTimer (period);
    }
    repaint();
}

void Page::close()
{
    // The timer stops here whatever onClose does, so a callback supplied by the owner need not do
    // it.
    stopTimer();
    if (onClose)
        onClose();
}
}
