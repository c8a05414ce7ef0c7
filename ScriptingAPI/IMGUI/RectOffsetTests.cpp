// Rect offsets against the engine's natives: an owned record, and one borrowed from it that frees
// nothing when finalised.

#include <gtest/gtest.h>

#include "Runtime/Scripting/NativeBindings.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace rectoffsetapitests
{
using VantoEngine::RectOffset;

TEST(RectOffsetApiTest, OwnedOffsetsRoundTripAndBorrowedOnesFreeNothing)
{
    scriptrt::Initialize();
    RegisterAllInternalCalls();
    RectOffset* owned = RectOffset::New();
    owned->set_left(-3);
    owned->set_right(5);
    owned->set_top(7);
    owned->set_bottom(11);
    EXPECT_EQ(2, owned->get_horizontal());
    EXPECT_EQ(18, owned->get_vertical());
    EXPECT_EQ("RectOffset (l:-3 r:5 t:7 b:11)", scriptrt::StringToUTF8(owned->ToString()));

    RectOffset* borrowed = RectOffset::New(owned, owned->m_Ptr);
    EXPECT_EQ(-3, borrowed->get_left());
    borrowed->Finalize();
    // The record is still there for its owner.
    owned->set_bottom(12);
    EXPECT_EQ(12, owned->get_bottom());
    EXPECT_EQ(19, borrowed->get_vertical());
}
} // namespace rectoffsetapitests
