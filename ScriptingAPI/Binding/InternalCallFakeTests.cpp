// The binding stub over natives this file registers itself: resolution by registration name, once.

#include <gtest/gtest.h>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"

namespace internalcallfaketests
{
using VantoEngine::Binding::InternalCall;
using VantoEngine::Binding::InternalCallSlot;

int s_InternalCallFakeFirstCalls = 0;
int s_InternalCallFakeLaterCalls = 0;

int32_t InternalCallFakeFirst(int32_t value)
{
    ++s_InternalCallFakeFirstCalls;
    return value * 2;
}

int32_t InternalCallFakeLater(int32_t value)
{
    ++s_InternalCallFakeLaterCalls;
    return -value;
}

const InternalCall<int32_t(int32_t)> s_InternalCallFakeTwice("VantoEngine.InternalCallFakeTest::Twice(System.Int32)");

const InternalCall<int32_t(int32_t)>
    s_InternalCallFakeSwapped("VantoEngine.InternalCallFakeTest::Swapped(System.Int32)");

class InternalCallFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
};

// Registered under its registration name only, the native binds on the first call through the
// resolver's fallback; later calls never ask the resolver again, so a native registered under the
// name afterwards is not seen.
TEST_F(InternalCallFakeTest, RegistrationNameFallbackResolvesOnce)
{
    const int firstCallsBefore = s_InternalCallFakeFirstCalls;
    scriptrt::AddInternalCall("VantoEngine.InternalCallFakeTest::Twice",
                              reinterpret_cast<void*>(&InternalCallFakeFirst));
    EXPECT_EQ(42, s_InternalCallFakeTwice(21));
    scriptrt::AddInternalCall("VantoEngine.InternalCallFakeTest::Twice",
                              reinterpret_cast<void*>(&InternalCallFakeLater));
    EXPECT_EQ(10, s_InternalCallFakeTwice(5));
    EXPECT_EQ(2, s_InternalCallFakeFirstCalls - firstCallsBefore);
    EXPECT_EQ(0, s_InternalCallFakeLaterCalls);
}
int32_t InternalCallFakeSquare(int32_t value)
{
    return value * value;
}

int32_t InternalCallFakeNegate(int32_t value)
{
    return -value;
}

// A slot told to resolve again binds the native registered under the name now, and goes on with it.
TEST_F(InternalCallFakeTest, ResolvingAgainBindsTheNativeRegisteredSince)
{
    scriptrt::AddInternalCall("VantoEngine.InternalCallFakeTest::Swapped",
                              reinterpret_cast<void*>(&InternalCallFakeSquare));
    InternalCallSlot::ResolveAgain("VantoEngine.InternalCallFakeTest::Swapped(System.Int32)"); // an earlier run's
    EXPECT_EQ(16, s_InternalCallFakeSwapped(4));
    scriptrt::AddInternalCall("VantoEngine.InternalCallFakeTest::Swapped",
                              reinterpret_cast<void*>(&InternalCallFakeNegate));
    EXPECT_EQ(16, s_InternalCallFakeSwapped(4)) << "bound once";
    InternalCallSlot::ResolveAgain("VantoEngine.InternalCallFakeTest::Swapped(System.Int32)");
    EXPECT_EQ(-4, s_InternalCallFakeSwapped(4));
    scriptrt::AddInternalCall("VantoEngine.InternalCallFakeTest::Swapped",
                              reinterpret_cast<void*>(&InternalCallFakeSquare));
    InternalCallSlot::ResolveAgain("VantoEngine.InternalCallFakeTest::Other(System.Int32)");
    EXPECT_EQ(-4, s_InternalCallFakeSwapped(4)) << "another name leaves the slot bound";
}
} // namespace internalcallfaketests
