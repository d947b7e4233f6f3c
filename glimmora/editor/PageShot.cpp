/*
 * Paints the editor's page into an image, with the help panel to its right when there is one, and
 * writes the result as a PNG. The tick counts its calls and, when the count reaches kShotTick,
 * hands pageShot's image straight to writePng; other calls return at once. The PNG is encoded
 * whole in memory first, so a failed encoding leaves the target as it was.
 */
#include "glimmora/editor/PageShot.h"

#include "glimmora/look/Skin.h"
#include "glimmora/ui/HelpPanel.h"
#include "oska/folders/FileReplacer.h"

namespace oska::glimmora::checks
{
juce::Image pageShot (juce::Component& content, ui::HelpPanel* helpPanel, const juce::String& help, juce::Colour window)
{
    auto page = content.createComponentSnapshot (content.getLocalBounds(), true, 1.0f);
    if (helpPanel == nullptr)
        return page;

    helpPanel->show (help);
    const auto column = helpPanel->createComponentSnapshot (helpPanel->getLocalBounds(), true, 1.0f);

    // The height is the page's: a taller column is cut off below, a shorter one leaves window
    // colour under it.
    juce::Image both (juce::Image::ARGB, page.getWidth() + column.getWidth(), page.getHeight(), true);
    juce::Graphics g (both);
    g.fillAll (window);
    g.drawImageAt (page, 0, 0);
    g.drawImageAt (column, page.getWidth(), 0);
    return both;
}

bool writePng (const juce::Image& picture, const juce::File& file)
{
    juce::MemoryOutputStream png;
    juce::PNGImageFormat format;
    if (! picture.isValid() || ! format.writeImageToStream (picture, png))
        return false;
    juce::String why;
    return oska::folders::replaceFile (file, png.getData(), png.getDataSize(), why);
}

PageShot::PageShot (const juce::String& path) : shot (path.isNotEmpty() ? fileOf (path) : juce::File()), on (path.isNotEmpty()) {}

void PageShot::tick (juce::Component& content, const std::function<ui::HelpPanel*()>& openHelpPanel,
                     const std::function<juce::String()>& help)
{
    // The count stands still while the mode is off, and it passes kShotTick once, which makes it
    // one picture.
    if (! on || ++shotTicks != kShotTick)
        return;
    writePng (pageShot (content, openHelpPanel ? openHelpPanel() : nullptr, help ? help() : juce::String(),
                        getPalette (currentSkin()).window),
              shot);
}
}
