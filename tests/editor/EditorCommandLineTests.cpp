// The command line carried out by a real editor on top of the restored state: values,
// presets and the page in order, the pool as one undo step, what it ignored said once.

#include "EditorRig.h"

#include "glimmora/catalogue/NameLists.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/FactoryPresets.h"
#include "glimmora/state/StepNames.h"

namespace rows = oska::glimmora::rows;

namespace
{
juce::StringArray poolNames (OskaGlimmoraProcessor& processor)
{
    juce::StringArray names;
    for (const auto& file : processor.getPoolFiles())
        names.add (file.getFileName());
    return names;
}

int undoSteps (OskaGlimmoraProcessor& processor)
{
    return processor.getUndoManager().getUndoDescriptions().size();
}
}

// Two generators, a page and a value: SHAPES, the clips numbered 1 and 2 in the pool as one
// step, GENERATOR on the last one named, GLOW at 0.7, and the page not stored. The same
// command line again opens the same pool: no new step.
TEST (EditorCommandLine, GeneratorsPageAndValue)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    auto& processor = *rig.processor;
    probe (processor).getUndoManager().clearUndoHistory();
    const juce::StringArray line { "--gen", "raiz", "--gen", "MOIRE", "--page", "2", "--set", "glow", "0.7" };

    editor.applyCommandLine (line);
    editor.getContent().resized();
    EXPECT_EQ (editor.getPage(), 2);
    EXPECT_TRUE (editor.getTab (2).getToggleState());
    EXPECT_EQ (poolNames (processor), juce::StringArray (juce::String::fromUTF8 ("RA\xc3\x8dZ 1"),
                                                         juce::String::fromUTF8 ("MOIR\xc3\x89 2")));
    EXPECT_EQ ((int) processor.getRawValue (rows::generator), oska::glimmora::getGeneratorNames().indexOf (juce::String::fromUTF8 ("MOIR\xc3\x89")));
    EXPECT_NEAR (processor.getRawValue (rows::glow), 0.7f, 1e-4);
    EXPECT_EQ (oska::glimmora::stepLabel (processor.getUndoManager().getUndoDescription()), "POOL  OPENED 2 FILES");
    // Nothing ignored, nothing said of the command line (the why hint may speak).
    EXPECT_FALSE (editor.getSayText().startsWith ("COMMAND LINE"));
    EXPECT_EQ (oska::glimmora::EditorSettings().page(), 0);

    const int steps = undoSteps (processor);
    editor.applyCommandLine (line);
    EXPECT_EQ (undoSteps (processor), steps);
    EXPECT_EQ (poolNames (processor).size(), 2);
}

// What the command line can't use is said in one text; the rest still applies. A value
// that is no finite number leaves its row alone; a "--set" before "--preset" takes the
// preset's value.
TEST (EditorCommandLine, IgnoredArgumentsAreSaidTheRestApplies)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    auto& processor = *rig.processor;
    const float glow = processor.getRawValue (rows::glow);
    const float initStep = oska::glimmora::getFactoryPresets()[0].values[(size_t) rows::step];
    editor.applyCommandLine ({ "--set", "glw", "3", "--gen", "FOO", "--set", "glow", "nan", "--set", "cutRate", "4",
                               "--preset", "init", "--page", "4", "--page", "1", "/no/such/place", "--gen" });
    EXPECT_TRUE (editor.getSayText().startsWith ("COMMAND LINE  |  IGNORED: --set glw 3, --gen FOO")) << editor.getSayText();
    EXPECT_NEAR (processor.getRawValue (rows::glow), glow, 1e-4);
    EXPECT_NEAR (processor.getRawValue (rows::step), initStep, 1e-4);
    editor.getContent().resized();
    EXPECT_EQ (editor.getPage(), 1);
    EXPECT_EQ (processor.getPoolFiles().size(), 0);
}

// A command line of thousands of words, odd paths and the home folder itself starts the
// editor all the same: it says what it ignored and keeps what it can use.
TEST (EditorCommandLine, HostileCommandLinesStartTheEditorAndSayWhy)
{
    EditorRig rig;
    juce::StringArray line;
    for (int i = 0; i < 10000; ++i)
        line.add (i % 3 == 0 ? "--nothing" : (i % 3 == 1 ? "/no/such $(rm -rf ~)/\"quoted\"\nfile" : "~/missing file"));
    line.addArray ({ "~", "--set", "glow", "0.25", "--gen" });
    rig.editor->applyCommandLine (line);
    EXPECT_TRUE (rig.editor->getSayText().startsWith ("COMMAND LINE  |  IGNORED: --nothing")) << rig.editor->getSayText();
    EXPECT_LT (rig.editor->getSayText().length(), 400);
    EXPECT_NEAR (rig.processor->getRawValue (rows::glow), 0.25f, 1e-4);
    EXPECT_EQ (rig.processor->getPoolFiles().size(), 0);
    EXPECT_EQ (rig.editor->getBound().size(), 218u);
}
