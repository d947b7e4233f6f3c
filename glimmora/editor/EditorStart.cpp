// The editor's own settings at construction, and the window's first size and state.

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/editor/WindowSize.h"
#include "oska/folders/UserFolders.h"
#include "oska/lettering/DisplayFit.h"

namespace window = oska::glimmora::window;

double OskaGlimmoraEditor::savedScale() const
{
    return window::clampScale (settings != nullptr ? settings->getDoubleValue ("scale", window::defaultScale)
                                                   : window::defaultScale);
}

void OskaGlimmoraEditor::readSettings()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "OSKA GLIMMORA";
    options.filenameSuffix = "settings";
    options.folderName = oska::folders::applicationSupport().getChildFile ("Ombrel Works").getFullPathName();
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    settings = std::make_unique<juce::PropertiesFile> (options);

    page = juce::jlimit (0, kPages - 1, settings->getIntValue ("page", 0));
    oska::glimmora::currentSkin() = oska::glimmora::skinFromSetting (settings->getIntValue ("skin2", 2));
    lookAndFeel.applyColours();
}

void OskaGlimmoraEditor::finishWindow()
{
    helpOpen = settings == nullptr || settings->getBoolValue ("help", true);
    helpPanel.setVisible (helpOpen);
    helpKey.setToggleState (helpOpen, juce::dontSendNotification);
    tooltipWindow.setMillisecondsBeforeTipAppears (helpOpen ? 100000000 : 1400);

    setResizable (true, true);
    setLimits();

    // The grammar of presses and releases hears every child.
    addMouseListener (this, true);
    setWantsKeyboardFocus (true);

    setScale (window::fitted (savedScale(), oska::fit::freeArea (this), helpOpen));
}

void OskaGlimmoraEditor::updateWhy()
{
}
