// The nation record window's choice panels over the built HUD: each panel's three figures with the
// step's box hidden while the component would not move, rows only for the entries that weigh and are
// not excluded, rows that never shrink, and a tap on a panel through the driver that confirms its kind
// (clock resumed, the nation's resolution taken) or, without a pending choice, only closes.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/UI/Nation/ModuleEntryPanel.h"
#include "Game/UI/Nation/ModuleEntryRow.h"
#include "Game/UI/Nation/NationRecordWindow.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "UILibrary/Graphics/Text.h"

namespace moduleentrypaneltests
{
using Game::ModuleEntryPanel;
using Game::NationRecordWindow;
using screentestsupport::Utf8;
using VantoEngine::GameObject;

constexpr const char* kPanelPath = "MainCanvas(Clone)/NationRecordWindow/Root/Panel/Choice";

class ModuleEntryPanelTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        m_Nation = MakeNation("Player");
        m_Session->SetPlayerNation(m_Nation);
    }

    Game::Nation* MakeNation(const char* name)
    {
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew(name)));
        Game::Nation* nation = holder->AddComponent<Game::Nation>();
        // Every component one below its target: a choice moves the components it does not keep.
        for (int32_t kind : {2, 3, 4})
        {
            nation->GetChoiceModule(kind)->SetValue(5);
            nation->GetChoiceModule(kind)->SetTarget(6);
        }
        return nation;
    }

    NationRecordWindow* Window() const
    {
        return VantoEngine::CheckedCast<NationRecordWindow>(Panels()->GetNationRecordWindow());
    }
    static ModuleEntryPanel* PanelOf(int32_t kind)
    {
        GameObject* object = Game::Testing::ScreenDriver::Find((kPanelPath + std::to_string(kind)).c_str());
        return object != nullptr ? object->GetComponent<ModuleEntryPanel>() : nullptr;
    }

    void Open()
    {
        Window()->ShowNation(m_Nation);
        ASSERT_TRUE(Driver().RunUntil([this] { return Window()->IsShown(); }, 3, "the nation record window shown"));
        // Drawn once, so that its panels take taps.
        Driver().Frame();
    }

    static uint64_t HashOf(const Game::Nation& nation)
    {
        Game::StateHash hash;
        nation.AddToStateHash(hash);
        return hash.Value();
    }

    Game::Nation* m_Nation = nullptr;
};

TEST_F(ModuleEntryPanelTest, APanelShowsItsComponentsFiguresAndARowForEachEntryThatWeighs)
{
    Game::DriftComponent* module = m_Nation->GetChoiceModule(3);
    scriptrt::List<Game::ModuleStat*>* entries = module->GetEntries();
    ASSERT_GE(entries->Count(), 4);
    for (int32_t i = 0; i < entries->Count(); ++i)
        (*entries)[i]->Store(static_cast<float>(i + 1));
    (*entries)[0]->Store(0.0f);
    (*entries)[2]->displayName = scriptrt::StringNew("Excluded");
    (*entries)[3]->displayName = scriptrt::StringNew("Last shown");
    ModuleEntryPanel* panel = PanelOf(3);
    ASSERT_NE(nullptr, panel);
    panel->excludedKeys->Add((*entries)[2]->nameKey);
    Open();

    EXPECT_EQ(module, panel->module);
    EXPECT_EQ("5", Utf8(panel->firstValue->get_text()));
    EXPECT_EQ(Game::Keys::kChoiceCurrentTitleKey, Utf8(panel->firstTitle->get_text())) << "no text table: the key";
    EXPECT_TRUE(panel->secondBox->get_activeSelf());
    EXPECT_EQ("1", Utf8(panel->secondValue->get_text()));
    EXPECT_EQ(Game::Keys::kChoiceStepTitleKey, Utf8(panel->secondTitle->get_text()));
    EXPECT_EQ("6", Utf8(panel->thirdValue->get_text()));
    ASSERT_EQ(entries->Count(), panel->rows->Count());
    for (int32_t i = 0; i < entries->Count(); ++i)
        EXPECT_EQ(i != 0 && i != 2, (*panel->rows)[i]->get_gameObject()->get_activeSelf()) << "row " << i;
    EXPECT_EQ("Last shown", Utf8((*panel->rows)[3]->nameText->get_text()));
    EXPECT_EQ(Utf8((*entries)[3]->valueText), Utf8((*panel->rows)[3]->valueText->get_text()));

    // Settled: nothing to move, so no step box; the rows made stay, and the one that weighs again shows.
    module->SetTarget(5);
    (*entries)[0]->Store(2.0f);
    panel->Refresh(m_Nation);
    EXPECT_FALSE(panel->secondBox->get_activeSelf());
    EXPECT_EQ("5", Utf8(panel->thirdValue->get_text()));
    ASSERT_EQ(entries->Count(), panel->rows->Count());
    EXPECT_TRUE((*panel->rows)[0]->get_gameObject()->get_activeSelf());
}

TEST_F(ModuleEntryPanelTest, TappingAPanelConfirmsItsKindResumesTheClockAndCloses)
{
    Game::Nation* twin = MakeNation("Player");
    twin->SetIsPlayer(true);
    m_Nation->SetTierPeriodStarted(true);
    twin->SetTierPeriodStarted(true);
    ASSERT_EQ(HashOf(*twin), HashOf(*m_Nation));
    const uint64_t before = HashOf(*m_Nation);
    // The window stops the running clock while it is up.
    Clock()->Resume();
    Open();
    ASSERT_TRUE(Clock()->IsPaused());

    Driver().Tap((std::string(kPanelPath) + "4").c_str());
    Driver().Frame();
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_FALSE(Clock()->IsPaused());
    EXPECT_FALSE(m_Nation->HasPendingChoice());
    twin->ApplyPendingChoice(4);
    EXPECT_NE(before, HashOf(*m_Nation));
    EXPECT_EQ(HashOf(*twin), HashOf(*m_Nation)) << "the tap takes the model's own resolution of kind 4";
}

TEST_F(ModuleEntryPanelTest, TappingAPanelWithoutAPendingChoiceOnlyCloses)
{
    const uint64_t before = HashOf(*m_Nation);
    Clock()->Pause();
    Open();
    Driver().Tap((std::string(kPanelPath) + "2").c_str());
    Driver().Frame();
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_TRUE(Clock()->IsPaused());
    EXPECT_EQ(before, HashOf(*m_Nation));
}
} // namespace moduleentrypaneltests
