#pragma once

// The played sample with the HUD built over it, for the screens of the player's levels: the category
// window's Overview and Economy screens reached as a player does (the Nation tab, its items), the level
// decision through that screen's button, and the player's components and stage set as a test needs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/UI/Hud/CategoryItemButton.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Hud/CategoryWindow.h"
#include "Game/UI/Nation/LevelOptionButton.h"
#include "Game/UI/Nation/NationLevelWindow.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "UILibrary/Graphics/Text.h"

namespace nationleveltestsupport
{
using Game::NationStage;
using Game::NationStateSet;
using screentestsupport::Utf8;

constexpr int32_t kNationTab = 0;
constexpr int32_t kOverviewItem = 0;
constexpr int32_t kEconomyItem = 1;

class NationLevelTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        m_PreviousTextTable = Game::TextTable::GetInstance();
        const std::string started =
            m_Game.Start(livegametestsupport::SampleDescription(), livegametestsupport::SampleFolder(), 7,
                         [this] { Frame(kFrameSeconds); });
        ASSERT_EQ("", started);
        m_Session = m_Game.GetSession();
        m_Session->GetClock()->SetSpeed(1);
        m_Player = m_Session->GetPlayerNation();
        ASSERT_TRUE(Game::Nation::IsAlive(m_Player));
        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Hud.Activate();
        Driver().Frames(2);
    }

    void TearDown() override
    {
        m_Hud.Destroy();
        m_Game.Stop();
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kLanguagePreference));
        Game::TextTable::SetInstance(m_PreviousTextTable);
        HudTest::TearDown();
    }

    Game::NationLevelWindow* Window() const
    {
        return VantoEngine::CheckedCast<Game::NationLevelWindow>(Panels()->GetNationLevelWindow());
    }
    Game::CategoryMenu* Menu() const { return m_Hud.categoryMenu; }

    // A screen of the Nation tab, opened as a player does.
    VantoEngine::GameObject* OpenNationItem(int32_t item)
    {
        if (!Menu()->GetWindow()->IsShown())
            Driver().Tap((*Menu()->GetTabButtons())[kNationTab]->get_gameObject());
        Driver().Tap(Menu()->GetWindow()->GetItemButton(item)->get_gameObject());
        Driver().Frames(2);
        return (*(*Menu()->GetTabButtons())[kNationTab]->contentObjects)[item];
    }
    VantoEngine::GameObject* OpenEconomy() { return OpenNationItem(kEconomyItem); }
    // The level decision, through the Economy screen's button.
    void OpenDecision()
    {
        VantoEngine::GameObject* economy = OpenEconomy();
        VantoEngine::Transform* button = economy->get_transform()->Find(scriptrt::StringNew("DecideLevel"));
        ASSERT_NE(nullptr, button);
        Driver().Tap(button->get_gameObject());
        ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 5, "the level decision shown"));
        Driver().Frame();
    }

    // The player's components at the values, each below a target of 20, its stage of the advance kind
    // and its period waiting.
    void Pend(int32_t advanceKind, std::vector<int32_t> values = {5, 5, 5})
    {
        for (int32_t i = 0; i < 3; ++i)
        {
            Game::DriftComponent* component = m_Player->GetChoiceModule(2 + i);
            component->SetValue(values[static_cast<size_t>(i)]);
            component->SetTarget(20);
        }
        m_Player->GetIndexedRecord()->advanceKind = advanceKind;
        m_Player->SetTierPeriodStarted(true);
    }

    std::vector<std::string> VisibleCaptions() const
    {
        std::vector<std::string> captions;
        for (int32_t i = 0; i < Window()->GetButtons()->Count(); ++i)
        {
            Game::LevelOptionButton* button = (*Window()->GetButtons())[i];
            if (button->get_gameObject()->get_activeInHierarchy())
                captions.push_back(Utf8(button->caption->get_text()));
        }
        return captions;
    }
    void TapAnswer(int32_t kind)
    {
        for (int32_t i = 0; i < Window()->GetButtons()->Count(); ++i)
        {
            Game::LevelOptionButton* button = (*Window()->GetButtons())[i];
            if (button->get_gameObject()->get_activeInHierarchy() && button->GetOption()->kind == kind)
            {
                Driver().Tap(button->get_gameObject());
                Driver().Frame();
                return;
            }
        }
        ADD_FAILURE() << "no answer of kind " << kind << " on offer";
    }

    // What an answer leaves: the components, the wait and the stage.
    std::vector<int32_t> Outcome() const
    {
        std::vector<int32_t> outcome;
        for (int32_t kind : {2, 3, 4})
            outcome.push_back(m_Player->GetChoiceModule(kind)->GetCurrent());
        outcome.push_back(m_Player->HasPendingChoice() ? 1 : 0);
        outcome.push_back(m_Player->GetTierIndex());
        return outcome;
    }

    static std::string Text(const char* key) { return Utf8(Game::TextTable::LookUp(key)); }

    livegametestsupport::LiveGame m_Game;
    Game::Nation* m_Player = nullptr;
    Game::TextTable* m_PreviousTextTable = nullptr;
};

} // namespace nationleveltestsupport
