/*
 * Plays the sample game with its HUD and checks the directory window from outside: what its lists
 * hold, and how showing and closing affect the callback and the backdrop. The expected counts are
 * worked out from the session's own data rather than written as numbers, so the sample can change
 * without breaking them. A global counter records the runs of the close callback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Items/ItemModuleList.h"
#include "Game/UI/Nation/NationDirectoryWindow.h"
#include "Game/UI/Nation/NationTableList.h"
#include "Game/UI/Objectives/ObjectivesTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace nationdirectorywindowtests
{
constexpr const char* kClose = "MainCanvas(Clone)/NationDirectoryWindow/Root/Panel/Close";

// Global because the callback is made from a plain function that carries no state. SetUp zeroes
// it, so no count leaks from one test into the next.
int g_Closed = 0;

void NationDirectoryClosed()
{
    ++g_Closed;
}

// The played sample with the HUD over it.
class NationDirectoryWindowTest : public objectivestestsupport::ObjectivesSampleTest
{
protected:
    void SetUp() override
    {
        ObjectivesSampleTest::SetUp();
        g_Closed = 0;
        StartSample();
    }

    Game::NationDirectoryWindow* Window() const
    {
        return VantoEngine::CheckedCast<Game::NationDirectoryWindow>(Panels()->GetNationDirectoryWindow());
    }
    Game::ModalBackdrop* Backdrop() const { return Panels()->GetModalBackdrop(); }
    void ShowWithCallback()
    {
        Window()->ShowWithCallback(static_cast<Game::WindowCloseCallback*>(
            scriptrt::DelegateFromFunction<&NationDirectoryClosed>(Game::WindowCloseCallback::StaticClass())));
        // Gives the window a frame to start in, since its lists are filled in OnStart.
        m_Driver->Frame();
    }
};

// The nations still in the world and the player's shown, available, named entries, both as the window
// starts; a nation made later joins the list.
TEST_F(NationDirectoryWindowTest, ItListsTheLivingNationsAndThePlayersCountedItemsAndFollowsTheRegistry)
{
    ASSERT_NE(nullptr, Window());
    ShowWithCallback();
    ASSERT_TRUE(Window()->IsShown());
    size_t living = 0;
    for (Game::Nation* nation : Session()->GetWorldRegistry()->GetNations())
        living += Game::Nation::IsAlive(nation) ? 1u : 0u;
    EXPECT_EQ(static_cast<int32_t>(living), Window()->nationList->GetListed()->Count());
    int32_t counted = 0;
    for (Game::NationItemEntry* entry : Game::NationItemModule::Of(Player()->GetItemModule())->entries)
        counted += Game::ItemModuleList::Counts(entry) ? 1 : 0;
    // Without this check an empty item list would pass the comparison below as 0 equal to 0.
    EXPECT_GT(counted, 0) << "the sample's player has item entries to list";
    EXPECT_EQ(counted, Window()->itemList->GetListed()->Count());
    EXPECT_GT(Window()->nationList->GetShownRowCount(), 0);

    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Later")));
    // Switched off before the component is added, so the nation joins an inactive object.
    holder->SetActive(false);
    auto* later = holder->AddComponent<Game::Nation>();
    Game::NationDefinition* definition = Game::NationDefinition::New();
    definition->displayName = scriptrt::StringNew("Later");
    later->SetDefinition(definition);
    // Raised by hand once the definition is set, so listeners meet a nation that already has a
    // name. The list is expected to react to this event alone, with no new show.
    Session()->GetWorldRegistry()->NationCreated.Raise(later);
    EXPECT_TRUE(Window()->nationList->Contains(later));
}

// Showing twice keeps one opening of the backdrop; the close button runs the callback once and gives the
// backdrop back; closing again runs nothing.
TEST_F(NationDirectoryWindowTest, ClosingRunsTheCallbackOnceAndGivesTheBackdropBack)
{
    // Later counts are compared with this one, since the backdrop is shared and need not start at
    // zero.
    const int32_t before = Backdrop()->GetOpenCount();
    ShowWithCallback();
    // Shown again with no callback, which drops the one just given; the first close therefore
    // leaves the counter at 0.
    Window()->Show();
    m_Driver->Frame();
    EXPECT_EQ(before + 1, Backdrop()->GetOpenCount());
    m_Driver->Tap(kClose);
    m_Driver->Frame();
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_EQ(0, g_Closed) << "a second show without a callback replaced the first";
    ShowWithCallback();
    m_Driver->Tap(kClose);
    m_Driver->Frame();
    EXPECT_EQ(1, g_Closed);
    EXPECT_EQ(before, Backdrop()->GetOpenCount());
    // Hiding a window that is already hidden must change neither the counter nor the backdrop's
    // count.
    Window()->Hide();
    m_Driver->Frame();
    EXPECT_EQ(1, g_Closed);
    EXPECT_EQ(before, Backdrop()->GetOpenCount());
}
} // namespace nationdirectorywindowtests
