/*
 * Writes settings files by hand, opens EditorSettings on them and checks what it reads, what it
 * writes back and what becomes of a file it can't read. Apart from a check of the default path,
 * the tests work in a fresh folder of their own and pass the file in. Two helpers carry them: one
 * builds a document with a single stored value, the other flattens the settings into one string to
 * compare with the defaults. Saving is checked through a second EditorSettings on the same file,
 * so the value must have reached the disk.
 */
#include "glimmora/editor/EditorSettings.h"

#include "common/HostileFiles.h"

#include "common/FreshFolder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace oska::glimmora;

namespace
{
// Building the text through XmlElement escapes key and value, so a stored string can't break the
// document around it.
juce::String propertiesWith (const juce::String& key, const juce::String& value)
{
    juce::XmlElement document ("PROPERTIES");
    auto* element = document.createNewChildElement ("VALUE");
    element->setAttribute ("name", key);
    element->setAttribute ("val", value);
    return document.toString();
}

// The order here is the order kDefaults and the writers' test spell out; change them together.
juce::String allValues (const EditorSettings& s)
{
    return juce::StringArray { juce::String (s.page()), juce::String ((int) s.skin()), s.hear(), s.hearName(),
                               s.help() ? "help" : "no help", juce::String (s.scale()), s.random(), s.reset() }
        .joinIntoString (",");
}

// Skin 2 is the default. The two commas at the end stand before empty random and reset values.
const juce::String kDefaults = "0,2,input,THE SYSTEM,help,1,,";
}

TEST (EditorSettings, TheFileAndAFirstRun)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    EXPECT_EQ (EditorSettings::defaultFile(), home.getChildFile (".config/Ombrel Works/OSKA GLIMMORA.settings"));

    const auto folder = oska::test::freshFolder ("editor-settings-first");
    const auto file = folder.getChildFile ("OSKA GLIMMORA.settings");
    {
        // The inner scope destroys the settings before the file is looked for, so a save on
        // destruction would fail the test too.
        EditorSettings settings (file);
        EXPECT_EQ (allValues (settings), kDefaults);
    }
    EXPECT_FALSE (file.exists()) << "reading writes nothing";
    folder.deleteRecursively();
}

// Every key as stored, read into its range; what is no finite number reads as the default.
TEST (EditorSettings, StoredValuesReadInRange)
{
    // Four characters 262144 times make 1048576. A value this long reads as the key's default:
    // empty for random, THE SYSTEM for hearName.
    const juce::String megabyte = juce::String::repeatedString ("CUT ", 256 * 1024);
    using Get = std::function<juce::String (const EditorSettings&)>;
    const Get page = [] (const EditorSettings& s) { return juce::String (s.page()); };
    const Get skin = [] (const EditorSettings& s) { return juce::String ((int) s.skin()); };
    const Get scale = [] (const EditorSettings& s) { return juce::String (s.scale()); };
    const Get help = [] (const EditorSettings& s) { return juce::String (s.help() ? "true" : "false"); };
    const Get random = [] (const EditorSettings& s) { return s.random(); };
    const Get hearName = [] (const EditorSettings& s) { return s.hearName(); };

    struct Case { const char* key; juce::String stored; const Get& read; juce::String expected; };
    // Page and scale clamp to the nearest end (page 9 gives 6, scale -1 gives 0.5) and page
    // rounds, 2.6 to 3. Skin doesn't clamp: both 7 and -1 give the default 2. A huge finite scale,
    // 1e308, clamps to 1.75, while inf falls back to 1.
    const Case cases[] = {
        { "page", "4", page, "4" },       { "page", "9", page, "6" },        { "page", "-2", page, "0" },
        { "page", "abc", page, "0" },     { "page", "1e308", page, "6" },    { "page", "nan", page, "0" },
        { "page", "2.6", page, "3" },
        { "skin2", "0", skin, "0" },      { "skin2", "1", skin, "1" },       { "skin2", "7", skin, "2" },
        { "skin2", "-1", skin, "2" },     { "skin2", "nan", skin, "2" },     { "skin2", "1e308", skin, "2" },
        { "scale", "1.2", scale, "1.2" }, { "scale", "nan", scale, "1" },    { "scale", "-1", scale, "0.5" },
        { "scale", "1e308", scale, "1.75" }, { "scale", "abc", scale, "1" }, { "scale", "inf", scale, "1" },
        { "help", "0", help, "false" },   { "help", "1", help, "true" },     { "help", "", help, "true" },
        { "random", "60|CUT EARS", random, "60|CUT EARS" },                  { "random", megabyte, random, "" },
        { "hearName", megabyte, hearName, "THE SYSTEM" },                    { "hearName", "VLC", hearName, "VLC" },
    };
    const auto folder = oska::test::freshFolder ("editor-settings-range");
    const auto file = folder.getChildFile ("OSKA GLIMMORA.settings");
    for (const auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithText (propertiesWith (c.key, c.stored)));
        const EditorSettings settings (file);
        EXPECT_EQ (c.read (settings), c.expected) << c.key << " = " << c.stored.substring (0, 20);
    }
    folder.deleteRecursively();
}

// Whatever stands where the file belongs, the editor starts with the defaults, what stood
// there is kept aside as it was, and the next change writes a good file.
TEST (EditorSettings, DamagedFilesGiveTheDefaultsAndLoseNothing)
{
    using namespace oska::test;
    const auto folder = oska::test::freshFolder ("editor-settings-damaged");
    const auto file = folder.getChildFile ("OSKA GLIMMORA.settings");
    const auto aside = folder.getChildFile ("OSKA GLIMMORA.settings.unreadable");

    struct Case { juce::String what; std::function<bool()> make; bool keptAside; };
    std::vector<Case> cases;
    for (const auto kind : kHostileKinds)
        cases.push_back ({ nameOf (kind), [=] { return putHostile (file, kind, EditorSettings::maxFileBytes); }, true });
    // The closing tag alone is 13 characters, so dropping 14 leaves the document without a
    // complete one.
    const std::pair<const char*, juce::String> texts[] = {
        { "binary", juce::String::fromUTF8 ("\x01\x02\x03\xff\xfe binary") },
        { "cut short", propertiesWith ("page", "3").dropLastCharacters (14) },
    };
    // The init capture copies the text into the lambda, which runs after this loop; C++17 doesn't
    // let a lambda capture a structured binding by its plain name.
    for (const auto& [what, text] : texts)
        cases.push_back ({ what, [file, text = text] { return file.replaceWithText (text); }, true });
    // The file must exist before truncate can stretch it, here to 52428800 bytes without writing
    // any content.
    cases.push_back ({ "50 MB", [file] { return file.create().wasOk() && ::truncate (file.getFullPathName().toRawUTF8(), 50 << 20) == 0; }, true });
    // It reads (as a document with no values), so it is written again in the framework's form.
    cases.push_back ({ "the 31 bytes that hang the framework's parser",
                       [file] { return file.replaceWithText ("<PROPERTIES><?x?>x</PROPERTIES>"); }, false });

    for (const auto& [what, make, keptAside] : cases)
    {
        // Emptying the folder also removes the aside file of the case before, which would
        // otherwise fail the check that none exists.
        folder.deleteRecursively();
        folder.createDirectory();
        ASSERT_TRUE (make()) << what;
        // Taken before EditorSettings touches the file, as the page change below replaces what
        // stands there.
        const auto before = whatIsAt (file);
        {
            EditorSettings settings (file);
            EXPECT_EQ (allValues (settings), kDefaults) << what;
            EXPECT_TRUE (settings.setPage (2)) << what;
        }
        if (keptAside)
        {
            EXPECT_EQ (whatIsAt (aside), before) << what;
        }
        else
        {
            EXPECT_FALSE (aside.exists()) << what;
        }
        EXPECT_EQ (EditorSettings (file).page(), 2) << what;
    }
    folder.deleteRecursively();
}

// Every writer saves at once (a second reader sees it while the first still lives), in
// range, in the framework's own form; reading back gives what was set.
TEST (EditorSettings, EveryWriterSavesAtOnce)
{
    const auto folder = oska::test::freshFolder ("editor-settings-writers");
    const auto file = folder.getChildFile ("OSKA GLIMMORA.settings");
    // Stays alive to the end of the test, so what the reader finds can't come from a save in its
    // destructor.
    EditorSettings settings (file);
    EXPECT_TRUE (settings.setPage (9));
    EXPECT_TRUE (settings.setSkin (Skin::nocturno));
    EXPECT_TRUE (settings.setHear ("mac", "THE SYSTEM"));
    EXPECT_TRUE (settings.setHelp (false));
    EXPECT_TRUE (settings.setScale (0.3));
    EXPECT_TRUE (settings.setRandom ("60|CUT EARS"));
    EXPECT_TRUE (settings.setReset ("100|GEN"));

    const EditorSettings reader (file);
    EXPECT_EQ (allValues (reader), "6,1,mac,THE SYSTEM,no help,0.5,60|CUT EARS,100|GEN");

    juce::PropertiesFile::Options options;
    // Keeps the framework's object a pure reader that won't write the file itself.
    options.doNotSave = true;
    juce::PropertiesFile framework (file, options);
    EXPECT_EQ (framework.getIntValue ("skin2"), 1);
    EXPECT_EQ (framework.getValue ("hear"), "mac");
    EXPECT_EQ (framework.getDoubleValue ("scale"), 0.5);
    folder.deleteRecursively();
}

// A file that can't be written keeps the new value in memory; it goes with the next save.
TEST (EditorSettings, AFailedWriteKeepsTheValueForTheNextSave)
{
    const auto folder = oska::test::freshFolder ("editor-settings-blocked");
    const auto blocker = folder.getChildFile ("Ombrel Works");
    const auto file = blocker.getChildFile ("OSKA GLIMMORA.settings");
    // A plain file at the parent's path makes creating the folder fail, even for a user whom
    // permissions wouldn't stop.
    ASSERT_TRUE (blocker.replaceWithText ("a file where the folder belongs"));

    EditorSettings settings (file);
    EXPECT_FALSE (settings.setPage (3));
    EXPECT_EQ (settings.page(), 3);

    ASSERT_TRUE (blocker.deleteFile());
    // Changes only help, yet the reader below must find page 3 as well: a save writes the values
    // still held from the failed one, and makes the missing folder first.
    EXPECT_TRUE (settings.setHelp (false));
    const EditorSettings reader (file);
    EXPECT_EQ (reader.page(), 3);
    EXPECT_FALSE (reader.help());
    folder.deleteRecursively();
}
