#pragma once

// The screen tests of the labels over the shown nation: a session whose awake player nation is the one
// its selected-nation object shows.

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace shownplayertestsupport
{
class ShownPlayerTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Session = Session();
        m_Player = Nation("Player");
        m_Player->get_gameObject()->SetActive(true); // wakes with its modules
        m_Session->SetPlayerNation(m_Player);
        m_Session->selectedNation =
            Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Shown")))->AddComponent<Game::ShownNationInfo>();
    }

    Game::GameSession* m_Session = nullptr;
    Game::Nation* m_Player = nullptr;
};
} // namespace shownplayertestsupport
