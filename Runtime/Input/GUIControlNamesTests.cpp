/*
 * Checks rebinding in both directions: ID 5 given a second name loses its first, and a name given
 * ID 9 has its old ID and window replaced.
 */
#include "Runtime/Input/GUIControlNames.h"

#include <gtest/gtest.h>

namespace
{
TEST(GUIControlNames, AnIdMovesToItsNewNameAndANameToItsNewId)
{
    GUIControlNames names;
    names.SetControlName("ok", 5, -1);
    names.SetControlName("cancel", 5, 2);
    EXPECT_EQ(names.Find("ok"), nullptr);
    ASSERT_NE(names.Find("cancel"), nullptr);
    EXPECT_EQ(names.Find("cancel")->controlID, 5);
    EXPECT_EQ(names.Find("cancel")->windowID, 2);

    names.SetControlName("cancel", 9, -1);
    EXPECT_EQ(names.Find("cancel")->controlID, 9);
    EXPECT_EQ(names.Find("cancel")->windowID, -1);
}
} // namespace
