#include <gtest/gtest.h>

#include <string>

#include "Runtime/Serialize/AllowNameConversionTable.h"

TEST(AllowNameConversionTable, OldNamesAreFoundByTypeAndNewNameAsText)
{
    AllowNameConversionTable table;
    table.Add("PhysicsManager", "m_SolverVelocityIterationCount", "m_DefaultSolverVelocityIterations");
    table.Add("PhysicsManager", "m_SolverVelocityIterations", "m_DefaultSolverVelocityIterations");
    table.Add("PhysicsManager", "m_SolverVelocityIterations", "m_DefaultSolverVelocityIterations");

    const std::string typeName = "PhysicsManager";
    const std::string newName = "m_DefaultSolverVelocityIterations";
    const AllowNameConversionTable::OldNames* names = table.Find(typeName.c_str(), newName.c_str());
    ASSERT_NE(nullptr, names);
    EXPECT_EQ(2u, names->size());
    EXPECT_EQ(1u, names->count(std::string("m_SolverVelocityIterations").c_str()));
    EXPECT_EQ(nullptr, table.Find("Camera", newName.c_str()));
}

TEST(AllowNameConversionTable, OwningTableKeepsCopiesOfShortLivedText)
{
    AllowNameConversionTable table(true);
    {
        std::string typeName = "Camera";
        std::string oldName = "is ortho graphic";
        std::string newName = "orthographic";
        table.Add(typeName.c_str(), oldName.c_str(), newName.c_str());
        table.Add(typeName.c_str(), oldName.c_str(), newName.c_str());
    }
    const AllowNameConversionTable::OldNames* names = table.Find("Camera", "orthographic");
    ASSERT_NE(nullptr, names);
    ASSERT_EQ(1u, names->size());
    EXPECT_STREQ("is ortho graphic", *names->begin());
}

TEST(AllowNameConversionTable, GlobalTableExistsAfterStartUp)
{
    RegisterAllowNameConversion("Light", "m_IndirectIntensity", "m_BounceIntensity");
    const AllowNameConversionTable::OldNames* names = GetAllowNameConversionTable()->Find("Light", "m_BounceIntensity");
    ASSERT_NE(nullptr, names);
    EXPECT_EQ(1u, names->count("m_IndirectIntensity"));
}
