// The nation widgets: the trait lines without blanks, the stock button's lock before its visibility,
// the spend dialog opened only over a stock, the focus button's lookup by key, and over the built
// map the badge and the focus button gliding to the capital and selecting it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Modules/DebtModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/UI/Hud/AmountDialog.h"
#include "Game/UI/Hud/NationBadge.h"
#include "Game/UI/Hud/NationTraitList.h"
#include "Game/UI/Hud/StockSpendButton.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace nationwidgetstests
{
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// Gives each test a nation whose definition is keyed "north" and makes it the session's player
// nation, so widgets that find their nation through the session and widgets handed one directly
// work on the same object.
class NationWidgetsTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Player")));
        m_Nation = holder->AddComponent<Game::Nation>();
        m_Nation->SetDefinition(worldtestsupport::NewRecord<Game::NationDefinition>("north"));
        m_Session->SetPlayerNation(m_Nation);
    }

    // Builds the widget on an object of its own and hands it an empty label, so text found there
    // after a refresh was written by the widget. Widget must offer SetLabel.
    template <class Widget> Widget* Make(const char* name)
    {
        GameObject* holder = Keep(Game::Authoring::RectObject(name, nullptr));
        auto* widget = holder->AddComponent<Widget>();
        widget->SetLabel(Game::Authoring::Label("Text", holder->get_transform(), {0, 0, 80, 20}, ""));
        return widget;
    }

    // Writes the two amounts the spend widgets weigh: points go to the nation's debt module, cash
    // to the treasury in its state set. They are set apart, so a test can have one without the
    // other.
    void Stocks(int32_t points, int32_t cash) const
    {
        Game::DebtModule::OfNation(*m_Nation).SetValue(points);
        Game::IntValueModule::Of(m_Nation->GetStateSet()->GetTreasury())->SetValue(cash);
    }

    Game::Nation* m_Nation = nullptr;
};

TEST_F(NationWidgetsTest, TheTraitListSkipsMissingAndUnnamedTraitsWithoutABlankLine)
{
    // An empty name gives a trait that exists but has nothing to show, which is a different case
    // from a null entry.
    auto trait = [](const char* name)
    {
        auto* record = worldtestsupport::NewRecord<Game::NamedDefinition>(name);
        record->displayName = scriptrt::StringNew(name);
        return record;
    };
    // The unnamed and the null trait stand between the two named ones, so a newline written per
    // entry would show up as blank lines in the middle of the text.
    m_Nation->GetDefinition()->traits = {trait("Brave"), trait(""), nullptr, trait("Thrifty")};
    auto* list = Make<Game::NationTraitList>("Traits");
    list->Refresh();
    EXPECT_EQ("Brave\nThrifty", Utf8(list->GetLabel()->get_text()));
    // The label still holds the two names from before, so an empty text shows that a refresh
    // replaces the old lines even when there is nothing new to write.
    m_Nation->GetDefinition()->traits = {trait("")};
    list->Refresh();
    EXPECT_EQ("", Utf8(list->GetLabel()->get_text())) << "emptied on each refresh";
}

TEST_F(NationWidgetsTest, TheStockButtonsLockComesBeforeItsVisibilityAndCashMakesItUsable)
{
    auto* widget = Make<Game::StockSpendButton>("Stock");
    widget->countText = widget->GetLabel();
    GameObject* buttonObject = Game::Authoring::RectObject("Spend", widget->get_transform());
    widget->spendButton = Game::Authoring::PushButton("Spend", buttonObject->get_transform(), {0, 0, 40, 20}, {});
    GameObject* button = widget->spendButton->get_gameObject();
    // The lock has to be on the button before Start, because the widget's spendLock is expected to
    // be filled in by then.
    auto* lock = button->AddComponent<Game::SpendLock>();
    widget->Start();
    ASSERT_EQ(lock, widget->spendLock);
    struct Case
    {
        bool allowed;
        // The button's state before the refresh, which tells a visibility left alone from one that
        // was set.
        bool activeBefore;
        int32_t points;
        int32_t cash;
        bool active;
        bool interactable;
    };
    // While the lock forbids spending, the button keeps the visibility it had: shown with 0 points
    // in the first case, hidden with 5 in the second, and not usable in either. Once allowed,
    // points decide the visibility and cash the use: 5 points with 0 cash show a button that
    // cannot be pressed, 5 with 9 one that can.
    for (const Case& c : {Case{false, true, 0, 9, true, false}, Case{false, false, 5, 9, false, false},
                          Case{true, true, 0, 9, false, true}, Case{true, false, 5, 0, true, false},
                          Case{true, true, 5, 9, true, true}})
    {
        lock->allowsSpending = c.allowed;
        button->SetActive(c.activeBefore);
        // Set to usable before the refresh, so a false found afterwards must come from the refresh
        // and not from the case before.
        widget->spendButton->set_interactable(true);
        Stocks(c.points, c.cash);
        widget->Refresh();
        EXPECT_EQ(std::to_string(c.points), Utf8(widget->countText->get_text()));
        EXPECT_EQ(c.active, button->get_activeSelf()) << c.allowed << " " << c.points << " " << c.cash;
        EXPECT_EQ(c.interactable, widget->spendButton->get_interactable()) << c.allowed << " " << c.points;
    }
}

TEST_F(NationWidgetsTest, TheSpendDialogOpensForThePlayerOnlyOverAStockAndTheLabelShowsIt)
{
    auto* dialog = VantoEngine::CheckedCast<Game::AmountDialog>(Panels()->GetAmountDialog());
    // Cash alone opens nothing: 50 in the treasury with 0 points leaves the dialog closed.
    Stocks(0, 50);
    Game::StockSpendButton::OpenSpendDialog();
    EXPECT_FALSE(dialog->IsShown());
    Stocks(30, 50);
    Game::StockSpendButton::OpenSpendDialog();
    EXPECT_TRUE(dialog->IsShown());
    // OpenSpendDialog is static and takes no nation, so the dialog's nation can only be the
    // session's player. The limit is the stock of 30, not the 50 in cash.
    EXPECT_EQ(m_Nation, dialog->dialogNation);
    EXPECT_EQ(30, dialog->maxAmount);
    auto* label = Make<Game::StockValueLabel>("Value");
    label->Refresh();
    EXPECT_EQ("30", Utf8(label->GetLabel()->get_text()));
}

// The scaled amount is the debt's monthly charge, shown as what it costs: negated, and 0 without debt.
TEST_F(NationWidgetsTest, TheScaledAmountLabelShowsTheDebtsMonthlyChargeNegated)
{
    auto* label = Make<Game::StockScaledAmountLabel>("Charge");
    Game::DebtModule& debt = Game::DebtModule::OfNation(*m_Nation);
    Stocks(0, 50);
    label->Refresh();
    EXPECT_EQ("0", Utf8(label->GetLabel()->get_text()));
    // The expected text is built from the module's own charge, so the test checks the sign and the
    // source of the number without fixing the formula. A charge above 0 is asserted first, since a
    // zero would expect "0" and not "-0".
    for (const float rate : {1.0f, 0.5f, 3.0f})
    {
        debt.chargeRate = rate;
        Stocks(400, 50);
        const int32_t charge = debt.GetMonthlyCharge();
        ASSERT_GT(charge, 0) << rate;
        label->Refresh();
        EXPECT_EQ("-" + std::to_string(charge), Utf8(label->GetLabel()->get_text())) << rate;
    }
}

TEST_F(NationWidgetsTest, TheFocusButtonKeepsItsNationForItsOwnKeyAndWarnsOfAnUnknownOne)
{
    GameObject* holder = Keep(Game::Authoring::RectObject("Focus", nullptr));
    auto* focus = holder->AddComponent<Game::NationFocusButton>();
    // The nation is set directly, so asking for its own key "north" can be answered without a
    // lookup.
    focus->nation = m_Nation;
    LogCapture log;
    focus->SetNationByName(scriptrt::StringNew("north"));
    EXPECT_EQ(m_Nation, focus->nation);
    EXPECT_EQ(0u, log.Count()) << "no lookup, so no warning either";
    // An unknown key leaves the old nation in place instead of clearing it, and the single warning
    // names both the key and the button's object.
    focus->SetNationByName(scriptrt::StringNew("atlantis"));
    EXPECT_EQ(m_Nation, focus->nation);
    EXPECT_EQ(1u, log.CountOf("No nation is named atlantis (focus button Focus)"));
}

// Adds nothing to the map fixture; it gives the test that needs a built map a suite of its own.
class NationFocusMapTest : public mapviewtestsupport::MapViewTest
{
};

TEST_F(NationFocusMapTest, TheBadgeAndTheFocusButtonGlideToTheCapitalAndSelectIt)
{
    BuildMap(true);
    // The badge is never handed a nation, so the map's owner has to be the session's player for it
    // to find a capital.
    m_Session->SetPlayerNation(m_Owner);
    Game::ProvinceView* capital = View(1, 2);
    GameObject* holder = Keep(Game::Authoring::RectObject("Badge", nullptr));
    auto* badge = holder->AddComponent<Game::NationBadge>();
    badge->FocusCapital();
    EXPECT_FALSE(Camera()->IsGliding()) << "no capital: nothing";
    m_Owner->SetCapitalView(capital);
    badge->FocusCapital();
    EXPECT_TRUE(Camera()->IsGliding());
    // The glide is compared on the ground plane, x and z; the height is left out.
    EXPECT_EQ(capital->GetAnchorPosition().x, Camera()->GetDestination().x);
    EXPECT_EQ(capital->GetAnchorPosition().z, Camera()->GetDestination().z);
    EXPECT_EQ(capital, Camera()->GetSelectedView());
    ASSERT_TRUE(m_Driver->RunUntil(
        [this, capital]
        {
            return std::abs(Camera()->GetTarget().x - capital->GetAnchorPosition().x) < 0.01f &&
                   std::abs(Camera()->GetTarget().z - capital->GetAnchorPosition().z) < 0.01f;
        },
        600, "the camera at the capital"));

    // Another province is selected first, so the last check cannot pass on the selection the badge
    // left behind.
    Camera()->SelectProvinceView(View(0, 0));
    GameObject* buttonObject = Keep(Game::Authoring::RectObject("Focus", nullptr));
    Game::Authoring::PushButton("Button", buttonObject->get_transform(), {0, 0, 10, 10}, {});
    auto* focus = buttonObject->AddComponent<Game::NationFocusButton>();
    focus->nation = m_Owner;
    focus->OnClick();
    EXPECT_EQ(capital, Camera()->GetSelectedView());
}
} // namespace nationwidgetstests
