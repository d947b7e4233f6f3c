/*
 * Frees a resizable plug-in editor's size limits, and fits a window's rectangle into a display's
 * free area with a strip kept for the title bar. Neither function keeps state: the first changes
 * the editor's constrainer in place, the second just returns a new rectangle.
 */
#include "glimmora/editor/WindowStep.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace oska::fit
{
namespace
{
constexpr int kLargest = 16384;
constexpr int kTitleBar = 32;
}

bool freeShape (juce::Component& component)
{
    auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (&component);
    if (editor == nullptr || ! editor->isResizable())
        return false;
    auto* limits = editor->getConstrainer();
    if (limits == nullptr || (limits->getFixedAspectRatio() == 0.0 && limits->getMaximumWidth() >= kLargest))
        return false;

    limits->setFixedAspectRatio (0.0);
    // A minimum above 16384 raises the maximum with it, so the two never cross.
    limits->setMaximumSize (std::max (limits->getMinimumWidth(), kLargest),
                            std::max (limits->getMinimumHeight(), kLargest));
    return true;
}

juce::Rectangle<int> onSystemTitleBar (juce::Rectangle<int> b, juce::Rectangle<int> a) noexcept
{
    if (a.getWidth() <= 0 || a.getHeight() - kTitleBar <= 0)
        return b;

    const int width = std::min (b.getWidth(), a.getWidth());
    const int height = std::min (b.getHeight(), a.getHeight() - kTitleBar);
    const int x = juce::jlimit (a.getX(), a.getX() + std::max (0, a.getWidth() - b.getWidth()), b.getX());
    // With an area 1080 high from 0 and b 1040 high, 8 rows are spare and y lands in 32..40.
    const int y = juce::jlimit (a.getY() + kTitleBar, a.getY() + kTitleBar + std::max (0, a.getHeight() - kTitleBar - b.getHeight()),
                                b.getY());
    return { x, y, width, height };
}
}
