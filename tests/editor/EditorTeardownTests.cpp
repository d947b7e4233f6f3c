// Closing the editor: open edits end first, a running film is finished and still plays,
// the processor keeps no listener of the editor, and a new editor builds everything again.

#include "EditorRig.h"

#include "glimmora/catalogue/Rows.h"

namespace rows = oska::glimmora::rows;

namespace
{
// A processor that tells whether anyone still listens to it.
struct ListenedProcessor : OskaGlimmoraProcessor
{
    using EditorDoor::hasListeners;
};

std::unique_ptr<ListenedProcessor> makeListened()
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto processor = std::make_unique<ListenedProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

// The film's duration as ffprobe reads it; empty when it reads none.
juce::String filmDuration (const juce::File& film)
{
    juce::ChildProcess probe;
    if (! probe.start (juce::StringArray { "/usr/bin/ffprobe", "-v", "error", "-show_entries", "format=duration",
                                           "-of", "default=noprint_wrappers=1:nokey=1", film.getFullPathName() },
                       juce::ChildProcess::wantStdOut))
        return {};
    const auto out = probe.readAllProcessOutput().trim();
    probe.waitForProcessToFinish (60000);
    return probe.getExitCode() == 0 ? out : juce::String();
}

// Runs the audio side as a device would, for about the given time.
void play (OskaGlimmoraProcessor& processor, int ms)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
    while (juce::Time::getMillisecondCounter() < end)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, 0.2f * std::sin ((float) i * 0.05f));
        processor.processBlock (buffer, midi);
        oska::testing::pumpUntil ([] { return false; }, 10);
    }
}
}

// With a lock edit or a BY HAND edit open and a film running, closing the window ends the
// edit (the moved knob kept as the step's lock or in the shore, the knob back where it
// was), lets the film finish into a file that plays, and leaves no listener behind.
TEST (EditorTeardown, EndsEditsAndFinishesTheFilm)
{
    SKIP_WITHOUT_DISPLAY();
    if (! juce::File ("/usr/bin/ffprobe").existsAsFile())
        GTEST_SKIP() << "ffprobe is needed to read the film back";

    for (const bool lockEdit : { true, false })
    {
        SCOPED_TRACE (lockEdit ? "lock edit" : "BY HAND");
        EditorRig::settingsFile().deleteFile();
        auto processor = makeListened();
        processor->prepareToPlay (48000.0, 512);
        auto editor = std::make_unique<OskaGlimmoraEditor> (*processor, oska::glimmora::LaunchOptions {});
        editor->addToDesktop (0);
        editor->setVisible (true);
        EXPECT_TRUE (processor->hasListeners());
        ASSERT_TRUE (oska::testing::pumpUntil ([&] { return editor->getScreenView().framesRendered() > 2; }, 60000));

        const auto film = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("editor-teardown-" + juce::String (lockEdit ? "lock" : "shore") + ".mp4");
        film.deleteFile();
        juce::String why;
        ASSERT_TRUE (processor->startFilm (film, why)) << why;
        play (*processor, 1200);

        const float glowBefore = processor->getRawValue (rows::glow);
        if (lockEdit)
            processor->beginLockEdit (2);
        else
            processor->beginShoreEdit (3);
        setRow (*processor, rows::glow, 0.9f);

        editor->removeFromDesktop();
        editor = nullptr;

        EXPECT_FALSE (processor->hasListeners());
        EXPECT_FALSE (processor->isRecording());
        EXPECT_EQ (processor->getLockEditStep(), -1);
        EXPECT_EQ (processor->getShoreEditPlace(), -1);
        EXPECT_NEAR (processor->getRawValue (rows::glow), glowBefore, 1e-4);
        if (lockEdit)
        {
            EXPECT_EQ (processor->locksOn (2), 1);
        }
        else
        {
            const auto shores = processor->copyShores();
            ASSERT_TRUE (shores[3].has_value());
            EXPECT_NEAR (shores[3]->values[(size_t) rows::glow], 0.9f, 1e-4);
        }

        // The film is finished on the recorder's own queue and reads back.
        juce::String duration;
        EXPECT_TRUE (oska::testing::pumpUntil ([&] { return (duration = filmDuration (film)).isNotEmpty(); }, 60000));
        EXPECT_GT (duration.getDoubleValue(), 0.5);
        film.deleteFile();
        processor->releaseResources();
    }
}

// An editor made after one was deleted builds every control again and makes its own look
// the framework's default again.
TEST (EditorTeardown, ASecondEditorBuildsEverythingAgain)
{
    auto processor = makeProcessor (true);
    for (int round = 0; round < 2; ++round)
    {
        auto editor = std::make_unique<OskaGlimmoraEditor> (*processor, oska::glimmora::LaunchOptions {});
        EXPECT_EQ (editor->getBound().size(), 218u);
        EXPECT_NE (dynamic_cast<oska::glimmora::LookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
        EXPECT_EQ (&editor->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
        editor = nullptr;
        EXPECT_EQ (dynamic_cast<oska::glimmora::LookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    }
}
