#include "glimmora/editor/LockCheck.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/state/StateBlock.h"

#include "engine/ProcessorRig.h"

#include <gtest/gtest.h>

using namespace oska::glimmora;
using namespace oska::glimmora::checks;

TEST (LockCheck, TheTargetAndTheLine)
{
    EXPECT_FLOAT_EQ (lockTarget (0.7f), 0.1f);
    EXPECT_FLOAT_EQ (lockTarget (0.5f), 0.9f);
    EXPECT_FLOAT_EQ (lockTarget (0.0f), 0.9f);
    EXPECT_EQ (lockCheckLine ({ true, true, true, true }),
               "OSKA LOCK CHECK  knob back yes  step holds it yes  saved yes  undo yes");
    EXPECT_EQ (lockCheckLine ({ true, false, true, false }),
               "OSKA LOCK CHECK  knob back yes  step holds it NO  saved yes  undo NO");
}

// The saved state's LOCKS child, found ignoring case; none in what is no state.
TEST (LockCheck, LocksInASavedState)
{
    const auto blockOf = [] (const char* text)
    {
        juce::MemoryBlock block;
        state::writeBlock (*juce::parseXML (text), block);
        return block;
    };
    EXPECT_EQ (savedLockCount (blockOf ("<S><locks><L/><L/></locks></S>")), 2);
    EXPECT_EQ (savedLockCount (blockOf ("<S><LOCKS/></S>")), 0);
    EXPECT_EQ (savedLockCount (blockOf ("<S><SHORES/></S>")), -1);
    EXPECT_EQ (savedLockCount (juce::MemoryBlock ("not a state", 11)), -1);
}

// With GLOW at 0.7 step 3 locks 0.1, with it at 0.5 it locks 0.9; either way the knob
// comes back, the step holds the lock, the state saves one and one UNDO takes it away.
TEST (LockCheck, TheProcessorHoldsSavesAndUndoesTheLock)
{
    for (const float glow : { 0.7f, 0.5f })
    {
        auto processor = makeProcessor (true);
        setRow (*processor, rows::glow, glow);
        const auto answers = LockCheck::run (*processor);
        EXPECT_EQ (lockCheckLine (answers), "OSKA LOCK CHECK  knob back yes  step holds it yes  saved yes  undo yes")
            << "GLOW " << glow;
        EXPECT_NEAR (processor->getRawValue (rows::glow), glow, 1e-4);
    }

    // Once only, and the run ends with it.
    auto processor = makeProcessor (true);
    int quits = 0;
    RunEnd runEnd ([&] { ++quits; return true; });
    LockCheck check (true);
    EXPECT_TRUE (check.tick (*processor, runEnd));
    EXPECT_FALSE (check.tick (*processor, runEnd));
    EXPECT_EQ (quits, 1);
    EXPECT_FALSE (LockCheck (false).tick (*processor, runEnd));
}
