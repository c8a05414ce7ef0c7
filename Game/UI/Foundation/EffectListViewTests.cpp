// The effect list and the small nation labels: rows in order with the record's icon and text, a
// definition without a kind skipped with one line, a missing record logged with its row kept empty,
// clearing; the cycle's ratio as a percentage and the treasury's value and balance.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Modules/NationModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/EffectListRow.h"
#include "Game/UI/Foundation/EffectListView.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Nation/NationFigureLabels.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace effectlistviewtests
{
using Game::EffectListRow;
using Game::EffectListView;
using Game::NationActionDefinition;
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// The one kind the test catalogue holds; kTaxKind + 1 therefore serves as a kind without a module.
constexpr int32_t kTaxKind = 6;

// Supplies the two things the list needs before a row can be made: a session whose catalogue has a
// module, and a view with a template and a row parent.
class EffectListViewTest : public screentestsupport::ScreenTest
{
protected:
    void TearDown() override
    {
        for (VantoEngine::Sprite* sprite : m_Sprites)
        {
            // The texture is read while the sprite is still alive, since it is reached through the
            // sprite. Both are destroyed here because the test made them itself, and before the
            // base class takes down the rest.
            VantoEngine::Texture2D* texture = sprite->get_texture();
            VantoEngine::Object::DestroyImmediate(sprite);
            VantoEngine::Object::DestroyImmediate(texture);
        }
        ScreenTest::TearDown();
    }

    static NationActionDefinition* Action(int32_t kind, const char* key)
    {
        NationActionDefinition* action = NationActionDefinition::New();
        action->kind = kind;
        action->key = scriptrt::StringNew(key);
        return action;
    }

    // The session's templates: the tax kind with the records "Tax" (with an icon) and "Rent".
    void Templates(Game::GameSession* session)
    {
        // The templates hang below an interface root, and the session is given that root rather
        // than the templates themselves.
        GameObject* root = Keep(Game::Authoring::RectObject("Interface", nullptr));
        GameObject* holder = Game::Authoring::RectObject("Templates", root->get_transform());
        auto* templates = holder->AddComponent<Game::NationModuleTemplates>();
        Game::NationModule* module = Game::NationModule::NewDefault();
        module->kind = kTaxKind;
        module->fieldInfos = scriptrt::List<Game::ModuleFieldInfo*>::New();
        // Remembered in m_Sprites so that TearDown destroys it and the tests can compare a row's
        // icon with it.
        m_Sprites.push_back(Game::Authoring::HudBuilder::FlatSprite());
        for (const char* key : {"Tax", "Rent"})
        {
            Game::ModuleFieldInfo* info = Game::ModuleFieldInfo::New(scriptrt::StringNew(key));
            info->displayName = scriptrt::StringNew((std::string(key) + "es").c_str());
            // The shown name differs from the key, "Taxes" for "Tax" and "Rentes" for "Rent", so a
            // row that showed the key instead would fail.
            module->fieldInfos->Add(info);
        }
        (*module->fieldInfos)[0]->picture = m_Sprites.back();
        templates->templates->Add(module);
        session->SetInterfaceRoot(root);
    }

    // The list with its row parent and an inactive row template of an icon and one label.
    EffectListView* View()
    {
        // The holder sits on an active canvas, and the view's Awake has to run as the component is
        // added: the tests use the view's rows straight away.
        GameObject* holder = Keep(Game::Authoring::RectObject("Effects", ScreenCanvas()->get_transform()));
        auto* view = holder->AddComponent<EffectListView>();
        view->rowParent = Game::Authoring::RectObject("Rows", holder->get_transform());
        view->rowTemplate = Game::Authoring::RectObject("Row", holder->get_transform());
        // An inactive template lets the tests see that Add switches each copy on.
        view->rowTemplate->SetActive(false);
        auto* row = view->rowTemplate->AddComponent<EffectListRow>();
        row->iconImage = Game::Authoring::Panel("Icon", view->rowTemplate->get_transform(), {0, 0, 16, 16}, {});
        row->texts = scriptrt::List<VantoEngine::UI::Text*>::New();
        // The label starts with "old", so a row that was not reset shows it.
        row->texts->Add(Game::Authoring::Label("Text", view->rowTemplate->get_transform(), {20, 0, 80, 16}, "old"));
        return view;
    }

    static std::string RowText(const EffectListRow* row) { return Utf8((*row->texts)[0]->get_text()); }

    std::vector<VantoEngine::Sprite*> m_Sprites;
};

TEST_F(EffectListViewTest, RowsFollowTheDefinitionsSkippingOneWithoutKindAndKeepingOneWithoutRecordEmpty)
{
    Templates(Session());
    EffectListView* view = View();
    // Five elements, three rows: index 1 has kind 0 and index 2 is null, so the rows hold the
    // definitions 0, 3 and 4 in that order.
    auto* definitions = scriptrt::NewArray<NationActionDefinition*>(5);
    (*definitions)[0] = Action(kTaxKind, "Tax");
    (*definitions)[1] = Action(0, "Ghost");
    (*definitions)[2] = nullptr;
    (*definitions)[3] = Action(kTaxKind, "Rent");
    (*definitions)[4] = Action(kTaxKind, "Nope");
    // Capturing starts after the setup, so the counts below cover the lines AddAll writes.
    LogCapture log;
    view->AddAll(definitions);

    ASSERT_EQ(3, view->rows->Count());
    EffectListRow* tax = (*view->rows)[0];
    EffectListRow* rent = (*view->rows)[1];
    EffectListRow* missing = (*view->rows)[2];
    EXPECT_EQ((*definitions)[0], tax->definition);
    EXPECT_EQ("Taxes", RowText(tax));
    EXPECT_EQ(m_Sprites.back(), tax->iconImage->get_sprite());
    EXPECT_EQ("Rentes", RowText(rent));
    // Rent's record has no picture, which is no error: the row has its text and an empty icon.
    EXPECT_EQ(nullptr, rent->iconImage->get_sprite());
    // The row keeps its definition although the record "Nope" was not found, so it can still be
    // traced to what it stands for.
    EXPECT_EQ((*definitions)[4], missing->definition);
    EXPECT_EQ("", RowText(missing)) << "the template's text is reset";
    for (EffectListRow* row : {tax, rent, missing})
    {
        EXPECT_EQ(view->rowParent->get_transform(), row->get_transform()->get_parent());
        EXPECT_TRUE(row->get_gameObject()->get_activeSelf());
    }
    EXPECT_EQ(1u, log.CountOf(EffectListView::kNoKindError));
    EXPECT_EQ(1u, log.CountOf("The module of kind 6 has no record Nope for the effect list"));
    // Two lines in all, one for kind 0 and one for "Nope"; the null element adds none.
    EXPECT_EQ(2u, log.Count());
}

TEST_F(EffectListViewTest, ClearingDestroysTheRowsAndOnAnEmptyListDoesNothing)
{
    Templates(Session());
    EffectListView* view = View();
    // Clearing before a row was ever added must work, as must adding a null array just after.
    view->Clear();
    EXPECT_EQ(0, view->rows->Count());
    view->AddAll(nullptr);
    view->Add(Action(kTaxKind, "Tax"));
    view->Add(Action(kTaxKind, "Rent"));
    // The objects are collected before Clear, because the list no longer leads to them afterwards.
    std::vector<GameObject*> made;
    for (int32_t i = 0; i < view->rows->Count(); ++i)
        made.push_back((*view->rows)[i]->get_gameObject());
    view->Clear();
    EXPECT_EQ(0, view->rows->Count());
    // Destroy takes effect with the frame, not at the call, so the frame has to run before the
    // objects are checked. The list itself is already empty before it.
    Frame();
    for (GameObject* row : made)
        EXPECT_FALSE(VantoEngine::IsAlive(row));
    view->Add(Action(kTaxKind, "Tax"));
    ASSERT_EQ(1, view->rows->Count()) << "the list takes rows again";
    EXPECT_EQ("Taxes", RowText((*view->rows)[0]));
}

// A kind the catalogue does not hold fails the call and leaves no stray row under the row parent.
TEST_F(EffectListViewTest, AKindWithoutModuleFailsWithoutLeavingARow)
{
    Templates(Session());
    EffectListView* view = View();
    // One good row first, so that the counts below show both that it survives the failure and that
    // nothing was added to it.
    view->Add(Action(kTaxKind, "Tax"));
    // Kind 7 has no module, and the lookup raises before the template is copied.
    EXPECT_NE(
        std::string::npos,
        gametestsupport::RaisedBy([&] { view->Add(Action(kTaxKind + 1, "Tax")); }).find("NullReferenceException"));
    EXPECT_EQ(1, view->rows->Count());
    // The children are counted as well as the list: a copy made before the failure would be under
    // the row parent without being in the list.
    EXPECT_EQ(1, view->rowParent->get_transform()->get_childCount());
}

TEST_F(EffectListViewTest, TheLabelsShowTheCyclesRatioInPercentAndTheTreasurysValueAndBalance)
{
    Game::GameSession* session = Session();
    GameObject* cycleObject = Keep(GameObject::New(scriptrt::StringNew("Cycle")));
    auto* cycle = cycleObject->AddComponent<Game::WorldCycleManager>();
    // A base of 0.5 against a normal of 1.0 is what the ratio label is expected to show as "50%".
    cycle->cycleNormal = 1.0f;
    cycle->cycleBase = 0.5f;
    Game::GameClock* clock = session->GetClock();
    clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
    for (const char* name : {"Paused", "Normal"})
        clock->speeds->Add(Game::SpeedEntry::New(name, 1.0f));
    // The time group's clock is shared beyond this test, so the one found here is put back as soon
    // as the cycle's value is computed.
    Game::GameClock* previous = Game::TimeGroup::GetClock();
    Game::TimeGroup::SetClock(clock);
    cycle->UpdateCycleValue();
    Game::TimeGroup::SetClock(previous);
    session->SetWorldCycle(cycle);
    GameObject* nationObject = Keep(GameObject::New(scriptrt::StringNew("Player")));
    auto* nation = nationObject->AddComponent<Game::Nation>();
    session->SetPlayerNation(nation);
    auto* treasury = Game::TreasuryModule::Of(nation->GetStateSet()->GetTreasury());
    // Value and balance differ in size and sign, 120 and -15, so a label that read the wrong one
    // would show it.
    treasury->SetValue(120);
    treasury->balance = -15;

    GameObject* holder = Keep(Game::Authoring::RectObject("Labels", ScreenCanvas()->get_transform()));
    // One helper for three unrelated label classes: it works for a component with SetLabel,
    // Refresh and GetLabel. Refresh is called directly, so no frame has to pass before the text is
    // read.
    auto label = []<class Label>(Label* component)
    {
        component->SetLabel(Game::Authoring::Label("Text", component->get_transform(), {0, 0, 80, 20}, ""));
        component->Refresh();
        return Utf8(component->GetLabel()->get_text());
    };
    EXPECT_EQ(
        "50%",
        label(Game::Authoring::RectObject("Ratio", holder->get_transform())->AddComponent<Game::RatioPercentLabel>()));
    auto* cash = Game::Authoring::RectObject("Value", holder->get_transform())->AddComponent<Game::ModuleValueLabel>();
    // The value label has to be told which module to read, so its kind is set before the helper
    // refreshes it; the balance label below is given none.
    cash->moduleKind = Game::TreasuryModule::kKind;
    EXPECT_EQ("120", label(cash));
    EXPECT_EQ(
        "-15",
        label(
            Game::Authoring::RectObject("Balance", holder->get_transform())->AddComponent<Game::ModuleBalanceLabel>()));
    // Takes the cycle made for this test out of the session again.
    session->SetWorldCycle(nullptr);
}
} // namespace effectlistviewtests
