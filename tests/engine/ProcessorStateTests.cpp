#include "ProcessorRig.h"
#include "common/DoorEar.h"

#include "glimmora/catalogue/Rows.h"

#include "oska/folders/UserFolders.h"

#include <gtest/gtest.h>

#include <limits>

using namespace oska::glimmora;

namespace
{
void runBlocks (OskaGlimmoraProcessor& processor, int blocks, int size = 512)
{
    juce::AudioBuffer<float> buffer (2, size);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
    }
}
}

TEST (ProcessorState, ProgramsAreTheFactoryPresets)
{
    auto processor = makeProcessor (false);
    EXPECT_EQ (processor->getNumPrograms(), 68);
    EXPECT_EQ (processor->getProgramName (0), "INIT");
    EXPECT_EQ (processor->getProgramName (-1), "");
    EXPECT_EQ (processor->getProgramName (68), "");
    EXPECT_NE (processor->getProgramName (67), "");
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->getHeld().name, "INIT");

    // The current program, and numbers outside the table, change nothing.
    setRow (*processor, 42, 0.9f);
    for (int program : { 0, -1, 68 })
    {
        processor->setCurrentProgram (program);
        EXPECT_EQ (processor->getCurrentProgram(), 0);
        EXPECT_NEAR (processor->getRawValue (42), 0.9f, 1e-6f);
    }
}

TEST (ProcessorState, StartsWithEverythingInItsFirstState)
{
    auto processor = makeProcessor (true);

    Frame frame;
    frame.clip = 7;
    frame.morph = 0.0f;
    processor->copyFrame (frame);
    EXPECT_EQ (frame.clip, -1);
    EXPECT_EQ (frame.previousClip, -1);
    EXPECT_EQ (frame.morph, 1.0f);
    EXPECT_EQ (frame.bpm, 120.0);
    EXPECT_EQ (frame.tilt, 0.5f);

    // Before the first block every value as heard is the raw value.
    setRow (*processor, 42, 0.7f);
    EXPECT_NEAR (processor->heard (42), 0.7f, 1e-6f);
    for (int row = 0; row < kParamCount; ++row)
        ASSERT_EQ (processor->heard (row), processor->getRawValue (row)) << row;

    EXPECT_EQ (processor->getLockEditStep(), -1);
    EXPECT_EQ (probe (*processor).getSync ().mode(), 1);
    EXPECT_EQ (probe (*processor).getSync ().start(), 0);
    EXPECT_EQ (processor->getMidiSettings().receiveChannel(), 0);
    EXPECT_TRUE (processor->getMidiSettings().programChange());
    EXPECT_EQ (processor->getMidiSettings().outChannel(), 1);
    EXPECT_FALSE (processor->getMidiSettings().thru());
    EXPECT_EQ (probe (*processor).getUndoManager ().getNumberOfUnitsTakenUpByStoredCommands(), 0);
    EXPECT_NE (processor->filmRecorder(), nullptr);
    EXPECT_FALSE (processor->filmRecorder()->isRecording());
    EXPECT_TRUE (processor->rememberedWords()->isEmpty());
    EXPECT_EQ (processor->words(), "");
    for (const auto& shore : probe (*processor).getShores ())
        EXPECT_FALSE (shore.has_value());

    // The ferry: one carry per row, kept for the rows VAIVÉN never moves.
    const auto& carries = processor->getFerry().getCarries();
    ASSERT_EQ ((int) carries.size(), kParamCount);
    for (int row = 0; row < kParamCount; ++row)
    {
        if (vaivenNeverMoves (row))
        {
            EXPECT_EQ (carries[(size_t) row], oska::vaiven::Carry::keep) << row;
        }
    }
    EXPECT_TRUE (vaivenNeverMoves (40));
    EXPECT_FALSE (vaivenNeverMoves (41));
}

TEST (ProcessorState, AnEmptyShoreNeverReadsAsAGenerator)
{
    // VAIVÉN on, a route of two shores standing at shore B, shore B empty: the picture
    // stays on the live generator and no crossing is reported.
    auto processor = makeProcessor (true);
    setRow (*processor, 126, 1.0f);   // VAIVÉN
    setRow (*processor, 127, 1.0f);   // VAIVÉN POSITION
    setRow (*processor, 132, 0.0f);   // CROSSING: CUT, the position jumps
    processor->prepareToPlay (48000.0, 512);
    runBlocks (*processor, 2);

    int first = -5, second = -5;
    float mix = -1.0f;
    EXPECT_FALSE (processor->generatorCrossing (first, second, mix));
    EXPECT_EQ (first, 14);    // the live GENERATOR, ESTALLIDO
    EXPECT_EQ (second, 14);   // shore B is empty: the live one too, never generator 0
    EXPECT_FLOAT_EQ (mix, 1.0f);

    // A stored shore B with its own generator makes a crossing.
    oska::glimmora::Shores::Shore shore;
    shore.name = "B";
    shore.values.fill (std::numeric_limits<float>::quiet_NaN());
    shore.values[175] = 3.0f;
    probe (*processor).getShores ()[1] = shore;
    processor->putShores();
    EXPECT_TRUE (processor->generatorCrossing (first, second, mix));
    EXPECT_EQ (first, 14);
    EXPECT_EQ (second, 3);
}

TEST (ProcessorState, ABrokenMidiMapFileLeavesTheMapEmpty)
{
    const auto file = oska::folders::music().getChildFile ("Ombrel Works/OSKA GLIMMORA/MIDI Map.xml");
    file.getParentDirectory().createDirectory();
    for (const char* text : { "this is not < xml", "", "<OTHER_ROOT><LINK channel=\"1\"/></OTHER_ROOT>" })
    {
        file.replaceWithText (text);
        auto processor = makeProcessor (true);
        ASSERT_NE (processor->getMidiMap(), nullptr);
        EXPECT_TRUE (processor->getMidiMap()->getLinks().empty()) << text;
        EXPECT_EQ (file.loadFileAsString(), text);   // the file is kept as it was
        EXPECT_EQ (processor->getMidiMap()->getJobs().size(), 40u);
        EXPECT_EQ (processor->getMidiMap()->getParams().size(), 321u);
    }
    file.deleteFile();
}

TEST (ProcessorState, TheMidiMapAndThePadAddressTheHostParameters)
{
    auto processor = makeProcessor (true);
    auto* map = processor->getMidiMap();
    auto* pad = processor->getPadEngine();
    ASSERT_NE (map, nullptr);
    ASSERT_NE (pad, nullptr);

    const auto& params = processor->getParameters();
    for (int target = 0; target < 321; ++target)
        ASSERT_EQ (map->getParams()[(size_t) target], params[target]) << target;
    EXPECT_EQ (map->getProductName(), "OSKA GLIMMORA");
    EXPECT_EQ (map->findJob ("  vaiven "), 127);
    EXPECT_EQ (map->findJob (juce::String::fromUTF8 ("VAIV\xc3\x89N")), 127);

    EXPECT_EQ (pad->getSetup().params.size(), 41u);
    EXPECT_EQ (pad->getSetup().factory.size(), 14u);
    EXPECT_EQ (pad->getSetup().factory[0].name, "THE FLESH");
    EXPECT_TRUE (pad->getSetup().allowRandom);
    EXPECT_EQ (pad->getSetup().prefix, "pad");
    EXPECT_EQ (pad->getSetup().userFile,
               oska::folders::music().getChildFile ("Ombrel Works/OSKA GLIMMORA/Pad Templates.xml"));
    EXPECT_EQ (pad->getSetup().groupOf (0), processor->padSectionName (0));
    EXPECT_EQ (pad->getSetup().groupOf (41), "");
    EXPECT_TRUE (pad->isTimerRunning());

    // The block road feeds the pad its tempo: by hand, no position.
    setRow (*processor, 133, 90.0f);
    processor->prepareToPlay (48000.0, 512);
    runBlocks (*processor, 1);
    EXPECT_NEAR (pad->getTempo(), 90.0, 1e-3);
    EXPECT_FALSE (pad->getHasPosition());
}

TEST (ProcessorState, AnEmptyPoolPublishesNoClips)
{
    auto processor = makeProcessor (true);
    DoorEar ear (*processor);
    const int& calls = ear.poolChanges;
    probe (*processor).getEngine ().clipCount = 9;
    probe (*processor).getEngine ().clipSeconds[3] = 2.0f;
    processor->poolChanged();
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (probe (*processor).getEngine ().clipCount.load(), 0);
    for (const auto& seconds : probe (*processor).getEngine ().clipSeconds)
        EXPECT_EQ (seconds.load(), 0.0f);
    EXPECT_EQ (processor->poolSize(), 0);
    EXPECT_EQ (processor->poolWhy(), "");
    EXPECT_EQ (processor->media (-1), nullptr);
    EXPECT_EQ (processor->media (0), nullptr);
    EXPECT_EQ (processor->poolSlotName (0), "");
}

TEST (ProcessorState, ThePoolChangePublishesTheFirst64VideoLengths)
{
    auto processor = makeProcessor (true);
    DoorEar ear (*processor);
    const int& calls = ear.poolChanges;

    auto video = [] (double seconds)
    {
        auto media = std::make_shared<Media>();
        media->kind = Media::kindVideo;
        media->seconds = seconds;
        return std::shared_ptr<const Media> (media);
    };
    auto picture = std::make_shared<Media>();

    {
        // 70 slots (the pool keeps 64): a video of 12.5 s, a picture, one still being read, videos after.
        std::vector<Pool::Slot> slots (70);
        slots[0].media = video (12.5);
        slots[1].media = picture;
        for (size_t i = 3; i < slots.size(); ++i)
            slots[i].media = video ((double) i);
        probe (*processor).getPool ().setSlots (slots);   // announced: the processor takes the lengths
    }

    const auto& engine = probe (*processor).getEngine ();
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (engine.clipCount.load(), 64);
    EXPECT_EQ (engine.clipSeconds[0].load(), 12.5f);
    EXPECT_EQ (engine.clipSeconds[1].load(), 0.0f);   // a picture
    EXPECT_EQ (engine.clipSeconds[2].load(), 0.0f);   // still being read
    EXPECT_EQ (engine.clipSeconds[63].load(), 63.0f);

    // Fewer slots: the lengths past the count go back to 0.
    {
        std::vector<Pool::Slot> slots;
        for (int i = 0; i < 4; ++i)
            slots.push_back (probe (*processor).getPool ().getSlot (i));
        probe (*processor).getPool ().setSlots (slots);   // announced: the processor takes the lengths
    }
    EXPECT_EQ (engine.clipCount.load(), 4);
    EXPECT_EQ (engine.clipSeconds[3].load(), 3.0f);
    EXPECT_EQ (engine.clipSeconds[4].load(), 0.0f);
    EXPECT_EQ (engine.clipSeconds[63].load(), 0.0f);
    EXPECT_EQ (calls, 2);

    probe (*processor).getPool ().setSlots ({});
}

TEST (ProcessorState, ThePoolsSlotsReachTheEngineAndThePicture)
{
    auto processor = makeProcessor (true);
    DoorEar ear (*processor);
    const int& calls = ear.poolChanges;

    // Two missing pictures: nothing loaded, the first one's reason is the line.
    probe (*processor).getPool ().setFiles ({ juce::File ("/nowhere/First Picture.jpg"), juce::File ("/nowhere/b.png") });
    EXPECT_EQ (processor->poolSize(), 2);
    EXPECT_EQ (processor->poolWhy(), "FIRST PICTURE.JPG: NOT FOUND");
    EXPECT_EQ (processor->poolSlotName (0), "FIRST PICTURE");
    EXPECT_EQ (processor->media (0), nullptr);
    EXPECT_EQ (processor->media (2), nullptr);

    // A generator entry counts as loaded; every clip length is 0 (no video). The pool
    // calls the change function itself.
    probe (*processor).getPool ().setFiles ({ juce::File ("/nowhere/a.jpg"),
                                     oska::glimmora::media::generatorFile ("ESTALLIDO", 1) });
    EXPECT_EQ (calls, 2);
    EXPECT_EQ (processor->poolWhy(), "");
    EXPECT_NE (processor->media (1), nullptr);
    EXPECT_EQ (probe (*processor).getEngine ().clipCount.load(), 2);
    for (const auto& seconds : probe (*processor).getEngine ().clipSeconds)
        EXPECT_EQ (seconds.load(), 0.0f);
}

TEST (ProcessorState, VaivenCarriesTheKnobsToAStoredShore)
{
    auto processor = makeProcessor (true);
    setRow (*processor, 42, 0.2f);    // STRETCH on the knob (shore A)
    setRow (*processor, 133, 100.0f); // TEMPO: VAIVÉN never moves it
    setRow (*processor, 126, 1.0f);   // VAIVÉN
    setRow (*processor, 127, 0.5f);   // halfway from A to B
    setRow (*processor, 132, 0.0f);   // CROSSING: CUT

    oska::glimmora::Shores::Shore shore;
    shore.values.fill (std::numeric_limits<float>::quiet_NaN());
    shore.values[42] = 0.6f;
    shore.values[133] = 200.0f;
    probe (*processor).getShores ()[1] = shore;
    processor->putShores();

    processor->prepareToPlay (48000.0, 512);
    runBlocks (*processor, 2);
    EXPECT_NEAR (processor->heard (42), 0.4f, 1e-5f);
    EXPECT_NEAR (processor->heard (133), 100.0f, 1e-3f);
    EXPECT_NEAR (processor->heard (45), processor->getRawValue (45), 1e-6f);   // NaN: the knob
    EXPECT_NEAR (processor->getRawValue (42), 0.2f, 1e-6f);                   // the knob stays
}
