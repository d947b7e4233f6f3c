#include "oska/xml/SettingsFile.h"

#include "common/FreshFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data.isEmpty() ? std::string() : std::string (static_cast<const char*> (data.getData()), data.getSize());
}

juce::PropertiesFile::Options unsavedOptions()
{
    juce::PropertiesFile::Options options;
    options.doNotSave = true;
    options.millisecondsBeforeSaving = -1;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}
}

// What the check leaves for the framework to parse: a file it reads is put in the framework's
// own form (the 31 bytes that hang the framework's parser among them), one it can't is moved
// aside byte for byte, one already in that form is left as it is.
TEST (SettingsFile, OnlyWhatTheFrameworkWritesReachesItsParser)
{
    juce::XmlElement normal ("PROPERTIES");
    auto* value = normal.createNewChildElement ("VALUE");
    value->setAttribute ("name", "page");
    value->setAttribute ("val", "3");
    const auto normalText = normal.toString();

    struct Case { const char* what; juce::String text; bool asideExpected; juce::String page; };
    const Case cases[] = {
        { "the parser's endless loop", "<PROPERTIES><?x?>x</PROPERTIES>", false, "" },
        { "cut short", "<PROPERTIES><VALUE name=\"page\" val=\"3\"/>", true, "" },
        { "binary", juce::String::fromUTF8 ("\x01\x02\xff not xml"), true, "" },
        { "empty", "", true, "" },
        { "another form of the same", "<PROPERTIES>\n<VALUE val='3' name='page'/></PROPERTIES>", false, "3" },
        { "the framework's own form", normalText, false, "3" },
    };
    for (const auto& c : cases)
    {
        const auto folder = oska::test::freshFolder ("settings-check");
        const auto file = folder.getChildFile ("x.settings");
        ASSERT_TRUE (file.replaceWithText (c.text));
        const auto before = bytesOf (file);

        oska::xml::makeSettingsSafeToRead (file, 1024 * 1024);

        const auto aside = folder.getChildFile ("x.settings.unreadable");
        EXPECT_EQ (aside.existsAsFile(), c.asideExpected) << c.what;
        EXPECT_NE (file.existsAsFile(), c.asideExpected) << c.what;
        if (c.asideExpected)
        {
            EXPECT_EQ (bytesOf (aside), before) << c.what;
        }
        else
        {
            const auto parsed = juce::parseXML (file);
            ASSERT_NE (parsed, nullptr) << c.what;
            EXPECT_EQ (file.loadFileAsString(), parsed->toString()) << c.what;
            juce::PropertiesFile settings (file, unsavedOptions());
            EXPECT_EQ (settings.getValue ("page"), c.page) << c.what;
        }
        folder.deleteRecursively();
    }
}

TEST (SettingsFile, TooLargeGoesAsideAndMissingStaysMissing)
{
    const auto folder = oska::test::freshFolder ("settings-large");
    const auto file = folder.getChildFile ("x.settings");
    oska::xml::makeSettingsSafeToRead (file, 100);
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    ASSERT_TRUE (file.replaceWithText ("<PROPERTIES><VALUE name=\"random\" val=\"" + juce::String::repeatedString ("x", 200)
                                       + "\"/></PROPERTIES>"));
    oska::xml::makeSettingsSafeToRead (file, 100);
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (folder.getChildFile ("x.settings.unreadable").existsAsFile());
    folder.deleteRecursively();
}

// Values written and read back as they were, a value that is XML kept as an element as the
// framework keeps it; a file that can't be written leaves the settings still to be saved.
TEST (SettingsFile, WrittenInTheFrameworksFormThroughTheOneWriter)
{
    const auto folder = oska::test::freshFolder ("settings-write");
    const auto file = folder.getChildFile ("x.settings");
    {
        juce::PropertiesFile settings (file, unsavedOptions());
        settings.setValue ("page", 4);
        settings.setValue ("random", "60|CUT EARS");
        settings.setValue ("state", "<STATE a=\"1\"/>");
        settings.setValue ("odd", "<unclosed & \" '");
        juce::String why;
        ASSERT_TRUE (oska::xml::writeSettings (settings, why)) << why;
        EXPECT_FALSE (settings.needsToBeSaved());
    }

    juce::PropertiesFile again (file, unsavedOptions());
    EXPECT_EQ (again.getIntValue ("page"), 4);
    EXPECT_EQ (again.getValue ("random"), "60|CUT EARS");
    EXPECT_EQ (again.getValue ("odd"), "<unclosed & \" '");
    auto state = again.getXmlValue ("state");
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getStringAttribute ("a"), "1");

    // A folder where the file belongs: refused, the settings still want saving.
    const auto blocked = folder.getChildFile ("blocked.settings");
    ASSERT_TRUE (blocked.createDirectory());
    juce::PropertiesFile settings (blocked, unsavedOptions());
    settings.setValue ("page", 1);
    juce::String why;
    EXPECT_FALSE (oska::xml::writeSettings (settings, why));
    EXPECT_EQ (why, "IT IS A FOLDER");
    EXPECT_TRUE (settings.needsToBeSaved());
    EXPECT_TRUE (blocked.isDirectory());
    folder.deleteRecursively();
}
