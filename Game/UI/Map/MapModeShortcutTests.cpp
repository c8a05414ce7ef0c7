// The map-mode shortcut base: the ordinary modes 1 to 6 allow, 0, negative and 7 refuse, read from the
// session's world's controller; a subclass widens or narrows the range; the action ring follows it.

#include <gtest/gtest.h>

#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Map/MapModeShortcut.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace
{
// Also serves the province pick (mode 8), and never the weight mode (6).
class PickingShortcut final : public Game::MapModeShortcut
{
    SCRIPTRT_MANAGED_CLASS(PickingShortcut)
public:
    bool IsAllowedInMode(int32_t mode) override
    {
        return mode == Game::MapModeController::ProvincePick ||
               (mode != Game::MapModeController::Weight && MapModeShortcut::IsAllowedInMode(mode));
    }
};
} // namespace

SCRIPTRT_CLASS(PickingShortcut, "Game.dll", "GameTests", "PickingShortcut", Game::MapModeShortcut) {}

namespace mapmodeshortcuttests
{
class MapModeShortcutTest : public screentestsupport::ScreenTest
{
};

TEST_F(MapModeShortcutTest, TheOrdinaryModesAllowAndOthersRefuseUnlessASubclassWidensOrNarrowsTheRange)
{
    Session();
    Game::WorldIndex* world =
        Game::WorldIndex::New({worldtestsupport::NewSmallDatabase(), nullptr, nullptr, nullptr, nullptr});
    // Without a world on the session the shortcuts read the last controller made.
    Game::MapModeController* modes = world->GetMapModeController();
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Shortcuts")));
    auto* plain = holder->AddComponent<Game::MapModeShortcut>();
    auto* picking = holder->AddComponent<PickingShortcut>();
    struct Case
    {
        int32_t mode;
        bool plain;
        bool picking;
    };
    for (const Case& test : {Case{0, false, false}, Case{-1, false, false}, Case{1, true, true}, Case{6, true, false},
                             Case{7, false, false}, Case{8, false, true}})
    {
        modes->SetMode(test.mode);
        EXPECT_EQ(test.plain, plain->CanUse()) << "mode " << test.mode;
        EXPECT_EQ(test.plain, Game::MapActionMenu::IsMapModeAllowed()) << "the ring, mode " << test.mode;
        EXPECT_EQ(test.picking, picking->CanUse()) << "subclass, mode " << test.mode;
    }
}
} // namespace mapmodeshortcuttests
