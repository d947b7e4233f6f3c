// Pictures, videos and folders dropped anywhere on the window go into the pool.

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/editor/InputRules.h"
#include "glimmora/media/Pool.h"

bool OskaGlimmoraEditor::isInterestedInFileDrag (const juce::StringArray& paths)
{
    return oska::glimmora::wantsDrop (paths);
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

    // The report counts what the pool took, so that its UNDO promise holds: a drop that
    // added nothing made no step, and an UNDO then would take back an older one.
    const auto files = oska::glimmora::Pool::expand (paths);
    const auto held = processor.getPoolFiles();
    int alreadyThere = 0;
    for (const auto& file : files)
        alreadyThere += held.contains (file) ? 1 : 0;
    const int added = files.isEmpty() ? 0 : processor.addMedia (files);
    say (oska::glimmora::dropReport (files.size(), added, alreadyThere));
}
