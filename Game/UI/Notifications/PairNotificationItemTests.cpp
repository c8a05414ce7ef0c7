// The treaty alert's list item: the picture of the party that is not the player, whichever side the
// player is on, the type's icon and the alert's title, and other notifications left to the base item.

#include <gtest/gtest.h>

#include <vector>

#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Rules/Notifications/NationNotification.h"
#include "Game/Rules/Notifications/NotificationIconSet.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/PairRecordWatcher.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Notifications/PairNotificationItem.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace pairnotificationitemtests
{
using Game::PairNotificationItem;
using screentestsupport::Utf8;

// The key under which the fixture registers m_Icon, and the type id given to the alerts and to the
// plain notification of the second test.
constexpr int32_t kPactTypeId = Game::PairRecordNotification::kPactTypeId;

// Wires one item by hand to a manager, an icon set and three widgets, the references
// SetNotification reads. Two nations with flags of their own let a test tell by pointer which
// party's picture was chosen.
class PairNotificationItemTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Session = Session();
        m_Player = Named("Player");
        m_Other = Named("Other");
        // The alerts are judged from this nation's side, so the picture expected in the tests is
        // m_Other's flag.
        m_Session->SetPlayerNation(m_Player);
        VantoEngine::GameObject* managerHolder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Notes")));
        managerHolder->SetActive(false);
        m_Manager = managerHolder->AddComponent<Game::NotificationManager>();
        m_Manager->iconSet = Game::NotificationIconSet::New();
        m_Icon = MakeSprite();
        // SetNotification looks the icon up by the alert's type id, so this entry has to use the
        // id that Pact gives its alerts.
        m_Manager->iconSet->Add(kPactTypeId, m_Icon);

        VantoEngine::GameObject* holder = Keep(Game::Authoring::RectObject("Item", nullptr));
        holder->SetActive(false);
        m_Item = holder->AddComponent<PairNotificationItem>();
        m_Item->notificationManager = m_Manager;
        // SetNotification skips a widget that is missing, but the tests read all three through
        // these pointers, so leaving one out would make its check dereference null.
        m_Item->iconImage = Game::Authoring::Panel("Icon", holder->get_transform(), {0, 0, 20, 20}, {1, 1, 1, 1});
        m_Item->pictureImage = Game::Authoring::Panel("Picture", holder->get_transform(), {0, 0, 20, 20}, {1, 1, 1, 1});
        m_Item->titleLabel = Game::Authoring::Label("Title", holder->get_transform(), {0, 0, 80, 20}, "");
    }

    void TearDown() override
    {
        // The liveness test passes over an object that something else has already destroyed. The
        // list is worked through before the base tear-down runs.
        for (VantoEngine::Object* made : m_Made)
            if (VantoEngine::IsAlive(made))
                VantoEngine::Object::DestroyImmediate(made);
        ScreenTest::TearDown();
    }

    // Makes a sprite over the whole of its own 2 by 2 texture, with the pivot in the middle. Each
    // call gives a new object, so equal pointers in a check mean the very same picture. The sprite
    // is listed ahead of its texture, and TearDown destroys them in that order.
    VantoEngine::Sprite* MakeSprite()
    {
        VantoEngine::Texture2D* texture = VantoEngine::Texture2D::New(2, 2);
        VantoEngine::Sprite* sprite = VantoEngine::Sprite::Create(texture, {0.0f, 0.0f, 2.0f, 2.0f}, {0.5f, 0.5f});
        m_Made.push_back(sprite);
        m_Made.push_back(texture);
        return sprite;
    }

    // A nation whose definition bears the name and a flag of its own.
    Game::Nation* Named(const char* name)
    {
        Game::Nation* nation = Nation(name);
        Game::NationDefinition* definition = Game::NationDefinition::New();
        definition->displayName = scriptrt::StringNew(name);
        definition->flagSprite = MakeSprite();
        nation->SetDefinition(definition);
        return nation;
    }

    // Builds an alert over a hand-filled record, with the parties on the sides the caller names.
    // New receives m_Player as the nation whichever side the player is on, so swapping the
    // arguments changes the record alone.
    Game::PairRecordNotification* Pact(Game::Nation* first, Game::Nation* second) const
    {
        auto* record = static_cast<Game::AgreementRecord*>(scriptrt::ObjectNew(Game::AgreementRecord::StaticClass()));
        record->first = first;
        record->second = second;
        record->kind = 1;
        record->daysLeft = 12;
        Game::PairRecordNotification* alert = Game::PairRecordNotification::New(m_Session, m_Player, nullptr, record);
        // Set before the alert reaches the item, which reads the id once, while binding, to find
        // the icon.
        alert->SetTypeId(kPactTypeId);
        return alert;
    }

    Game::GameSession* m_Session = nullptr;
    Game::Nation* m_Player = nullptr;
    Game::Nation* m_Other = nullptr;
    Game::NotificationManager* m_Manager = nullptr;
    VantoEngine::Sprite* m_Icon = nullptr;
    PairNotificationItem* m_Item = nullptr;
    // What MakeSprite created, for TearDown to destroy. SetUp alone makes three sprites (the
    // player's flag, the other nation's flag, the icon), which with their textures gives six
    // entries.
    std::vector<VantoEngine::Object*> m_Made;
};

// Binds the same item twice, first to a record of player and other, then to one of other and
// player. Both passes expect m_Other's flag: an item that took a fixed side of the record would
// show the player's flag in one of them. The value streamed after the check tells which pass
// failed.
TEST_F(PairNotificationItemTest, TheItemShowsThePartyThatIsNotThePlayerOnEitherSide)
{
    for (const bool playerFirst : {true, false})
    {
        Game::PairRecordNotification* alert = playerFirst ? Pact(m_Player, m_Other) : Pact(m_Other, m_Player);
        m_Item->SetNotification(alert);
        EXPECT_EQ(alert, m_Item->pairNotification);
        EXPECT_EQ(m_Other->GetDefinition()->flagSprite, m_Item->pictureImage->get_sprite()) << playerFirst;
        EXPECT_EQ(m_Icon, m_Item->iconImage->get_sprite());
        // Compares the text and not the string objects, and takes the expected title from the
        // alert itself, so the test does not depend on the wording.
        EXPECT_EQ(Utf8(alert->GetTitle()), Utf8(m_Item->titleLabel->get_text()));
    }
}

// Binds a treaty alert first, so that the second binding has a stored alert and a picture it could
// wrongly overwrite.
TEST_F(PairNotificationItemTest, AnotherKindOfNotificationIsLeftToTheBaseItem)
{
    Game::PairRecordNotification* alert = Pact(m_Player, m_Other);
    m_Item->SetNotification(alert);
    auto* other = static_cast<Game::NationNotification*>(scriptrt::ObjectNew(Game::NationNotification::StaticClass()));
    // Carries the treaty alert's type id on purpose of the check: the item has to tell the two
    // apart by class, not by id.
    other->Init(Game::kNotificationAlert, 1, kPactTypeId);
    m_Item->SetNotification(other);
    // The base setter runs before the cast, so the item's current notification moves on while
    // pairNotification and the picture stay with the treaty alert.
    EXPECT_EQ(other, m_Item->GetNotification());
    EXPECT_EQ(alert, m_Item->pairNotification) << "only a treaty alert is kept as one";
    EXPECT_EQ(m_Other->GetDefinition()->flagSprite, m_Item->pictureImage->get_sprite());
}
} // namespace pairnotificationitemtests
