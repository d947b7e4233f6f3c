#include "glimmora/engine/HeardValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using oska::glimmora::HeardValues;
using oska::glimmora::kParamCount;

TEST (HeardValues, FallsBackToTheRawValueAfter400Ms)
{
    auto heard = std::make_unique<HeardValues>();
    const int row = 127;

    // Nothing heard yet: the raw value, even while the counter itself is young.
    EXPECT_EQ (heard->value (row), oska::glimmora::getParamSpec (row).def);
    EXPECT_EQ (heard->heard (row, 10u, 0.25f), 0.25f);
    EXPECT_EQ (heard->heard (row, 1000000u, 0.25f), 0.25f);

    std::vector<float> block ((size_t) kParamCount, 0.75f);

    struct Case { uint32_t storedAt; uint32_t readAt; bool fresh; };
    const Case cases[] = {
        { 1000u, 1000u, true },
        { 1000u, 1399u, true },
        { 1000u, 1400u, false },
        { 1000u, 500000u, false },
        { 0xFFFFFF00u, 0xFFFFFF00u + 399u, true },   // 0x0000008F: across the 32-bit wrap
        { 0xFFFFFF00u, 0xFFFFFF00u + 400u, false },
        { 0xFFFFFFFFu, 5u, true },
        { 0u, 0u, true },                             // a block that really ended at 0
        { 1000u, 999u, false },                       // a read from before the store is far out
    };

    for (const auto& c : cases)
    {
        heard->store (block.data(), c.storedAt);
        EXPECT_EQ (heard->heard (row, c.readAt, 0.25f), c.fresh ? 0.75f : 0.25f)
            << "stored at " << c.storedAt << ", read at " << c.readAt;
    }

    // Rows outside the catalogue never read past the table.
    heard->store (block.data(), 50u);
    EXPECT_EQ (heard->heard (-1, 60u, 0.5f), 0.5f);
    EXPECT_EQ (heard->heard (kParamCount, 60u, 0.5f), 0.5f);

    // prepareToPlay replaces the values and keeps the stamp.
    std::vector<float> raw ((size_t) kParamCount, 0.125f);
    heard->reset (raw.data());
    EXPECT_EQ (heard->heard (row, 60u, 0.5f), 0.125f);
    EXPECT_EQ (heard->stamp(), 50u);
}
