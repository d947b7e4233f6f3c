#include "PanelRig.h"

#include "common/DiskCases.h"
#include "common/MessagePump.h"

using padpaneltest::PanelRig;

namespace
{
juce::StringArray savedNames (const oska::pad::Engine& engine)
{
    juce::StringArray names;
    for (const auto& t : engine.userTemplates())
        names.add (t.name);
    return names;
}

juce::AlertWindow* openDialog()
{
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

// Types into the open dialog and presses one of its buttons; true once it has closed.
bool answer (const juce::String& typed, const juce::String& button)
{
    auto* dialog = openDialog();
    if (dialog == nullptr || dialog->getTextEditor ("name") == nullptr)
        return false;
    dialog->getTextEditor ("name")->setText (typed);
    dialog->triggerButtonClick (button);
    return oska::testing::pumpUntil ([] { return openDialog() == nullptr; }, 60000);
}
}

// The save dialog: "my pad" is saved as "MY PAD", replacing one of that name and ending
// last in the file; CANCEL and a blank name change nothing and say nothing.
TEST (PadPanelTemplates, TheSaveDialogSavesTheTypedNameInUpperCase)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no display";

    PanelRig rig;
    const auto& file = rig.engine.getSetup().userFile;
    file.replaceWithText ("<PADTEMPLATES><TEMPLATE name=\"MY PAD\"/><TEMPLATE name=\"OTHER\"/></PADTEMPLATES>");
    rig.engine.set ("t3", "gone");   // kept as it is stored, though it names nothing

    rig.panel->chooseTemplate (3000, rig.engine.userTemplates());
    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "SAVE THE PAD");
    EXPECT_EQ (dialog->getTextEditorContents ("name"), "MY PAD");
    EXPECT_EQ (dialog->getNumButtons(), 2);
    ASSERT_TRUE (answer ("  my pad ", "SAVE"));

    EXPECT_EQ (savedNames (rig.engine), (juce::StringArray { "OTHER", "MY PAD" }));
    EXPECT_EQ (rig.engine.userTemplates().back().axisIds[3], "gone");
    EXPECT_EQ (rig.engine.templateName(), "MY PAD");
    EXPECT_EQ (rig.said, juce::StringArray { "PAD  |  SAVED AS MY PAD" });

    const auto before = file.loadFileAsString();
    rig.engine.set ("template", "KEPT");
    for (const auto& [typed, button] : { std::pair { "NEW", "CANCEL" }, { "   ", "SAVE" }, { "", "SAVE" } })
    {
        rig.panel->askTemplateName();
        ASSERT_TRUE (answer (typed, button)) << button;
        EXPECT_EQ (file.loadFileAsString(), before) << "'" << typed << "' " << button;
    }
    EXPECT_EQ (rig.engine.templateName(), "KEPT");
    EXPECT_EQ (rig.said.size(), 1);

    // The panel closed while its dialog is open: the answer is dropped.
    rig.panel->askTemplateName();
    rig.panel = nullptr;
    ASSERT_TRUE (answer ("LATE", "SAVE"));
    EXPECT_EQ (file.loadFileAsString(), before);
}

// A save or deletion that could not be written says why, never that it was done, and
// the pad keeps its template name.
TEST (PadPanelTemplates, AFailedSaveOrDeletionSaysTheReason)
{
    using namespace oska::testing;
    const auto folder = juce::File::createTempFile ("pad-panel-templates");
    const auto file = folder.getChildFile ("Pad Templates.xml");
    const char* kept = "<PADTEMPLATES><TEMPLATE name=\"A\"/><TEMPLATE name=\"B\"/></PADTEMPLATES>";

    const bool allRun = forEachDiskCase ([&] (const DiskCase& c)
    {
        if (c.disk != Disk::readOnly && c.disk != Disk::folder)
            return;

        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        std::optional<SmallDisk> disk;
        if (c.mounts)
        {
            disk.emplace (folder);
            ASSERT_TRUE (disk->isMounted());
        }
        ASSERT_TRUE (file.replaceWithText (kept));
        makeCase (c.disk, file, disk);
        const auto before = whatIsAt (file);

        PanelRig rig (700, 300, [&] (oska::pad::Engine::Setup& s) { s.userFile = file; });
        const auto name = rig.engine.templateName();
        const std::vector<oska::pad::Template> user { oska::pad::axesTemplate ("A", {}) };

        rig.panel->saveTemplateAs (1, "mine");
        rig.panel->chooseTemplate (2000, user);
        ASSERT_EQ (rig.said.size(), 2);
        for (const auto& text : rig.said)
        {
            EXPECT_TRUE (text.startsWith ("PAD  |  CAN'T WRITE PAD TEMPLATES.XML")) << text;
            EXPECT_FALSE (text.contains ("SAVED AS") || text.contains ("TEMPLATE DELETED")) << text;
        }
        EXPECT_TRUE (rig.said[0].endsWith ("NOT SAVED")) << rig.said[0];
        EXPECT_TRUE (rig.said[1].endsWith ("NOTHING DELETED")) << rig.said[1];
        EXPECT_EQ (rig.engine.templateName(), name);
        EXPECT_EQ (whatIsAt (file), before);

        disk.reset();
        folder.deleteRecursively();
    });
    if (! allRun)
        GTEST_SKIP() << kNeedsRoot;
}
