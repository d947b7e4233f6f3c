/*
 * Paints up to three texts, each in its own place and skipped when empty, with sizes that follow
 * the area's height so they scale with the picture.
 */
#include "glimmora/screen/ReadoutPaint.h"

#include <algorithm>

namespace oska::glimmora::screen
{
void paintReadout (juce::Graphics& g, juce::Rectangle<int> area, bool page, const Readout& readout)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const float fh = std::max (8.0f, (float) h / 46.0f);
    const int m = (int) (1.5f * fh);
    // In a very low area the line shrinks to what the two margins leave, never below zero. A
    // height of 720 gives a margin of 23 and a line of 21 pixels.
    const int lineHeight = std::min (std::max (0, h - 2 * m), (int) (1.4f * fh));

    if (readout.line.isNotEmpty())
    {
        g.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), fh, juce::Font::plain));
        g.setColour (readout.lineColour);
        g.drawText (readout.line, juce::Rectangle<int> (x + m, y + m, std::max (0, w - 2 * m), lineHeight),
                    juce::Justification::centredLeft, false);
    }

    // Said where the picture's own readout never stands, so both can show.
    if (readout.fault.isNotEmpty())
    {
        g.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), fh, juce::Font::plain));
        g.setColour (juce::Colour (0xBFFFFFFF));
        // Placed upwards from the bottom edge; a text too long for the width ends in an ellipsis,
        // while the transport line is cut off.
        g.drawText (readout.fault, juce::Rectangle<int> (x + m, y + h - m - lineHeight, std::max (0, w - 2 * m), lineHeight),
                    juce::Justification::centredLeft, true);
    }

    if (readout.status.isNotEmpty())
    {
        // The page view gets larger status text: about 27.7 pixels at a height of 720, against 18
        // on the projector.
        const float height = std::max (10.0f, (float) h / (page ? 26.0f : 40.0f));
        g.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), height, juce::Font::plain));
        g.setColour (juce::Colour (0xBFFFFFFF));
        g.drawFittedText (readout.status, juce::Rectangle<int> (x + 20, y + 20, std::max (0, w - 40), std::max (0, h - 40)),
                          juce::Justification::centred, 3);
    }
}
}
