/*
 * Builds a HUD over a player nation that owns two modules and drives the module overview through a
 * real button tap, a time tick and a close tap. The fixture registers the modules before the HUD
 * exists and keeps them, so that the test can change a stat behind the window's back. What the
 * window shows is read from its pooled list items, not from the modules, so a line counts only
 * once it has reached a label.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Modules/NationModule.h"
#include "Game/UI/Nation/ModuleEntryItem.h"
#include "Game/UI/Nation/ModuleEntryList.h"
#include "Game/UI/Nation/ModuleOverviewWindow.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace
{
constexpr const char* kModuleButton = "HudCanvas/ModuleWindowButton";
constexpr const char* kOverviewClose = "MainCanvas(Clone)/ModuleOverviewWindow/Root/Panel/Close";

// The HUD over a player nation with two modules of stat lines.
class ModuleOverviewWindowTest : public hudtestsupport::HudTest
{
protected:
    void BeforeHudBuilt() override
    {
        // The nation has to exist before AddModule runs, which makes it the owner and registers
        // the module with it. The order of the two calls fixes the indices in m_Modules: 0 is kind
        // 2, 1 is kind 24.
        m_Own = Nation("Own");
        m_Session->SetPlayerNation(m_Own);
        AddModule(2, {"points"});
        AddModule(24, {"units", "stat.growth.tier"});
    }

    void AddModule(int32_t kind, const std::vector<const char*>& lines)
    {
        auto* module = static_cast<Game::NationModule*>(scriptrt::ObjectNew(Game::NationModule::StaticClass()));
        module->kind = kind;
        module->owner = m_Own;
        module->stats = scriptrt::List<Game::ModuleStat*>::New();
        for (const char* line : lines)
        {
            // The count is read before the stat is added, so it is the stat's own index: 0 for the
            // first line, 1 for the second.
            Game::ModuleStat* stat = Game::ModuleStat::New(module->stats->Count(), module);
            stat->nameKey = scriptrt::StringNew(line);
            stat->valueText = scriptrt::StringNew("7");
            module->stats->Add(stat);
        }
        m_Own->RegisterModule(module);
        m_Modules.push_back(module);
    }

    Game::ModuleOverviewWindow* Overview() const
    {
        // Null when the panel is missing or of another type. ShownLines follows the result
        // unchecked, so a test asserts it first.
        return dynamic_cast<Game::ModuleOverviewWindow*>(Panels()->GetModuleOverviewWindow());
    }

    // The texts of the overview's shown lines, in list order.
    std::vector<std::string> ShownLines() const
    {
        std::vector<std::string> texts;
        scriptrt::List<Game::ModuleEntryItem*>* pool = Overview()->entries->itemPool;
        // The pool may hold switched-off items; only active ones are lines on screen.
        for (int32_t i = 0; i < pool->Count(); ++i)
            if (Game::ModuleEntryItem* item = (*pool)[i]; item->get_gameObject()->get_activeSelf())
                texts.push_back(scriptrt::StringToUTF8(item->label->get_text()));
        return texts;
    }

    Game::Nation* m_Own = nullptr;
    std::vector<Game::NationModule*> m_Modules;
};

TEST_F(ModuleOverviewWindowTest, TheHudsModuleButtonOpensTheOverviewOfThePlayersModuleLinesWhichFollowTheGamesTime)
{
    // A line without a display name shows its key's text; a key the table lacks stands as it is.
    VantoEngine::GameObject* tableObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Texts")));
    tableObject->SetActive(false); // not woken: it loads no language
    auto* table = tableObject->AddComponent<Game::TextTable>();
    table->texts = Game::TextDictionary::New();
    table->texts->Add(scriptrt::StringNew("stat.growth.tier"), scriptrt::StringNew("Tier"));
    struct CurrentTable
    {
        // The member initialiser reads the old table before the constructor's body replaces it,
        // and the destructor puts it back even when a failed ASSERT leaves the test early.
        Game::TextTable* previous = Game::TextTable::GetInstance();
        explicit CurrentTable(Game::TextTable* table) { Game::TextTable::SetInstance(table); }
        ~CurrentTable() { Game::TextTable::SetInstance(previous); }
    } current(table);
    StartHud();
    ASSERT_NE(nullptr, Overview());
    ASSERT_FALSE(Overview()->IsShown());
    m_Driver->Tap(kModuleButton);
    ASSERT_TRUE(Overview()->IsShown());
    // Only the third key has an entry, so it reads "Tier 7", while "points" and "units" stand as
    // they are.
    EXPECT_EQ((std::vector<std::string>{"points 7", "units 7", "Tier 7"}), ShownLines());
    // The windows' time group's tick shows the lines as they stand.
    (*m_Modules[1]->stats)[0]->valueText = scriptrt::StringNew("9");
    // Membership is asserted first, as the tick could not reach the overview otherwise.
    ASSERT_TRUE(WindowGroup(m_Session)->Contains(Overview()));
    WindowGroup(m_Session)->Tick();
    EXPECT_EQ((std::vector<std::string>{"points 7", "units 9", "Tier 7"}), ShownLines());
    m_Driver->Frames(2);
    m_Driver->Tap(kOverviewClose);
    EXPECT_FALSE(Overview()->IsShown());
}
} // namespace
