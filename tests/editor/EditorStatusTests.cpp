// The status line and the why hint on a real editor: every reporter's text goes to one
// line, and the hint is said once each time it changes to a text with a bar.

#include "EditorRig.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/media/Media.h"

namespace rows = oska::glimmora::rows;

// The tick recomputes the hint from the processor: an empty pool with YOURS, then (with the
// generator drawing) nothing heard yet. Each new hint is said once, and its head shown.
TEST (EditorStatus, TheWhyHintIsSaidOncePerChange)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    editor.stopTimer();
    editor.say ({});

    editor.timerCallback();
    EXPECT_TRUE (editor.getWhyText().startsWith ("THE GENERATOR DRAWS  |")) << editor.getWhyText();
    EXPECT_EQ (editor.getSayText(), editor.getWhyText());
    const auto said = editor.getSayTime();
    juce::Thread::sleep (5);
    editor.timerCallback();
    EXPECT_EQ (editor.getSayTime(), said);

    setRow (*rig.processor, rows::genSource, 1.0f);
    editor.timerCallback();
    EXPECT_TRUE (editor.getWhyText().startsWith ("NO SOUND YET  |")) << editor.getWhyText();
    EXPECT_EQ (editor.getSayText(), editor.getWhyText());
}

// A change of the pool is told at once: the hint is recomputed without waiting for the tick.
TEST (EditorStatus, APoolChangeRecomputesTheHint)
{
    EditorRig rig;
    rig.editor->stopTimer();
    rig.editor->timerCallback();
    ASSERT_TRUE (rig.editor->getWhyText().startsWith ("THE GENERATOR DRAWS"));
    rig.processor->beginStep ("POOL  + SINE 1");
    rig.processor->swapPool ({ oska::glimmora::media::generatorFile ("SINE", 1) });
    EXPECT_EQ (rig.processor->getPoolFiles().size(), 1);
    EXPECT_FALSE (rig.editor->getWhyText().startsWith ("THE GENERATOR DRAWS")) << rig.editor->getWhyText();
}
