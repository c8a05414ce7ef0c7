// The stock views of a war side: the row of its committed units (cells hidden beyond the side's entries,
// the background stretched to the share in use, the war-only kind only in a war that allows it) and the
// bonus label of one unit type (hidden at 0, a negative count without a plus).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/UI/Nation/ModuleIconCell.h"
#include "Game/UI/War/StockBonusLabel.h"
#include "Game/UI/War/WarSideStockRowView.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace stockviewstests
{
using Game::ForceEntry;
using Game::FrontSide;
using Game::UnitType;
using VantoEngine::GameObject;

class StockViewsTest : public wartests::WarTest
{
protected:
    void SetUp() override
    {
        WarTest::SetUp();
        MakeWarWorld(3);
        front = FightingFront(war);
    }
    void TearDown() override
    {
        for (GameObject* root : m_Roots)
            VantoEngine::Object::DestroyImmediate(root);
        WarTest::TearDown();
    }
    GameObject* Node(const char* name, GameObject* parent = nullptr)
    {
        GameObject* node = GameObject::New(scriptrt::StringNew(name));
        if (parent != nullptr)
            node->get_transform()->SetParent(parent->get_transform());
        else
            m_Roots.push_back(node);
        return node;
    }
    // A side whose forces hold `kinds.size()` entries, one per new unit type of that kind (special when
    // the kind is negative), each with 2 units committed.
    void FillSide(FrontSide* side, const std::vector<int32_t>& kinds)
    {
        Game::SideForces* forces = side->GetForces();
        forces->entries.Clear();
        for (size_t i = 0; i < kinds.size(); ++i)
        {
            auto* type = static_cast<UnitType*>(scriptrt::ObjectNew(UnitType::StaticClass()));
            type->key = scriptrt::StringNew(("unit" + std::to_string(i)).c_str());
            type->kind = kinds[i] < 0 ? 0 : kinds[i];
            type->special = kinds[i] < 0;
            ForceEntry* entry = ForceEntry::New(type, forces);
            entry->count = 2;
            forces->entries.Set(type, entry);
        }
    }
    Game::WarSideStockRowView* Row()
    {
        GameObject* templates = Node("Templates");
        templates->SetActive(false);
        auto* prefab = Node("Cell", templates)->AddComponent<Game::ModuleIconCell>();
        GameObject* holder = Node("Row");
        holder->SetActive(false);
        auto* row = holder->AddComponent<Game::WarSideStockRowView>();
        row->itemPrefab = prefab;
        row->container = Node("Cells", holder)->get_transform();
        row->step = {30.0f, 0.0f, 0.0f};
        row->background = Node("Back", holder)->get_transform();
        row->background->set_localScale({2.0f, 1.0f, 1.0f});
        row->background->set_localPosition({100.0f, 5.0f, 0.0f});
        holder->SetActive(true);
        return row;
    }
    static std::string Shown(Game::WarSideStockRowView* row)
    {
        std::string shown;
        for (int32_t i = 0; i < row->GetViews()->Count(); ++i)
            shown += (*row->GetViews())[i]->get_gameObject()->get_activeSelf() ? 'x' : '-';
        return shown;
    }

    Game::War* war = nullptr;
    Game::WarFront* front = nullptr;
    std::vector<GameObject*> m_Roots;
};

// Five entries, then a side with two: cells 3 to 5 hidden (kept), the background at 2/5 of its wake-up width
// times 1.15 and 2/5 of its wake-up x; the shown cells one step apart from the first step.
TEST_F(StockViewsTest, ARowThatShowedFiveEntriesShowsTwoAndStretchesItsBackgroundToTwoFifths)
{
    Game::WarSideStockRowView* row = Row();
    FillSide(front->GetFirstSide(), {0, 0, 2, 0, 2});
    FillSide(front->GetSecondSide(), {0, 2});
    row->Show(front->GetFirstSide());
    EXPECT_EQ("xxxxx", Shown(row));
    EXPECT_FLOAT_EQ(2.0f * 1.15f, row->background->get_localScale().x);
    row->Show(front->GetSecondSide());
    EXPECT_EQ("xx---", Shown(row));
    EXPECT_FLOAT_EQ(0.4f * 2.0f * 1.15f, row->background->get_localScale().x);
    EXPECT_FLOAT_EQ(1.0f, row->background->get_localScale().y);
    EXPECT_FLOAT_EQ(0.4f * 100.0f, row->background->get_localPosition().x);
    EXPECT_FLOAT_EQ(5.0f, row->background->get_localPosition().y);
    EXPECT_FLOAT_EQ(30.0f, (*row->GetViews())[0]->get_transform()->get_localPosition().x);
    EXPECT_FLOAT_EQ(60.0f, (*row->GetViews())[1]->get_transform()->get_localPosition().x);
    EXPECT_EQ(2, (*row->GetViews())[1]->GetShownCount());
    row->Show(nullptr);
    EXPECT_FALSE(row->get_gameObject()->get_activeSelf()) << "no side hides the row";
}

// The war-only kind does not count in a war whose sides are not both marked; a special type counts only while
// the side may deploy.
TEST_F(StockViewsTest, TheWarOnlyKindAndSpecialTypesCountOnlyWhereTheSideAllowsThem)
{
    Game::WarSideStockRowView* row = Row();
    FrontSide* side = front->GetFirstSide();
    ASSERT_FALSE(war->AreBothSidesMarked());
    FillSide(side, {0, UnitType::kWarOnlyKind, -1, 2});
    row->Show(side);
    EXPECT_EQ(std::string("x-") + (side->GetForces()->CanDeploy() ? 'x' : '-') + "x", Shown(row));
    EXPECT_FLOAT_EQ(60.0f, (*row->GetViews())[3]->get_transform()->get_localPosition().x)
        << "a hidden cell takes no step";
}

// The bonus label: the controller's record of the type gives the count; 0 hides the label, a positive count
// shows its plus, a negative one none; a type the controller has no record of hides it.
TEST_F(StockViewsTest, TheBonusLabelShowsANegativeCountWithoutAPlusAndHidesAtZero)
{
    GameObject* holder = Node("Bonus");
    auto* bonus = holder->AddComponent<Game::StockBonusLabel>();
    GameObject* textObject = Node("Text", holder);
    ASSERT_NE(nullptr, textObject->AddComponent<VantoEngine::UI::Text>());
    bonus->label = textObject->AddComponent<WidgetKit::KitLabel>();
    bonus->textKey = scriptrt::StringNew("{0}"); // no table: the key itself is the format
    FrontSide* side = front->GetFirstSide();
    bonus->side = side;
    bonus->definition = infantry;
    Game::StockRecord* record = side->GetEffectiveController()->GetModuleHost()->FindItem(infantry);
    ASSERT_NE(nullptr, record);
    const int32_t drift = record->GetAvailableBonus() - record->bonus;
    const struct
    {
        int32_t count;
        bool shown;
        const char* text;
    } cases[] = {{3, true, "+3"}, {-2, true, "-2"}, {0, false, "-2"}};
    for (const auto& c : cases)
    {
        record->bonus = c.count - drift;
        bonus->Refresh();
        EXPECT_EQ(c.shown, holder->get_activeSelf()) << c.count;
        EXPECT_EQ(c.text, scriptrt::StringToUTF8(bonus->label->get_text())) << c.count;
    }
    holder->SetActive(true);
    bonus->definition = static_cast<UnitType*>(scriptrt::ObjectNew(UnitType::StaticClass()));
    bonus->Refresh();
    EXPECT_FALSE(holder->get_activeSelf()) << "no record of the type";
}
} // namespace stockviewstests
