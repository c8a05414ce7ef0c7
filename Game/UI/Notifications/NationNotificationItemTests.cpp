// The nation notification item over the built map and HUD: the type's icon from the notification
// manager's icon set, the nation's flag and number, the tooltip naming it, and the click that glides
// the map camera to the nation's capital and opens the configured screen only for the player's nation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Notifications/NationNotification.h"
#include "Game/Rules/Notifications/NotificationIconSet.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Game/UI/Notifications/NationNotificationItem.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace nationnotificationitemtests
{
using Game::NationNotificationItem;

// The one type the fixture's icon set has a sprite for; the next number up serves as a type
// without an icon.
constexpr int32_t kIconTypeId = 5;
// A link of the built category menu.
constexpr const char* kScreenLink = "diplomacy.pacts";

// Sets up two nations for one item: m_Owner is the player's, with its capital at view (1, 1), and
// m_Foreign has its capital at view (3, 6). The distance between the two views lets a click test
// tell which capital was selected.
class NationNotificationItemTest : public mapviewtestsupport::MapViewTest
{
protected:
    void SetUp() override
    {
        MapViewTest::SetUp();
        // Comes before the nations are given their capitals, which are views of this map.
        BuildMap(true, false, true);
        m_Session->SetPlayerNation(m_Owner);
        m_Owner->SetCapitalView(View(1, 1));
        m_Foreign = Nation("Foreign");
        m_Foreign->SetCapitalView(View(3, 6));
        VantoEngine::GameObject* managerHolder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Notes")));
        // Switched off before the component is added, as is the item's holder below; the tests
        // call the item's methods directly.
        managerHolder->SetActive(false);
        m_Manager = managerHolder->AddComponent<Game::NotificationManager>();
        m_Manager->iconSet = Game::NotificationIconSet::New();
        m_Icon = Sprite();
        m_Manager->iconSet->Add(kIconTypeId, m_Icon);

        VantoEngine::GameObject* holder = Keep(Game::Authoring::RectObject("Item", nullptr));
        holder->SetActive(false);
        m_Item = holder->AddComponent<NationNotificationItem>();
        // Ties the item to this fixture's manager, whose icon set holds just the one entry added
        // above.
        m_Item->notificationManager = m_Manager;
        m_Item->iconImage = Image("Icon", holder);
        m_Item->flagImage = Image("Flag", holder);
        m_Item->valueLabel = Game::Authoring::Label("Value", holder->get_transform(), {0, 0, 40, 20}, "");
        // Set for every test, so in the foreign nation's click test the link is configured and
        // only the ownership check keeps the screen shut.
        m_Item->screenLinkKey = scriptrt::StringNew(kScreenLink);
    }

    // Destroys what Sprite() made before the base fixture is taken down, passing over objects that
    // are already gone.
    void TearDown() override
    {
        for (VantoEngine::Object* made : m_Made)
            if (VantoEngine::IsAlive(made))
                VantoEngine::Object::DestroyImmediate(made);
        MapViewTest::TearDown();
    }

    // Makes a sprite that covers a whole 2 by 2 texture, with its pivot in the middle. Both
    // objects go into m_Made, the sprite first, so TearDown destroys it before the texture it
    // uses.
    VantoEngine::Sprite* Sprite()
    {
        VantoEngine::Texture2D* texture = VantoEngine::Texture2D::New(2, 2);
        VantoEngine::Sprite* sprite = VantoEngine::Sprite::Create(texture, {0.0f, 0.0f, 2.0f, 2.0f}, {0.5f, 0.5f});
        m_Made.push_back(sprite);
        m_Made.push_back(texture);
        return sprite;
    }

    static VantoEngine::UI::Image* Image(const char* name, VantoEngine::GameObject* parent)
    {
        return Game::Authoring::Panel(name, parent->get_transform(), {0, 0, 20, 20}, {1, 1, 1, 1});
    }

    // Builds a notice in steps: create the object, initialise it with its type, then attach the
    // nation. It has to be complete before an item gets it, because SetNotification reads both
    // type and nation at once.
    static Game::NationNotification* About(Game::Nation* nation, int32_t typeId)
    {
        auto* made =
            static_cast<Game::NationNotification*>(scriptrt::ObjectNew(Game::NationNotification::StaticClass()));
        made->Init(Game::kNotificationAlert, 1, typeId);
        made->SetNation(nation);
        return made;
    }

    Game::Nation* m_Foreign = nullptr;
    Game::NotificationManager* m_Manager = nullptr;
    VantoEngine::Sprite* m_Icon = nullptr;
    NationNotificationItem* m_Item = nullptr;
    // Sprites and textures the test must destroy itself, in the order they are to go.
    std::vector<VantoEngine::Object*> m_Made;
};

TEST_F(NationNotificationItemTest, TheIconComesFromTheIconSetAndATypeWithoutOneShowsNoSprite)
{
    m_Item->SetNotification(About(m_Foreign, kIconTypeId));
    EXPECT_EQ(m_Icon, m_Item->iconImage->get_sprite());
    // The same item is used again on purpose: the sprite from the first notice must be taken off,
    // not merely never set.
    m_Item->SetNotification(About(m_Foreign, kIconTypeId + 1));
    EXPECT_EQ(nullptr, m_Item->iconImage->get_sprite());
}

// Checks the two outputs at the step that first writes them: the flag straight after
// SetNotification, the number only after Refresh.
TEST_F(NationNotificationItemTest, TheFlagAndTheNumberFollowTheNation)
{
    auto* definition = worldtestsupport::NewRecord<Game::NationDefinition>("foreign");
    definition->flagSprite = Sprite();
    m_Foreign->SetDefinition(definition);
    m_Item->SetNotification(About(m_Foreign, kIconTypeId));
    EXPECT_EQ(definition->flagSprite, m_Item->flagImage->get_overrideSprite());
    m_Item->Refresh();
    const Game::NationStateSet* states = m_Foreign->GetStateSet();
    Game::IntValueModule* value = states != nullptr ? Game::IntValueModule::Of(states->GetTreasury()) : nullptr;
    // The expected number is read along the same path the item takes, with 0 for a missing value,
    // so the test doesn't depend on a set treasury.
    EXPECT_EQ(std::to_string(value != nullptr ? value->GetValue() : 0),
              scriptrt::StringToUTF8(m_Item->valueLabel->get_text()));
}

TEST_F(NationNotificationItemTest, AClickAboutAForeignNationGlidesToItsCapitalAndOpensNoScreen)
{
    Game::CategoryMenu* menu = m_Hud.categoryMenu;
    ASSERT_NE(nullptr, menu);
    // No tab may be selected at the start, or the same check after the click would prove nothing.
    ASSERT_EQ(nullptr, menu->GetSelectedTab());
    m_Item->SetNotification(About(m_Foreign, kIconTypeId));
    m_Item->OnClick();
    EXPECT_EQ(View(3, 6), Camera()->GetSelectedView());
    const VantoEngine::Vector3 anchor = View(3, 6)->GetAnchorPosition();
    // The camera's destination is compared, not its position, because the move glides and has not
    // ended right after the click. Only x and z are checked; the height is left out.
    EXPECT_FLOAT_EQ(anchor.x, Camera()->GetDestination().x);
    EXPECT_FLOAT_EQ(anchor.z, Camera()->GetDestination().z);
    EXPECT_EQ(nullptr, menu->GetSelectedTab());
}

// Uses the same link key as the foreign case but a notice about m_Owner, so the opened tab comes
// from the nation being the player's. The camera must still go to that nation's own capital.
TEST_F(NationNotificationItemTest, AClickAboutThePlayersNationAlsoOpensItsScreenLink)
{
    Game::CategoryMenu* menu = m_Hud.categoryMenu;
    ASSERT_NE(nullptr, menu);
    m_Item->SetNotification(About(m_Owner, kIconTypeId));
    m_Item->OnClick();
    EXPECT_EQ(View(1, 1), Camera()->GetSelectedView());
    EXPECT_NE(nullptr, menu->GetSelectedTab());
}

TEST_F(NationNotificationItemTest, TheTooltipNamesTheNationAndAnotherNotificationLeavesItEmpty)
{
    // Written straight into the field, which stands in for the lookup SetUp does from
    // tooltipFormatKey.
    m_Item->tooltipFormat = scriptrt::StringNew("About {0}");
    // The name the player reads, without the index the logs add.
    Game::NationDefinition* definition = Game::NationDefinition::New();
    definition->displayName = scriptrt::StringNew("Foreign Realm");
    m_Foreign->SetDefinition(definition);
    m_Item->SetNotification(About(m_Foreign, kIconTypeId));
    ASSERT_TRUE(m_Item->FillTooltip());
    EXPECT_EQ(std::vector<std::string>{"About Foreign Realm"},
              screentestsupport::ShownTooltipLines(Game::TooltipPanel::GetInstance()));

    // An item that never showed a nation notification keeps only the cleared panel.
    VantoEngine::GameObject* holder = Keep(Game::Authoring::RectObject("Plain", nullptr));
    holder->SetActive(false);
    auto* plain = holder->AddComponent<NationNotificationItem>();
    // A plain notice of the very type that has an icon, which shows that the item goes by the
    // notice's class and not by its type number.
    plain->SetNotification(Game::Notification::New(Game::kNotificationAlert, 1, kIconTypeId));
    EXPECT_EQ(nullptr, plain->nationNotification);
    // FillTooltip reports true even without a nation, so the empty line list below is what tells
    // the two cases apart.
    ASSERT_TRUE(plain->FillTooltip());
    EXPECT_TRUE(screentestsupport::ShownTooltipLines(Game::TooltipPanel::GetInstance()).empty());
    // This item has no label, no flag and no nation, so Refresh must get through without touching
    // any of them.
    plain->Refresh();
}

// A list reuses its items: each notification given to an item plays its appearance from the start,
// also when the last play has ended.
TEST_F(NationNotificationItemTest, AReusedItemPlaysItsAppearanceAgainFromTheStart)
{
    VantoEngine::GameObject* holder = m_Item->get_gameObject();
    VantoEngine::CanvasGroup* group = holder->AddComponent<VantoEngine::CanvasGroup>();
    auto* tween = holder->AddComponent<WidgetKit::KitTween>();
    // A quarter of a second, which the five frames of 0.1 s below outlast: 0.5 s in all.
    tween->duration = 0.25f;
    m_Item->appearTween = tween;
    // The second round starts with a tween that has ended and a group at full alpha, which is the
    // state a reused item is in.
    for (Game::Nation* nation : {m_Foreign, m_Owner})
    {
        SCOPED_TRACE(scriptrt::StringToUTF8(nation->GetDisplayName()));
        m_Item->SetNotification(About(nation, kIconTypeId));
        EXPECT_TRUE(tween->IsPlaying());
        // Already 0 before any frame has run. In the second round alpha was 1 a moment ago, so
        // this proves the play went back to its start.
        EXPECT_FLOAT_EQ(0.0f, group->get_alpha());
        for (int i = 0; i < 5; ++i)
        {
            Frame(0.1);
            // The test steps the tween by hand after each frame.
            tween->Update();
        }
        EXPECT_FALSE(tween->IsPlaying());
        EXPECT_FLOAT_EQ(1.0f, group->get_alpha());
    }
}

} // namespace nationnotificationitemtests
