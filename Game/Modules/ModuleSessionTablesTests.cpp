// The inline table lookups without a session: the sessionless world's objects while they live, null
// once they are destroyed or were never given.

#include <gtest/gtest.h>

#include "Game/Modules/ModuleSessionTables.h"
#include "Game/Modules/ModuleWorldTestSupport.h"

namespace modulesessiontablestests
{
class ModuleSessionTablesTest : public moduleworldtestsupport::ModuleWorldTest
{
};

TEST_F(ModuleSessionTablesTest, TheLookupsAnswerTheSessionlessTablesWhileTheyLive)
{
    ASSERT_EQ(nullptr, Game::GameSession::GetCurrent());
    EXPECT_EQ(table, Game::GetSessionStageTable());
    EXPECT_EQ(cycle, Game::GetSessionTierSettings());

    VantoEngine::Object::DestroyImmediate(table->get_gameObject());
    EXPECT_EQ(nullptr, Game::GetSessionStageTable()) << "a destroyed stage table counts as none";
    EXPECT_EQ(cycle, Game::GetSessionTierSettings());
    VantoEngine::Object::DestroyImmediate(cycle->get_gameObject());
    EXPECT_EQ(nullptr, Game::GetSessionTierSettings()) << "destroyed tier settings count as none";

    Game::SetSessionlessModuleWorld({});
    EXPECT_EQ(nullptr, Game::GetSessionStageTable());
    EXPECT_EQ(nullptr, Game::GetSessionTierSettings());
}
} // namespace modulesessiontablestests
