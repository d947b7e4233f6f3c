#include "PadFixture.h"

#include "common/HostileFiles.h"
#include "oska/pad/TemplateFile.h"
#include "oska/xml/SafeXml.h"

#include <gtest/gtest.h>

using oska::pad::Template;
using padtest::PadRig;

namespace
{
// A rig whose user file starts as the given text (none at all for a null text).
struct FileRig : PadRig
{
    explicit FileRig (const char* text = nullptr)
    {
        file().deleteFile();
        file().getSiblingFile (file().getFileName() + ".unreadable").deleteFile();
        if (text != nullptr)
            file().replaceWithText (text);
    }

    ~FileRig() { file().deleteFile(); }

    const juce::File& file() const { return engine.getSetup().userFile; }

    juce::StringArray savedNames() const
    {
        juce::StringArray names;
        for (const auto& t : engine.userTemplates())
            names.add (t.name);
        return names;
    }
};

juce::String manyTemplates (int count)
{
    juce::MemoryOutputStream text;
    text << "<PADTEMPLATES>";
    for (int i = 0; i < count; ++i)
        text << "<TEMPLATE name=\"T" << i << "\" t0=\"stretch\"/>";
    text << "</PADTEMPLATES>";
    return text.toString();
}
}

TEST (PadTemplateFile, SavedTemplatesAreReadBackAndDeleted)
{
    FileRig rig;
    auto& engine = rig.engine;
    juce::String whyNot;

    // No file: nothing of the user's. A name is trimmed and upper-cased.
    EXPECT_TRUE (engine.userTemplates().empty());
    engine.set ("t2", "gone");   // stored ids are kept even when they name nothing
    ASSERT_TRUE (engine.saveUserTemplate ("  my pad ", whyNot)) << whyNot;
    EXPECT_EQ (engine.templateName(), "MY PAD");

    // The file in the framework's text format, attributes in their order.
    EXPECT_EQ (rig.file().loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
               "<PADTEMPLATES>\r\n"
               "  <TEMPLATE name=\"MY PAD\" corners=\"0\" t0=\"stretch\" c0=\"\" d0=\"0\" t1=\"melt\"\r\n"
               "            c1=\"\" d1=\"0\" t2=\"gone\" c2=\"\" d2=\"0\" t3=\"slit\" c3=\"\" d3=\"0\"/>\r\n"
               "</PADTEMPLATES>\r\n");

    // Read back as it was saved, CORNERS included.
    engine.applyTemplate (engine.getSetup().factory[1], false);
    ASSERT_TRUE (engine.saveUserTemplate ("stadium", whyNot));
    const auto read = engine.userTemplates();
    ASSERT_EQ (read.size(), 2u);
    EXPECT_EQ (read[0].axisIds, (std::array<juce::String, 4> { "stretch", "melt", "gone", "slit" }));
    EXPECT_FALSE (read[0].corners);
    EXPECT_TRUE (read[1].corners);
    EXPECT_EQ (read[1].cornerIds, (std::array<juce::String, 4> { "tear", "melt", "stretch", "paper" }));
    EXPECT_EQ (read[1].pullDown, (std::array<bool, 4> { false, false, false, true }));

    // Saving a name again replaces it and moves it to the end.
    ASSERT_TRUE (engine.saveUserTemplate ("My Pad", whyNot));
    EXPECT_EQ (rig.savedNames(), (juce::StringArray { "STADIUM", "MY PAD" }));
    EXPECT_TRUE (engine.userTemplates()[1].corners);

    // Applying a saved one sets the pad up; deleting leaves the pad as it is.
    engine.applyTemplate (read[0], true);
    EXPECT_EQ (engine.axisTarget (2), -1);
    EXPECT_EQ (engine.templateName(), "MY PAD");
    ASSERT_TRUE (engine.deleteUserTemplate ("MY PAD", whyNot)) << whyNot;
    EXPECT_EQ (rig.savedNames(), (juce::StringArray { "STADIUM" }));
    EXPECT_EQ (engine.templateName(), "MY PAD");

    // Names are matched exactly when deleting; a name nobody has deletes nothing.
    ASSERT_TRUE (engine.deleteUserTemplate ("stadium", whyNot));
    EXPECT_EQ (rig.savedNames(), (juce::StringArray { "STADIUM" }));

    // A blank name saves nothing and has nothing to say.
    EXPECT_FALSE (engine.saveUserTemplate ("  \t", whyNot));
    EXPECT_TRUE (whyNot.isEmpty());
    EXPECT_EQ (rig.savedNames(), (juce::StringArray { "STADIUM" }));
}

TEST (PadTemplateFile, ReadingIsLenient)
{
    FileRig rig ("<anything><T name=\"A\" corners=\" yes\" c0=\"melt\" d0=\"T\" d1=\"2\" d2=\"-1\"/>"
                 "<OTHER name=\"B\" corners=\"7\"/><TEMPLATE/></anything>");
    const auto read = rig.engine.userTemplates();
    ASSERT_EQ (read.size(), 3u);
    EXPECT_EQ (read[0].name, "A");
    EXPECT_TRUE (read[0].corners);
    EXPECT_EQ (read[0].cornerIds[0], "melt");
    EXPECT_EQ (read[0].pullDown, (std::array<bool, 4> { true, false, false, false }));
    EXPECT_FALSE (read[1].corners) << "a mode out of range reads as AXES";
    EXPECT_EQ (read[2].name, "");
    EXPECT_EQ (read[2].axisIds[0], "");
}

TEST (PadTemplateFile, SavingNeverCostsWhatTheFileHeld)
{
    const auto tenThousand = manyTemplates (10000);
    struct Case
    {
        const char* what;
        juce::String text;
        int readable;          // templates the user file gives; -1 when it is no XML
    };
    const Case cases[] = {
        { "empty", "", 0 },
        { "white space only", " \r\n\t", 0 },
        { "broken XML", "<PADTEMPLATES><TEMPLATE name=\"KEEP ME\" t0=\"stretch\"", -1 },
        { "not XML at all", "MY PAD = stretch, melt", -1 },
        { "10000 templates", tenThousand, 10000 },
        { "unknown targets", "<PADTEMPLATES><TEMPLATE name=\"ODD\" t0=\"noSuchKnob\" c3=\"gone\"/></PADTEMPLATES>", 1 },
        { "pulls and modes out of range", "<PADTEMPLATES><TEMPLATE name=\"ODD\" corners=\"9\" d0=\"-3\" d3=\"yes\"/></PADTEMPLATES>", 1 },
        { "duplicate names", "<PADTEMPLATES><TEMPLATE name=\"TWIN\"/><TEMPLATE name=\"TWIN\"/><TEMPLATE name=\"X\"/></PADTEMPLATES>", 3 },
    };

    for (const auto& c : cases)
    {
        FileRig rig (c.text.toRawUTF8());
        const auto before = rig.engine.userTemplates();
        EXPECT_EQ ((int) before.size(), std::max (0, c.readable)) << c.what;

        juce::String whyNot;
        ASSERT_TRUE (rig.engine.saveUserTemplate ("NEW", whyNot)) << c.what << ": " << whyNot;
        const auto after = rig.engine.userTemplates();
        const auto aside = rig.file().getSiblingFile ("Pad Templates.xml.unreadable");

        if (c.readable < 0)
        {
            // What could not be read is kept beside the new file, byte for byte.
            EXPECT_EQ (aside.loadFileAsString(), c.text) << c.what;
            EXPECT_EQ (after.size(), 1u) << c.what;
            aside.deleteFile();
            continue;
        }

        EXPECT_FALSE (aside.exists()) << c.what;
        ASSERT_EQ (after.size(), before.size() + 1) << c.what;
        for (size_t i = 0; i < before.size(); ++i)
        {
            EXPECT_EQ (after[i].name, before[i].name) << c.what;
            EXPECT_EQ (after[i].corners, before[i].corners) << c.what;
            EXPECT_EQ (after[i].axisIds, before[i].axisIds) << c.what;
            EXPECT_EQ (after[i].cornerIds, before[i].cornerIds) << c.what;
            EXPECT_EQ (after[i].pullDown, before[i].pullDown) << c.what;
        }
        EXPECT_EQ (after.back().name, "NEW");
    }

    // Deleting one of two twins takes both: the user asked for that name to go.
    FileRig twins ("<PADTEMPLATES><TEMPLATE name=\"TWIN\"/><TEMPLATE name=\"X\"/><TEMPLATE name=\"TWIN\"/></PADTEMPLATES>");
    juce::String whyNot;
    ASSERT_TRUE (twins.engine.deleteUserTemplate ("TWIN", whyNot));
    EXPECT_EQ (twins.savedNames(), (juce::StringArray { "X" }));
}

TEST (PadTemplateFile, AFailedWriteSaysSoAndKeepsEverything)
{
    juce::String whyNot;

    // A folder stands where the file belongs: nothing can be written there.
    {
        FileRig rig;
        ASSERT_TRUE (rig.file().createDirectory());
        const auto name = rig.engine.templateName();

        EXPECT_FALSE (rig.engine.writeUserTemplates ({ oska::pad::axesTemplate ("A", {}) }));
        EXPECT_FALSE (rig.engine.saveUserTemplate ("MINE", whyNot));
        EXPECT_EQ (whyNot, "PAD  |  CAN'T WRITE PAD TEMPLATES.XML: IT IS A FOLDER  |  NOT SAVED");
        EXPECT_EQ (rig.engine.templateName(), name) << "the pad keeps its name";
        EXPECT_FALSE (rig.engine.deleteUserTemplate ("MINE", whyNot));
        EXPECT_EQ (whyNot, "PAD  |  CAN'T WRITE PAD TEMPLATES.XML: IT IS A FOLDER  |  NOTHING DELETED");
        EXPECT_TRUE (rig.file().isDirectory());
        EXPECT_TRUE (rig.file().getParentDirectory().findChildFiles (juce::File::findFiles, false, ".Pad*").isEmpty())
            << "no half-written file is left behind";
        rig.file().deleteRecursively();
    }

    // A file where the folder belongs: the folder can't be made.
    {
        FileRig rig;
        const auto blocker = rig.file().getParentDirectory().getChildFile ("blocker");
        blocker.replaceWithText ("x");
        EXPECT_FALSE (oska::pad::writeTemplateFile (blocker.getChildFile ("Pad Templates.xml"), {}, whyNot));
        EXPECT_EQ (whyNot, "CAN'T WRITE PAD TEMPLATES.XML: ITS FOLDER CAN'T BE MADE");
        blocker.deleteFile();
    }

    // A file that is not XML is never replaced by a deletion: it may hold the template.
    {
        const char* broken = "<PADTEMPLATES><TEMPLATE name=\"MINE\"";
        FileRig rig (broken);
        EXPECT_FALSE (rig.engine.deleteUserTemplate ("MINE", whyNot));
        EXPECT_EQ (whyNot, "PAD  |  PAD TEMPLATES.XML IS NOT READABLE XML  |  NOTHING DELETED, THE FILE IS KEPT");
        EXPECT_EQ (rig.file().loadFileAsString(), broken);
    }

    // A good write replaces the old file whole.
    {
        FileRig rig ("<PADTEMPLATES><TEMPLATE name=\"OLD\"/></PADTEMPLATES>");
        EXPECT_TRUE (rig.engine.writeUserTemplates ({ oska::pad::axesTemplate ("A", {}), oska::pad::axesTemplate ("B", {}) }));
        EXPECT_EQ (rig.savedNames(), (juce::StringArray { "A", "B" }));
    }
}

// Bytes that are not text never reach a string: a lone lead byte once made the blank-file
// check read past the end of its buffer.
TEST (PadTemplateFile, BytesThatAreNotTextAreRefusedWithTheirReason)
{
    const auto folder = juce::File::createTempFile ("pad-bytes");
    folder.createDirectory();
    const auto file = folder.getChildFile ("Pad Templates.xml");

    struct Case { std::vector<unsigned char> bytes; bool readable; size_t templates; };
    const Case cases[] = {
        { { 0xfa }, false, 0 },
        { { ' ', '\r', '\n', '\t' }, true, 0 },
        { { '<', 'a', '>', 0xc3, '<', '/', 'a', '>' }, false, 0 },
        { { '<', 'a', '>', '<', 't', ' ', 'n', 'a', 'm', 'e', '=', '"', 0xff, '"', '/', '>', '<', '/', 'a', '>' }, false, 0 },
        { { '<', 'a', '>', '<', 't', ' ', 'n', 'a', 'm', 'e', '=', '"', 'X', '"', '/', '>', '<', '/', 'a', '>' }, true, 1 },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
        std::vector<Template> templates;
        juce::String why;
        EXPECT_EQ (oska::pad::readTemplateFile (file, templates, why), c.readable) << why;
        EXPECT_EQ (templates.size(), c.templates);
        EXPECT_EQ (why.isEmpty(), c.readable);
    }
    folder.deleteRecursively();
}

// Whatever stands where the templates belong, reading them returns at once: what is no file
// or too large is refused with its reason and left as it is; an empty file holds none, and
// so does a folder (saving then says it can't write there).
TEST (PadTemplateFile, WhatIsNoFileOfTemplatesIsRefusedAtOnce)
{
    using namespace oska::test;
    for (const auto kind : kHostileKinds)
    {
        FileRig rig;
        ASSERT_TRUE (putHostile (rig.file(), kind, oska::xml::Limits().maxBytes)) << nameOf (kind);
        const auto before = whatIsAt (rig.file());

        std::vector<Template> templates;
        juce::String whyNot;
        const bool none = kind == Hostile::empty || kind == Hostile::folder;
        const bool read = oska::pad::readTemplateFile (rig.file(), templates, whyNot);
        EXPECT_EQ (read, none) << nameOf (kind);
        EXPECT_EQ (whyNot, none ? juce::String()
                           : isRegular (kind) ? juce::String ("PAD TEMPLATES.XML IS TOO LARGE")
                                              : juce::String ("CAN'T READ PAD TEMPLATES.XML")) << nameOf (kind);
        EXPECT_TRUE (templates.empty()) << nameOf (kind);
        EXPECT_TRUE (rig.engine.userTemplates().empty()) << nameOf (kind);
        EXPECT_EQ (whatIsAt (rig.file()), before) << nameOf (kind);
        rig.file().deleteRecursively();
    }
}
