// Pictures, videos and folders dropped anywhere on the window go into the pool.

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/media/Media.h"
#include "glimmora/media/Pool.h"

bool OskaGlimmoraEditor::isInterestedInFileDrag (const juce::StringArray& paths)
{
    for (const auto& path : paths)
    {
        const juce::File file (path);
        if (file.isDirectory() || oska::glimmora::media::isPictureOrVideo (file))
            return true;
    }
    return false;
}

void OskaGlimmoraEditor::fileDragEnter (const juce::StringArray&, int, int)
{
    dropHover = true;
    content.repaint();
}

void OskaGlimmoraEditor::fileDragExit (const juce::StringArray&)
{
    dropHover = false;
    content.repaint();
}

void OskaGlimmoraEditor::filesDropped (const juce::StringArray& paths, int, int)
{
    dropHover = false;
    content.repaint();

    const auto files = oska::glimmora::Pool::expand (paths);
    const int n = files.size();
    if (n == 0)
    {
        say ("POOL  |  NO PICTURES OR VIDEOS THERE");
        return;
    }
    // What the drop gave is said, not what the pool took of it.
    processor.addMedia (files);
    say ("POOL  |  + " + juce::String (n) + (n == 1 ? " FILE" : " FILES") + "  |  READING ...  |  UNDO TAKES IT BACK");
}
