#include "Runtime/Core/Init/StaticModules.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string s_Calls;

void LateModule()
{
    s_Calls += "late ";
}
void EarlyModule()
{
    s_Calls += "early ";
}
void SecondEarlyModule()
{
    s_Calls += "second-early ";
}

// Declared late first: the order number, not the declaration, decides; equal numbers keep
// the order they were added in.
const StaticModuleRegistrar s_Late(&LateModule, 5);
const StaticModuleRegistrar s_Early(&EarlyModule, -5);
const StaticModuleRegistrar s_SecondEarly(&SecondEarlyModule, -5);

TEST(StaticModules, RegisterStaticModulesCallsEveryModuleByOrder)
{
    s_Calls.clear();
    RegisterStaticModules();
    EXPECT_EQ(s_Calls, "early second-early late ");
}
} // namespace
