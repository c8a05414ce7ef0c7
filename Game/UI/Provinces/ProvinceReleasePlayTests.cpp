// The province release window in the played sample: the player picks two of its provinces on the map (the
// map camera's clicks) and taps the window's Confirm; two nations come out, in the order picked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/ScreenRegistry.h"
#include "Game/UI/Foundation/TweenedWindow.h"
#include "Game/UI/Objectives/ObjectivesTestSupport.h"
#include "Game/UI/Provinces/ProvinceReleaseWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace provincereleaseplaytests
{
// The object's path from its root, as the screen driver finds objects.
std::string PathOf(VantoEngine::Transform* place)
{
    std::string path = scriptrt::StringToUTF8(place->get_gameObject()->get_name());
    for (VantoEngine::Transform* up = place->get_parent(); up != nullptr; up = up->get_parent())
        path = scriptrt::StringToUTF8(up->get_gameObject()->get_name()) + "/" + path;
    return path;
}

class ProvinceReleasePlayTest : public objectivestestsupport::ObjectivesSampleTest
{
};

TEST_F(ProvinceReleasePlayTest, TwoProvincesPickedOnTheMapAndConfirmedBecomeTwoNationsInThePickedOrder)
{
    StartSample();
    Game::ProvinceReleaseWindow* window = Game::ScreenRegistry::GetInstance()->GetProvinceReleaseWindow();
    ASSERT_NE(nullptr, window);
    // The test's frames update only the behaviours listed.
    m_Updated.push_back(static_cast<NovaBehaviour*>(window->GetNativePtr()));
    // The headless sample runs without the map's camera; the picks arrive through the one the session keeps.
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("MapCamera")));
    holder->SetActive(false);
    Game::MapCameraController* camera = holder->AddComponent<Game::MapCameraController>();
    Session()->SetMapCamera(camera);
    Game::Nation* player = Player();
    std::vector<Game::Province*> own;
    for (Game::Province* province : player->GetProvinces())
        if (province->GetView() != nullptr && province->GetView() != player->GetCapitalView())
            own.push_back(province);
    ASSERT_GE(own.size(), 2u) << "the sample's player holds two provinces beside its capital";

    window->Show();
    Until([window] { return window->GetState() == Game::TweenedWindow::kOpen; }, "the release window open");
    // Picked second first: the nations follow the picks, not the provinces' order.
    camera->ProvinceClicked.Raise(own[1]->GetView());
    camera->ProvinceClicked.Raise(own[0]->GetView());
    m_Driver->Frame();
    Game::WorldRegistry* registry = Session()->GetWorldRegistry();
    const int32_t next = registry->GetNextNationIndex();
    const size_t nations = registry->GetNations().size();
    ASSERT_NE(nullptr, window->confirmObject);
    ASSERT_TRUE(window->confirmObject->get_activeInHierarchy()) << "two picks: something to confirm";
    m_Driver->Tap(PathOf(window->confirmObject->get_transform()).c_str());
    Until([window] { return window->GetState() == Game::TweenedWindow::kHidden; }, "the release window closed");

    ASSERT_EQ(nations + 2, registry->GetNations().size());
    for (int32_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        Game::Nation* made = registry->GetNationByIndex(next + i);
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(made, own[i == 0 ? 1 : 0]->GetOwner());
    }
}
} // namespace provincereleaseplaytests
