#include <gtest/gtest.h>

#include "Runtime/Shaders/ClearRenderTarget.h"

TEST(ClearRenderTarget, ScriptingClearFlags)
{
    EXPECT_EQ(1u, ScriptingClearFlags(false, true));
    EXPECT_EQ(6u, ScriptingClearFlags(true, false));
    EXPECT_EQ(7u, ScriptingClearFlags(true, true));
    EXPECT_EQ(0u, ScriptingClearFlags(false, false));
}
