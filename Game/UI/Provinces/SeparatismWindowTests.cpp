#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Separatism/CultureConversion.h"
#include "Game/Rules/Separatism/ProvinceSeparatism.h"
#include "Game/Rules/Separatism/SeparatismLevel.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "Game/UI/Foundation/SortedListPanel.h"
#include "Game/UI/Objectives/ObjectivesTestSupport.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Provinces/SeparatismButton.h"
#include "Game/UI/Provinces/SeparatismWindow.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace separatismwindowtests
{
using Game::ProvinceSeparatism;
using Game::SeparatismListItem;
using Game::SeparatismWindow;
using screentestsupport::Utf8;

constexpr const char* kSeparatismButton = "HudCanvas/SeparatismButton/Button";
constexpr const char* kWindowClose = "MainCanvas(Clone)/SeparatismWindow/Root/Panel/Close";
constexpr const char* kCalmAll = "MainCanvas(Clone)/SeparatismWindow/Root/Panel/Header/CalmAll";
constexpr const char* kPopupFirst = "MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First";

// The played sample with the HUD over it: the player's separatism records are the test's own (the
// provinces it names, at the levels it sets), each level costing 10 to calm.
class SeparatismWindowTest : public objectivestestsupport::ObjectivesSampleTest
{
protected:
    void SetUp() override
    {
        ObjectivesSampleTest::SetUp();
        StartSample();
        manager = Session()->GetProvinceManager();
        ASSERT_NE(nullptr, manager);
        ASSERT_GE(manager->levels->Count(), 3);
        for (int32_t i = 0; i < manager->levels->Count(); ++i)
            (*manager->levels)[i]->cost->economyCurve = VantoEngine::AnimationCurve::Linear(0.0f, 1.0f, 1e6f, 1.0f);
        ASSERT_GE(Player()->GetProvinces().size(), 5u);
        // The frames update the HUD's separatism button, which shows while records exist.
        auto* button = m_Driver->Find("HudCanvas/SeparatismButton")->GetComponent<Game::SeparatismButton>();
        m_Updated.push_back(static_cast<NovaBehaviour*>(button->GetNativePtr()));
    }

    // Records for the player's first `count` provinces only, all at the first level.
    void Records(size_t count)
    {
        std::vector<Game::Province*> provinces(Player()->GetProvinces().begin(), Player()->GetProvinces().end());
        for (Game::Province* province : provinces)
            manager->RemoveRecord(province);
        for (size_t i = 0; i < count; ++i)
            ASSERT_NE(nullptr, manager->GetOrAddRecord(provinces[i]));
    }
    ProvinceSeparatism* Record(size_t index) const { return manager->GetRecords()[index]; }
    Game::SeparatismLevel* Level(int32_t index) const { return (*manager->levels)[index]; }
    SeparatismWindow* Window() const
    {
        return VantoEngine::CheckedCast<SeparatismWindow>(Panels()->GetSeparatismWindow());
    }
    Game::IntValueModule& Treasury() const { return *Game::IntValueModule::Of(Player()->GetStateSet()->GetTreasury()); }

    void Open()
    {
        m_Driver->Frame();
        m_Driver->Tap(kSeparatismButton);
        Until([this] { return Window()->IsShown(); }, "the separatism window shown");
        m_Driver->Frame();
    }
    // The provinces of the shown rows, top to bottom (the rows' sibling order).
    std::vector<std::string> ShownProvinces() const
    {
        std::vector<std::string> names;
        VantoEngine::Transform* rows = Window()->listContainer->get_transform();
        for (int32_t i = 0; i < rows->get_childCount(); ++i)
            if (auto* item = rows->GetChild(i)->get_gameObject()->GetComponent<SeparatismListItem>();
                item != nullptr && item->get_gameObject()->get_activeSelf())
                names.push_back(Utf8(item->provinceLabel->get_text()));
        return names;
    }
    SeparatismListItem* TopRow() const
    {
        return Window()
            ->listContainer->get_transform()
            ->GetChild(0)
            ->get_gameObject()
            ->GetComponent<SeparatismListItem>();
    }
    static std::string Name(const ProvinceSeparatism* record)
    {
        return Utf8(record->GetProvince()->GetInfo()->displayName);
    }
    // The question's first answer tapped; gives the question's title and text.
    std::pair<std::string, std::string> AnswerPopup()
    {
        Until([&] { return Popup()->IsShown() && Popup()->GetShownMessage() != nullptr; }, "the question");
        std::pair<std::string, std::string> shown{Utf8(Popup()->GetShownMessage()->GetTitle()),
                                                  Utf8(Popup()->GetShownMessage()->GetText())};
        m_Driver->Frames(2);
        m_Driver->Tap(kPopupFirst);
        m_Driver->Frame();
        return shown;
    }
    Game::PopupWindow* Popup() const { return Panels()->GetPopupWindow(); }

    Game::SeparatismManager* manager = nullptr;
};

// Five rows made for five records; with three left, two rows hide without a record and sink to the
// end, the stronger level leads and equal levels go by name.
TEST_F(SeparatismWindowTest, RowsFollowTheRecordsStrongestLevelFirstEqualLevelsByNameHiddenRowsLast)
{
    Records(5);
    Open();
    ASSERT_EQ(5, Window()->GetItems()->Count());
    m_Driver->Tap(kWindowClose);
    m_Driver->Frame();
    Records(3);
    Record(0)->level = Level(1);
    Record(1)->level = Level(2);
    Record(2)->level = Level(1);
    std::vector<std::string> levelOne{Name(Record(0)), Name(Record(2))};
    if (Game::SortedListPanel::CompareNames(Record(2)->GetProvince()->GetInfo()->displayName,
                                            Record(0)->GetProvince()->GetInfo()->displayName) < 0)
        std::swap(levelOne[0], levelOne[1]);
    Open();
    EXPECT_EQ((std::vector<std::string>{Name(Record(1)), levelOne[0], levelOne[1]}), ShownProvinces());
    scriptrt::List<SeparatismListItem*>* items = Window()->GetItems();
    ASSERT_EQ(5, items->Count()) << "rows are kept";
    for (int32_t i = 3; i < 5; ++i)
    {
        EXPECT_EQ(nullptr, (*items)[i]->GetEntry()) << i;
        EXPECT_FALSE((*items)[i]->get_gameObject()->get_activeSelf()) << i;
        EXPECT_EQ(i, (*items)[i]->get_transform()->GetSiblingIndex()) << i;
    }
    EXPECT_EQ(Level(2)->iconColour, Window()->headerColour->get_color());
}

// The idle conversion asks with both costs and, confirmed, runs (both paid); the running one shows
// yellow and asks to cancel with the province's name; confirmed, it is idle again.
TEST_F(SeparatismWindowTest, TheConversionButtonStartsThenOffersCancelShowingYellowWhileItRuns)
{
    Records(1);
    Record(0)->level = Level(1);
    Record(0)->differentCivilisation = false;
    Treasury().SetValue(100000);
    Game::IntValueModule::Of(Player()->GetPrimaryModule())->SetValue(100000);
    const int32_t money = Record(0)->GetConversionMoneyCost();
    Open();
    SeparatismListItem* row = TopRow();
    EXPECT_FALSE(row->foreignMarker->get_activeSelf()) << "a province of the owner's civilisation";
    m_Driver->Tap(row->conversionButton->get_gameObject());
    const auto [title, text] = AnswerPopup();
    EXPECT_EQ(Utf8(manager->GetConversionTitle()), title);
    EXPECT_EQ(std::string::npos, text.find(Utf8(manager->GetForeignNote()))) << text;
    EXPECT_NE(std::string::npos, text.find(std::to_string(money))) << text;
    ASSERT_TRUE(Record(0)->GetConversion()->IsRunning());
    EXPECT_EQ(100000 - money, Treasury().GetValue());
    m_Driver->Frame();
    EXPECT_EQ(SeparatismListItem::kRunningTint, row->conversionButton->get_targetGraphic()->get_color());
    EXPECT_FALSE(row->idleGroup->get_activeSelf());
    m_Driver->Tap(row->conversionButton->get_gameObject());
    const auto [cancelTitle, cancelText] = AnswerPopup();
    EXPECT_EQ(Utf8(manager->GetCancelTitle()), cancelTitle);
    EXPECT_EQ(Name(Record(0)), cancelText);
    EXPECT_TRUE(Record(0)->GetConversion()->IsNotStarted());
    EXPECT_EQ(100000 - money, Treasury().GetValue()) << "nothing refunded";
    EXPECT_EQ(SeparatismListItem::kIdleTint, row->conversionButton->get_targetGraphic()->get_color());
}

// A province of another civilisation shows the marker and its question opens with the foreign note.
TEST_F(SeparatismWindowTest, AProvinceOfAnotherCivilisationShowsTheMarkerAndTheForeignNote)
{
    Records(1);
    Record(0)->differentCivilisation = true;
    Game::IntValueModule::Of(Player()->GetPrimaryModule())->SetValue(100000);
    Open();
    SeparatismListItem* row = TopRow();
    EXPECT_TRUE(row->foreignMarker->get_activeSelf());
    m_Driver->Tap(row->conversionButton->get_gameObject());
    const std::string text = AnswerPopup().second;
    EXPECT_EQ(0u, text.find(Utf8(manager->GetForeignNote()))) << text;
}

// Calm-all is hidden while the highest level is the first; above it, it shows the summed cost, one less
// in the treasury calms nothing, the exact cost calms every province of the highest level.
TEST_F(SeparatismWindowTest, CalmAllHidesAtTheLowestLevelAndTakesExactlyItsCost)
{
    Records(3);
    Open();
    VantoEngine::GameObject* calmAll = Window()->calmAllButton;
    EXPECT_FALSE(calmAll->get_activeSelf()) << "every record at the first level";
    m_Driver->Tap(kWindowClose);
    m_Driver->Frame();
    Record(0)->level = Level(2);
    Record(1)->level = Level(2);
    Record(2)->level = Level(1);
    const int32_t cost = manager->GetCalmHighestCost();
    ASSERT_GT(cost, 0);
    Open();
    ASSERT_TRUE(calmAll->get_activeSelf());
    EXPECT_EQ(std::to_string(cost), Utf8(Window()->calmAllCostLabel->get_text()));
    Treasury().SetValue(cost - 1);
    m_Driver->Tap(kCalmAll);
    m_Driver->Frame();
    EXPECT_EQ(cost - 1, Treasury().GetValue());
    EXPECT_EQ(Level(2), Record(0)->GetLevel());
    Treasury().SetValue(cost);
    m_Driver->Tap(kCalmAll);
    m_Driver->Frame();
    EXPECT_EQ(0, Treasury().GetValue());
    EXPECT_EQ(Level(0), Record(0)->GetLevel());
    EXPECT_EQ(Level(0), Record(1)->GetLevel());
    EXPECT_EQ(Level(1), Record(2)->GetLevel()) << "below the highest level";
    EXPECT_EQ(ShownProvinces().front(), Name(Record(2))) << "now the strongest";
}

// A row's calm button pays the full calm cost from the treasury; short of it, nothing happens.
TEST_F(SeparatismWindowTest, ARowsCalmPaysItsFullCostOrNothing)
{
    Records(1);
    Record(0)->level = Level(2);
    const int32_t cost = Record(0)->GetFullCalmCost();
    Treasury().SetValue(cost - 1);
    Open();
    SeparatismListItem* row = TopRow();
    EXPECT_EQ(std::to_string(cost), Utf8(row->calmCostLabel->get_text()));
    m_Driver->Tap(row->calmButton->get_gameObject());
    m_Driver->Frame();
    EXPECT_EQ(Level(2), Record(0)->GetLevel());
    Treasury().SetValue(cost);
    m_Driver->Tap(row->calmButton->get_gameObject());
    m_Driver->Frame();
    EXPECT_EQ(Level(0), Record(0)->GetLevel());
    EXPECT_EQ(0, Treasury().GetValue());
    EXPECT_FALSE(row->calmButton->get_interactable());
}
} // namespace separatismwindowtests
