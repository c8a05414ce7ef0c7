// The item chip, the cost breakdown and the money balance over the built HUD: a chip's click closes its
// window and opens the item tree on its item, only while focus is on; the breakdown shows one line per
// part that is not 0 and never more than the action-point cap in the effect-B mode; the balance is the
// treasury less a charge that never goes below 0.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationScriptModule.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Items/ItemCostBreakdownLabel.h"
#include "Game/UI/Items/ItemFocusButton.h"
#include "Game/UI/Items/ItemTreeWindow.h"
#include "Game/UI/Items/MoneyBalanceLabel.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "UILibrary/Graphics/Text.h"

namespace itemwidgetstests
{
using Game::ItemCostBreakdownLabel;
using Game::ItemFocusButton;
using VantoEngine::GameObject;

// An entry whose three parts and bases a test sets.
class FixedPartsEntry final : public Game::ItemRegistryEntry
{
    SCRIPTRT_MANAGED_CLASS(FixedPartsEntry)
public:
    // The parts are factors on a base, not amounts: a part of 0.25 on base 10 gives 2.5. The
    // overrides ignore the nation and the flag, so what a test sets here is exactly what the label
    // receives.
    float provinces = 0.0f;
    float economy = 0.0f;
    float module = 0.0f;
    int32_t baseB = 0;

    float GetPerProvincePart(Game::Nation*, bool) const override { return provinces; }
    float GetEconomyPart(Game::Nation*, bool) const override { return economy; }
    float GetModulePart(Game::Nation*, bool) const override { return module; }
    // A fixed base of 10 keeps the expected amounts easy to work out. The other base is 0 unless a
    // test sets it, so non-zero amounts also show which base was read.
    int32_t GetEffectBaseA() const override { return 10; }
    int32_t GetEffectBaseB() const override { return baseB; }
};

// Registers the class with the script runtime; the breakdown test creates its entry from this
// class through ObjectNew.
SCRIPTRT_CLASS(FixedPartsEntry, "Game.dll", "GameTests", "FixedPartsEntry", Game::ItemRegistryEntry) {}

using screentestsupport::Utf8;

class ItemWidgetsTest : public hudtestsupport::HudTest
{
protected:
    void TearDown() override
    {
        // One test installs a module world that points at its own definitions. Putting an empty
        // world back keeps that pointer from reaching the next test.
        Game::SetSessionlessModuleWorld({});
        HudTest::TearDown();
    }

    Game::ItemTreeWindow* Tree() const
    {
        // The panels hand the window out under another type, and the tests need the tree's own
        // GetFocusedKey.
        return VantoEngine::CheckedCast<Game::ItemTreeWindow>(Panels()->GetItemMapWindow());
    }

    static Game::NationItemEntry* Entry(const char* key)
    {
        // The key serves as both the node's key and the entry's name, so one string can be checked
        // against the tree's focus and against the chip's text.
        Game::ItemNode* node = Game::ItemNode::New();
        node->key = scriptrt::StringNew(key);
        Game::NationItemEntry* entry = Game::NationItemEntry::NewTemplate(node);
        entry->name = scriptrt::StringNew(key);
        return entry;
    }

    ItemFocusButton* Chip()
    {
        // A bare chip with a name label and no button or icon; the tests call OnClick directly
        // instead of sending a tap.
        GameObject* holder = Keep(Game::Authoring::RectObject("Chip", nullptr));
        auto* chip = holder->AddComponent<ItemFocusButton>();
        chip->nameText = Game::Authoring::Label("Name", holder->get_transform(), {0, 0, 80, 20}, "");
        return chip;
    }

    std::vector<std::string> TooltipLines() const
    {
        // Reads the HUD's own tooltip panel, so StartHud has to come first.
        return screentestsupport::ShownTooltipLines(Panels()->GetTooltipPanel());
    }
};

TEST_F(ItemWidgetsTest, AChipsClickClosesItsWindowAndAsksTheTreeForItsItemOnlyWhileFocusIsOn)
{
    StartHud();
    Game::GameWindowBase* owner = Panels()->GetProvinceChoiceWindow();
    ItemFocusButton* chip = Chip();
    // The disabled pass must run first: it expects no focused key, and the enabled pass leaves one
    // behind in the same tree.
    for (const bool enabled : {false, true})
    {
        owner->Show();
        // Without this wait, the enabled pass could find the window not shown merely because it
        // had never opened.
        ASSERT_TRUE(Driver().RunUntil([&] { return owner->IsShown(); }, 3, "the owner window shown"));
        // Each pass uses a new entry. Setting the entry that is already shown would keep the
        // earlier focus flag, as the next test checks.
        chip->Set(Entry(enabled ? "mill" : "forge"), owner, enabled);
        chip->OnClick();
        Driver().Frame();
        EXPECT_EQ(!enabled, owner->IsShown()) << (enabled ? "enabled" : "disabled");
        EXPECT_EQ(enabled, Tree()->GetFocusedKey() != nullptr) << (enabled ? "enabled" : "disabled");
    }
    // The key must be the one from the enabled pass; "forge" was clicked while focus was off.
    EXPECT_EQ("mill", Utf8(Tree()->GetFocusedKey()));
}

TEST_F(ItemWidgetsTest, SettingTheShownEntryAgainKeepsItsFlagAndOnlyTheWindowChanges)
{
    StartHud();
    ItemFocusButton* chip = Chip();
    Game::NationItemEntry* entry = Entry("mill");
    chip->Set(entry, nullptr, true);
    EXPECT_EQ("mill", Utf8(chip->nameText->get_text()));
    // The same entry comes with the flag reversed and a window added: the flag stays true, and
    // only the window is taken over.
    chip->Set(entry, Panels()->GetItemWindow(), false);
    EXPECT_TRUE(chip->GetFocusEnabled()) << "the same entry keeps the flag";
    EXPECT_EQ(Panels()->GetItemWindow(), chip->GetOwnerWindow()) << "the window is always replaced";
    // A null entry does not clear the chip. The last entry stays, while the owner window still
    // becomes null.
    chip->Set(nullptr, nullptr, false);
    EXPECT_EQ(entry, chip->GetEntry());
    EXPECT_EQ(nullptr, chip->GetOwnerWindow());
}

TEST_F(ItemWidgetsTest, TheBreakdownShowsOneLinePerPartThatIsNotZero)
{
    StartHud();
    m_Session->SetPlayerNation(Nation("Player"));
    GameObject* holder = Keep(Game::Authoring::RectObject("Cost", nullptr));
    auto* label = holder->AddComponent<ItemCostBreakdownLabel>();
    label->provincePartText = scriptrt::StringNew("Provinces");
    label->economyPartText = scriptrt::StringNew("Economy");
    label->modulePartText = scriptrt::StringNew("Industry");
    EXPECT_FALSE(label->FillTooltip()) << "no entry";

    auto* entry = static_cast<FixedPartsEntry*>(scriptrt::ObjectNew(FixedPartsEntry::StaticClass()));
    label->SetEntry(entry);
    // An entry whose parts are all 0 gives the same answer as no entry: there is nothing to show.
    EXPECT_FALSE(label->FillTooltip()) << "every part 0";
    entry->economy = 0.25f;
    ASSERT_TRUE(label->FillTooltip());
    EXPECT_EQ((std::vector<std::string>{"Economy: 3"}), TooltipLines()) << "ceiling of 10 x 0.25";
    entry->provinces = 1.0f;
    entry->module = 0.5f;
    ASSERT_TRUE(label->FillTooltip());
    // The amounts are 10 x 1, 10 x 0.25 rounded up from 2.5, and 10 x 0.5. Lines come in the order
    // provinces, economy, module, although economy was set first. The effect-B base is 0 here, so
    // these figures also show that a new label reads the effect-A base.
    EXPECT_EQ((std::vector<std::string>{"Provinces: 10", "Economy: 3", "Industry: 5"}), TooltipLines());
    // The line format is scene data and may hold any character.
    label->lineFormat = scriptrt::StringNew("{0} \u2013 {1} \u00d7");
    // Back to one part, so the single line shows where the new format puts the caption, {0}, and
    // the amount, {1}.
    entry->provinces = 0.0f;
    entry->module = 0.0f;
    ASSERT_TRUE(label->FillTooltip());
    EXPECT_EQ((std::vector<std::string>{"Economy \u2013 3 \u00d7"}), TooltipLines());
}

TEST_F(ItemWidgetsTest, TheEffectBModeNeverShowsMoreThanTheActionPointCap)
{
    // No HUD is started here; the label finds the cap through the sessionless world set below.
    auto* database =
        Keep(GameObject::New(scriptrt::StringNew("Definitions")))->AddComponent<Game::DefinitionDatabase>();
    // The cap lies between the two effect-B results, 30 and 5, so one case is cut and the other is
    // not.
    database->tuning->maximumPrimaryCost = 12;
    Game::SessionlessModuleWorld world{};
    world.definitions = database;
    Game::SetSessionlessModuleWorld(world);
    GameObject* holder = Keep(Game::Authoring::RectObject("Cost", nullptr));
    auto* label = holder->AddComponent<ItemCostBreakdownLabel>();
    struct Case
    {
        int32_t mode;
        float part;
        const char* shown;
    };
    // On a base of 10, a part of 3 gives 30, shown as 12 in the effect-B mode but in full in the
    // effect-A mode. A part of 1e30 goes past the 32-bit range and stops at its nearest end, and
    // NaN becomes 0.
    for (const Case& c :
         {Case{ItemCostBreakdownLabel::kModeEffectB, 3.0f, "12"}, Case{ItemCostBreakdownLabel::kModeEffectB, 0.5f, "5"},
          Case{ItemCostBreakdownLabel::kModeEffectA, 3.0f, "30"},
          // A nation's scaled part can leave the integer range or be no number at all.
          Case{ItemCostBreakdownLabel::kModeEffectA, 1e30f, "2147483647"},
          Case{ItemCostBreakdownLabel::kModeEffectA, -1e30f, "-2147483648"},
          Case{ItemCostBreakdownLabel::kModeEffectA, std::numeric_limits<float>::quiet_NaN(), "0"}})
    {
        label->mode = c.mode;
        EXPECT_EQ(c.shown, Utf8(label->FormatAmount(10.0f, c.part))) << c.mode << " " << c.part;
    }
}

TEST_F(ItemWidgetsTest, TheMoneyBalanceIsTheTreasuryLessTheChargeNeverRaisedByANegativeCharge)
{
    StartHud();
    GameObject* nationObject = Keep(GameObject::New(scriptrt::StringNew("Player")));
    auto* nation = nationObject->AddComponent<Game::Nation>();
    m_Session->SetPlayerNation(nation);
    Game::NationStateSet* set = nation->GetStateSet();
    // A hard stop, since the lines below use the pointer; the rates module is checked the same
    // way.
    ASSERT_NE(nullptr, set);
    Game::IntValueModule::Of(set->GetTreasury())->SetValue(100);
    // The charge is these 10 units times the sum of the two rates, taken from the treasury of 100.
    set->SetUpkeepUnits(10);
    Game::NationScriptModule* rates = Game::NationScriptModule::Of(nation->GetKind22Module());
    ASSERT_NE(nullptr, rates);
    GameObject* holder = Keep(Game::Authoring::RectObject("Balance", nullptr));
    auto* balance = holder->AddComponent<Game::MoneyBalanceLabel>();
    balance->SetLabel(Game::Authoring::Label("Text", holder->get_transform(), {0, 0, 80, 20}, ""));
    balance->usePlayerNation = true;
    struct Case
    {
        float rateA;
        float rateB;
        const char* shown;
    };
    // The first case charges 10 x 2 = 20 and leaves 80. The second comes to -20, which counts as
    // 0, so the balance stays 100. The third comes to 2.5, cut to 2, leaving 98.
    for (const Case& c : {Case{1.5f, 0.5f, "80"}, Case{-3.0f, 1.0f, "100"}, Case{0.25f, 0.0f, "98"}})
    {
        rates->SetRateA(c.rateA);
        rates->SetRateB(c.rateB);
        // The rates are set before this call because the text is only checked after a refresh; one
        // label serves all the cases.
        balance->Refresh();
        EXPECT_EQ(c.shown, Utf8(balance->GetLabel()->get_text())) << c.rateA << " + " << c.rateB;
    }
}
} // namespace itemwidgetstests
