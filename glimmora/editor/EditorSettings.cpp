/*
 * Keeps the editor's choices between sessions as texts in a properties file. The static readers
 * turn a stored text into a usable value, so a getter hands out something in range whatever the
 * file holds. Each setter changes the properties in memory and then calls save(), which does
 * nothing while no change is pending. The constructor's order matters: the folder is tidied and
 * the file checked before PropertiesFile opens it, because PropertiesFile parses the file as it is
 * constructed.
 */
#include "glimmora/editor/EditorSettings.h"
#include "glimmora/editor/WindowSize.h"
#include "oska/folders/FileReplacer.h"
#include "oska/folders/UserFolders.h"
#include "oska/xml/Decimal.h"
#include "oska/xml/SettingsFile.h"

#include <cmath>

namespace oska::glimmora
{
namespace
{
// Used both when a page is read and when it is set, so the two ends can't disagree on the range.
constexpr int kLastPage = 6;

juce::PropertiesFile::Options optionsOf()
{
    // The framework's own save is off: this class writes the file through the one writer.
    juce::PropertiesFile::Options options;
    options.applicationName = "OSKA GLIMMORA";
    options.filenameSuffix = "settings";
    options.folderName = "Ombrel Works";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = true;
    // A negative delay starts no save timer and no save on change; zero would mean saving at every
    // change.
    options.millisecondsBeforeSaving = -1;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

// A whole number read from a stored text, clamped before it is rounded; false where the
// text holds no finite number.
bool wholeOf (const juce::String& stored, int lowest, int highest, int& value)
{
    double read = 0.0;
    if (! oska::xml::readFiniteDecimal (stored, read))
        return false;
    // std::lround has no defined result for a number too large for a long, such as 1e300, so the
    // clamp must come first. For pages, 2.6 gives 3 and 42 gives 6.
    value = (int) std::lround (juce::jlimit ((double) lowest, (double) highest, read));
    return true;
}
}

juce::File EditorSettings::defaultFile()
{
    // The framework's own choice of folder on Linux ignores the library sub-folder and would
    // put the file in the home folder itself, so the folder is named here.
    return oska::folders::applicationSupport().getChildFile ("Ombrel Works").getChildFile ("OSKA GLIMMORA.settings");
}

EditorSettings::EditorSettings (const juce::File& f) : file (f)
{
    oska::folders::removeLeftoverTemporaries (file.getParentDirectory());
    oska::xml::makeSettingsSafeToRead (file, maxFileBytes);
    properties = std::make_unique<juce::PropertiesFile> (file, optionsOf());
}

EditorSettings::~EditorSettings()
{
    // Gives a value whose earlier write failed one more try; the result is dropped, as nobody is
    // left to tell.
    save();
}

const juce::File& EditorSettings::getFile() const noexcept
{
    return file;
}

int EditorSettings::pageOf (const juce::String& stored)
{
    int page = 0;
    return wholeOf (stored, 0, kLastPage, page) ? page : 0;
}

Skin EditorSettings::skinOf (const juce::String& stored)
{
    // The range reaches past both ends on purpose: with a lower limit of 0, a stored -5 would turn
    // into 0 and read as OSKA, while -1 still reads as ABISAL. A text without a number leaves the
    // default untouched.
    int number = settingForSkin (Skin::abisal);
    wholeOf (stored, -1, 3, number);
    return skinFromSetting (number);
}

double EditorSettings::scaleOf (const juce::String& stored)
{
    double scale = window::defaultScale;
    oska::xml::readFiniteDecimal (stored, scale);
    return window::clampScale (scale);
}

bool EditorSettings::helpOf (const juce::String& stored)
{
    // A missing key reads as an empty text, so this is what makes the help column open by default.
    return stored.trim().isEmpty() || oska::xml::flagOf (stored);
}

juce::String EditorSettings::textOf (const juce::String& stored, const juce::String& fallback)
{
    return stored.isEmpty() || stored.length() > maxTextLength ? fallback : stored;
}

int EditorSettings::page() const { return pageOf (properties->getValue (pageKey)); }
Skin EditorSettings::skin() const { return skinOf (properties->getValue (skinKey)); }
juce::String EditorSettings::hear() const { return textOf (properties->getValue (hearKey), "input"); }
juce::String EditorSettings::hearName() const { return textOf (properties->getValue (hearNameKey), "THE SYSTEM"); }
bool EditorSettings::help() const { return helpOf (properties->getValue (helpKey)); }
double EditorSettings::scale() const { return scaleOf (properties->getValue (scaleKey)); }
juce::String EditorSettings::random() const { return textOf (properties->getValue (randomKey), {}); }
juce::String EditorSettings::reset() const { return textOf (properties->getValue (resetKey), {}); }

bool EditorSettings::setPage (int page)
{
    properties->setValue (pageKey, juce::jlimit (0, kLastPage, page));
    return save();
}

bool EditorSettings::setSkin (Skin skin)
{
    properties->setValue (skinKey, settingForSkin (skin));
    return save();
}

bool EditorSettings::setHear (const juce::String& source, const juce::String& name)
{
    // Both keys change before the one save, so the file doesn't get a new source beside the old
    // name.
    properties->setValue (hearKey, source);
    properties->setValue (hearNameKey, name);
    return save();
}

bool EditorSettings::setHelp (bool open)
{
    properties->setValue (helpKey, open);
    return save();
}

bool EditorSettings::setScale (double scale)
{
    properties->setValue (scaleKey, window::clampScale (scale));
    return save();
}

bool EditorSettings::setRandom (const juce::String& state)
{
    properties->setValue (randomKey, state);
    return save();
}

bool EditorSettings::setReset (const juce::String& state)
{
    properties->setValue (resetKey, state);
    return save();
}

bool EditorSettings::save()
{
    // The flag belongs to the whole file, not to one key: a setter that changes nothing still
    // writes what an earlier failed save left pending.
    if (! properties->needsToBeSaved())
        return true;
    juce::String why;
    return oska::xml::writeSettings (*properties, why);
}
}
