// The title and transition scenes as the menu builder makes them pass the check the data tool runs
// before it writes them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/UI/Authoring/ScreenDataCheck.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Title/MainMenuScreen.h"
#include "Game/UI/Title/MenuBuilder.h"

namespace menubuildertests
{
class MenuBuilderTest : public screentestsupport::ScreenTest
{
protected:
    void TearDown() override
    {
        // The built objects are held by m_Built alone, not handed to the fixture, so they are
        // destroyed here while the base fixture is still set up.
        m_Built.Destroy();
        ScreenTest::TearDown();
    }

    // Joins roots and prefabs in one list so that a single check covers both; an empty result
    // means the scene passes.
    std::vector<std::string> Problems() const
    {
        std::vector<VantoEngine::GameObject*> all = m_Built.roots;
        all.insert(all.end(), m_Built.prefabs.begin(), m_Built.prefabs.end());
        return Game::Authoring::ScreenDataCheck::Check(all);
    }

    Game::Authoring::MenuObjects m_Built;
};

TEST_F(MenuBuilderTest, TheBuiltTitlePassesTheCheckAndSetsEveryWindowItBuilds)
{
    m_Built = Game::Authoring::MenuBuilder::BuildTitle();
    const std::vector<std::string> problems = Problems();
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    const Game::MainMenuScreen* title = m_Built.screen;
    EXPECT_NE(nullptr, title->windowPrefabA);
    EXPECT_NE(nullptr, title->windowObject);
    EXPECT_NE(nullptr, title->extraWindowPrefab);
    EXPECT_NE(nullptr, title->languageWindowPrefab);
    EXPECT_NE(nullptr, title->buttonGrid);
    EXPECT_NE(nullptr, title->background);
}

TEST_F(MenuBuilderTest, TheBuiltTransitionPassesTheCheck)
{
    m_Built = Game::Authoring::MenuBuilder::BuildTransition();
    // Comparing with an empty list, instead of testing empty(), prints the problems found when
    // this fails.
    EXPECT_EQ(std::vector<std::string>{}, Problems());
}
} // namespace menubuildertests
