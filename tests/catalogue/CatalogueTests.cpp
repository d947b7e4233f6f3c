/*
 * Row lookups compare addresses: below-range gives row 0, above-range row 316.
 */
#include <gtest/gtest.h>
#include "glimmora/catalogue/ParamSpec.h"

using namespace oska::glimmora;

TEST (Catalogue, RowsAreClamped)
{
    EXPECT_EQ (&getParamSpec (-1), &getParamSpec (0));
    EXPECT_EQ (&getParamSpec (1000), &getParamSpec (316));
}
