#include "glimmora/editor/RecCheck.h"

#include "glimmora/screen/ScreenView.h"

#include "common/MessagePump.h"
#include "engine/ProcessorRig.h"

#include "CheckRig.h"

#include <gtest/gtest.h>

using namespace oska::glimmora;
using namespace oska::glimmora::checks;

namespace
{
// Runs the mode from its first tick to the tick it ended the run at (0: never).
int runToStop (RecCheck& check, EditorDoor& door, const SharedRunEnd& runEnd)
{
    for (int tick = 1; tick <= RecCheck::kStopTick; ++tick)
        if (check.tick (door, runEnd))
            return tick;
    return 0;
}
}

TEST (RecCheck, TheResultWriter)
{
    EXPECT_EQ (filmResultText (true, 0), "ok  | window target lost: 0");
    EXPECT_EQ (filmResultText (false, 3), "finish failed  | window target lost: 3");

    const auto result = checkFolder ("reccheck").getChildFile ("film.mp4.txt");
    result.replaceWithText ("start failed: an older and longer reason");
    int quits = 0;
    auto runEnd = std::make_shared<RunEnd> ([&] { ++quits; return true; });
    const int lost = windowTargetLost.load();
    filmResultWriter (result, runEnd) (false, {});
    EXPECT_EQ (result.loadFileAsString(), filmResultText (false, lost));
    EXPECT_EQ (quits, 1);
}

// A film that is refused leaves its reason beside the path (where its folder can't be
// made, neither can the result: it is lost), and the run ends at the stop tick at once:
// the recorder has nothing to finish, so no writer would ever end it.
TEST (RecCheck, ARefusedFilmKeepsItsReasonAndTheRunEnds)
{
    const auto folder = checkFolder ("reccheck");
    const auto standing = folder.getChildFile ("standing.mp4");
    standing.createDirectory();
    const auto blocker = folder.getChildFile ("a file");
    blocker.replaceWithText ("in the way");

    struct Case
    {
        juce::File film;
        juce::String result;
    };
    const Case cases[] {
        { standing, "start failed: CAN'T WRITE THE FILM" },
        { blocker.getChildFile ("film.mp4"), {} },
    };
    for (const auto& c : cases)
    {
        auto processor = makeProcessor (true);
        int quits = 0;
        auto runEnd = std::make_shared<RunEnd> ([&] { ++quits; return true; });
        RecCheck check (c.film.getFullPathName());
        EXPECT_EQ (runToStop (check, *processor, runEnd), RecCheck::kStopTick) << c.result;
        EXPECT_EQ (quits, 1);
        EXPECT_EQ (c.film.getFullPathName() + ".txt", check.getResult().getFullPathName());
        EXPECT_EQ (check.getResult().loadFileAsString(), c.result);
    }
    EXPECT_EQ (blocker.loadFileAsString(), "in the way");
    EXPECT_TRUE (standing.isDirectory());
}

// A film that starts at tick 60 is stopped at tick 240; once it is finished the writer
// says so beside it and ends the run.
TEST (RecCheck, AFinishedFilmEndsTheRun)
{
    const auto film = checkFolder ("reccheck").getChildFile ("a film with blanks \xc3\xa9.mp4");
    auto processor = makeProcessor (true);
    processor->prepareToPlay (48000.0, 512);
    int quits = 0;
    auto runEnd = std::make_shared<RunEnd> ([&] { ++quits; return true; });
    RecCheck check (film.getFullPathName());

    for (int tick = 1; tick < RecCheck::kStartTick; ++tick)
        check.tick (*processor, runEnd);
    EXPECT_FALSE (film.exists());
    check.tick (*processor, runEnd);
    EXPECT_FALSE (check.getResult().exists());

    // The picture and the sound the film is made of, as the view and the audio thread
    // hand them over between the ticks.
    std::vector<std::uint8_t> picture ((size_t) Recorder::kPictureBytes, 128);
    std::vector<float> sound (480, 0.0f);
    const float* channels[] { sound.data() };
    int ended = 0;
    for (int tick = 1; tick <= RecCheck::kStopTick - RecCheck::kStartTick && ended == 0; ++tick)
    {
        processor->getRecorder().offerPicture (picture.data());
        processor->getRecorder().pushAudio (channels, 1, (int) sound.size());
        juce::Thread::sleep (15);
        if (check.tick (*processor, runEnd))
            ended = tick;
    }
    EXPECT_EQ (ended, 0);

    EXPECT_TRUE (oska::testing::pumpUntil ([&] { return quits > 0; }, 60000));
    EXPECT_EQ (quits, 1);
    EXPECT_TRUE (check.getResult().loadFileAsString().startsWith ("ok  | window target lost: ")) << check.getResult().loadFileAsString();
    EXPECT_GT (film.getSize(), 0);
    processor->releaseResources();
}
