// The information card window as the HUD builds it, with cards of the test's own in the HUD's card
// manager: a full card's lines (one with an empty detail made but hidden) and extras, the next card
// replacing every item of the one before, an unknown id showing the window bare under the previous title
// and picture, and the general cards as simple cards by number.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Game/Data/Text/TextTable.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Hud/InfoCardWindow.h"
#include "Game/UI/Hud/InfoEntryManager.h"
#include "Game/UI/Hud/InfoLineItem.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace infocardwindowtests
{
using Game::InfoCard;
using Game::InfoCardWindow;
using Game::InfoExtra;
using Game::InfoLine;
using Game::InfoLineItem;
using screentestsupport::Utf8;
using VantoEngine::GameObject;

class InfoCardWindowTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        m_PreviousTexts = Game::TextTable::GetInstance();
        GameObject* tableObject = Keep(GameObject::New(scriptrt::StringNew("Texts")));
        tableObject->SetActive(false); // not woken: it loads no language
        auto* table = tableObject->AddComponent<Game::TextTable>();
        table->texts = Game::TextDictionary::New();
        for (auto [key, text] : {std::pair{"t.army", "Army"}, std::pair{"t.fleet", "Fleet"},
                                 std::pair{"c.size", "Size"}, std::pair{"d.size", "Large"}, std::pair{"c.cost", "Cost"},
                                 std::pair{"d.none", ""}, std::pair{"c.speed", "Speed"}, std::pair{"d.speed", "Slow"},
                                 std::pair{"x.tip", "Hover it"}, std::pair{"t.general", "General"}})
            table->texts->Add(scriptrt::StringNew(key), scriptrt::StringNew(text));
        Game::TextTable::SetInstance(table);
        m_First = Game::Authoring::IconSprite(Game::Authoring::Icon::Star);
        m_Second = Game::Authoring::IconSprite(Game::Authoring::Icon::War);
        Game::InfoEntryManager* cards = Game::InfoEntryManager::GetCurrent();
        ASSERT_NE(nullptr, cards) << "the HUD holds the card manager";
        // The test's cards only: the HUD's own use some of the same numbers.
        cards->cards->Clear();
        cards->simpleCards->Clear();
        InfoCard* army = InfoCard::New(7, "t.army", m_First);
        army->lines->Add(InfoLine::New("c.size", m_Second, "d.size"));
        army->lines->Add(InfoLine::New("c.cost", m_Second, "d.none"));
        army->lines->Add(InfoLine::New("c.speed", nullptr, "d.speed"));
        army->extras->Add(InfoExtra::New(m_First, "x.tip"));
        cards->cards->Add(army);
        InfoCard* fleet = InfoCard::New(8, "t.fleet", m_Second);
        fleet->lines->Add(InfoLine::New("c.speed", m_First, "d.speed"));
        cards->cards->Add(fleet);
        // The test's own general cards, in place of the HUD's.
        cards->simpleCards->Clear();
        for (int32_t id : {0, 1, 2})
        {
            Game::SimpleInfoCard* general = Game::SimpleInfoCard::New(id, "t.general", m_First);
            for (int32_t i = 0; i <= id; ++i)
                general->lines->Add(InfoLine::New("c.size", nullptr, "d.size"));
            cards->simpleCards->Add(general);
        }
        ASSERT_NE(nullptr, Window()) << "the registry holds the card window";
    }
    void TearDown() override
    {
        Game::TextTable::SetInstance(m_PreviousTexts);
        HudTest::TearDown();
    }

    static InfoCardWindow* Window() { return InfoCardWindow::Find(); }

    struct Item
    {
        std::string caption;
        std::string detail;
        VantoEngine::Sprite* icon = nullptr;
        bool active = false;
        bool operator==(const Item&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& out, const Item& item)
    {
        return out << item.caption << "/" << item.detail << " icon " << item.icon << (item.active ? "" : " hidden");
    }

    // The items under the container, in order, as the player would read them.
    static std::vector<Item> ItemsUnder(GameObject* container)
    {
        std::vector<Item> items;
        VantoEngine::Transform* transform = container->get_transform();
        for (int32_t i = 0; i < transform->get_childCount(); ++i)
        {
            auto* item = transform->GetChild(i)->GetComponent<InfoLineItem>();
            if (item == nullptr)
                continue;
            items.push_back({Utf8(item->captionText->get_text()),
                             item->detailText != nullptr ? Utf8(item->detailText->get_text()) : std::string(),
                             item->iconImage->get_sprite(), item->get_gameObject()->get_activeSelf()});
        }
        return items;
    }
    static std::vector<Item> Lines() { return ItemsUnder(Window()->lineContainer); }
    static std::vector<Item> Extras() { return ItemsUnder(Window()->extraContainer); }
    static std::string Title() { return Utf8(Window()->titleLabel->get_text()); }

    Game::TextTable* m_PreviousTexts = nullptr;
    VantoEngine::Sprite* m_First = nullptr;
    VantoEngine::Sprite* m_Second = nullptr;
};

TEST_F(InfoCardWindowTest, AFullCardShowsItsLinesWithAnEmptyDetailHiddenAndItsExtras)
{
    Window()->ShowCard(7);
    Driver().Frames(2);
    ASSERT_TRUE(Window()->IsShown());
    EXPECT_EQ("Army", Title());
    EXPECT_EQ(m_First, Window()->pictureImage->get_sprite());
    // The hidden line is made all the same, and keeps the template's texts: it is never filled.
    const std::vector<Item> lines = Lines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ((Item{"Size", "Large", m_Second, true}), lines[0]);
    EXPECT_FALSE(lines[1].active) << "an empty detail";
    EXPECT_EQ((Item{"Speed", "Slow", nullptr, true}), lines[2]);
    EXPECT_EQ((std::vector<Item>{{"Hover it", "", m_First, true}}), Extras());
    EXPECT_EQ(3, Window()->lineItems->Count());
    EXPECT_EQ(1, Window()->extraItems->Count());
}

TEST_F(InfoCardWindowTest, TheNextCardLeavesNoItemOfTheOneBefore)
{
    Window()->ShowCard(7);
    Window()->ShowCard(8);
    EXPECT_EQ("Fleet", Title());
    EXPECT_EQ((std::vector<Item>{{"Speed", "Slow", m_First, true}}), Lines());
    EXPECT_TRUE(Extras().empty()) << "the first card's extras went with it";
    Window()->ShowSecondGeneralCard(-40);
    EXPECT_EQ("General", Title()) << "any number shows simple card 1";
    EXPECT_EQ(2u, Lines().size());
    EXPECT_TRUE(Extras().empty());
    Window()->ShowFirstGeneralCard(5);
    EXPECT_EQ(1u, Lines().size());
    Window()->ShowThirdGeneralCard(0);
    EXPECT_EQ(3u, Lines().size());
}

TEST_F(InfoCardWindowTest, AnUnknownIdShowsTheWindowBareUnderThePreviousTitleAndPicture)
{
    Window()->ShowCard(7);
    Window()->Hide();
    Driver().Frames(30);
    ASSERT_FALSE(Window()->IsShown());
    for (auto show : {+[](InfoCardWindow* window) { window->ShowCard(99); },
                      +[](InfoCardWindow* window) { window->ShowSimpleCard(7); }})
    {
        show(Window());
        EXPECT_TRUE(Window()->IsShown()) << "shown without a card too";
        EXPECT_EQ("Army", Title());
        EXPECT_EQ(m_First, Window()->pictureImage->get_sprite());
        EXPECT_TRUE(Lines().empty());
        EXPECT_TRUE(Extras().empty());
    }
}
} // namespace infocardwindowtests

namespace infocardwindowtests
{
// Two taps on the close button, then a card again: the window closes once and opens again with only the
// new card's items.
TEST_F(InfoCardWindowTest, ADoubleTapOnCloseHidesTheWindowAndTheNextCardStillOpens)
{
    Window()->ShowCard(7);
    Driver().Frames(30);
    GameObject* close = Window()->get_transform()->Find(scriptrt::StringNew("Root/Panel/Close"))->get_gameObject();
    ASSERT_NE(nullptr, close);
    Driver().Tap(close);
    Driver().Tap(close);
    Driver().Frames(30);
    EXPECT_FALSE(Window()->IsShown());
    Window()->ShowCard(8);
    Driver().Frames(30);
    EXPECT_TRUE(Window()->IsShown());
    EXPECT_EQ((std::vector<Item>{{"Speed", "Slow", m_First, true}}), Lines());

    // A card asked for while the window is still closing opens it again.
    Driver().Tap(close);
    Window()->ShowCard(7);
    Driver().Frames(30);
    EXPECT_TRUE(Window()->IsShown());
    EXPECT_EQ("Army", Title());
}

// An item destroyed by something else before the next card: the next card still clears the list and shows.
TEST_F(InfoCardWindowTest, AnItemDestroyedElsewhereIsSkippedWhenTheNextCardClears)
{
    Window()->ShowCard(7);
    VantoEngine::Object::DestroyImmediate((*Window()->lineItems)[0]->get_gameObject());
    Window()->ShowCard(8);
    EXPECT_EQ(1, Window()->lineItems->Count());
    EXPECT_EQ((std::vector<Item>{{"Speed", "Slow", m_First, true}}), Lines());
    EXPECT_TRUE(Extras().empty());
}

// A card button pressed after the card window has gone does nothing.
TEST_F(InfoCardWindowTest, AButtonPressedAfterTheWindowIsDestroyedDoesNothing)
{
    auto* button = Keep(GameObject::New(scriptrt::StringNew("Opener")))->AddComponent<Game::InfoCardButton>();
    button->cardId = 7;
    VantoEngine::Object::DestroyImmediate(Window()->get_gameObject());
    EXPECT_EQ(nullptr, Window());
    button->OnClick();
}
} // namespace infocardwindowtests
