// A nation's share alert on the built HUD's bar: the bar makes the share's own item for it, which shows
// the nation's flag, the share in percent (a share of 0 still shows 1) and the style's title filled with
// the share and the nation's name; given another alert the same item shows that one as the plain item does.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Rules/Notifications/NationShareNotification.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationStyleCatalogue.h"
#include "Game/UI/Foundation/HoverTooltip.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Notifications/NationShareNotificationItem.h"
#include "Game/UI/Notifications/NotificationBar.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Graphics/Text.h"

namespace nationsharenotificationitemtests
{
using Game::NationShareNotification;
using Game::NationShareNotificationItem;
using screentestsupport::Utf8;

// The channel the alerts are posted to, and the one Bar() looks for.
constexpr int32_t kChannel = 1;

// Runs the alert through the real path: posted to the manager, turned into an item by the bar, and
// then read back from that item.
class NationShareItemTest : public hudtestsupport::HudTest
{
protected:
    // The session must have its manager before the HUD is built, so this is done in the hook that
    // runs ahead of it and not in a test body.
    void BeforeHudBuilt() override
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Notifications")));
        m_Manager = holder->AddComponent<Game::NotificationManager>();
        m_Session->SetNotifications(m_Manager);
    }

    void TearDown() override
    {
        if (VantoEngine::IsAlive(m_Flag))
            VantoEngine::Object::DestroyImmediate(m_Flag);
        HudTest::TearDown();
    }

    void StartBars()
    {
        StartHud();
        // Adds the manager to the behaviours the fixture updates; the frame after it lets the
        // started HUD settle before a test posts anything.
        m_Updated.push_back(static_cast<NovaBehaviour*>(m_Manager->GetNativePtr()));
        Driver().Frame();
    }

    // The live bar of the channel under the HUD's stack.
    static Game::NotificationBar* Bar()
    {
        // The stack may be missing, in which case the loop is skipped and the result is null.
        VantoEngine::GameObject* stack = Game::Testing::ScreenDriver::Find("HudCanvas/NotificationBars");
        for (int32_t i = 0; stack != nullptr && i < stack->get_transform()->get_childCount(); ++i)
        {
            VantoEngine::GameObject* child = stack->get_transform()->GetChild(i)->get_gameObject();
            auto* bar = child->GetComponent<Game::NotificationBar>();
            // An inactive child is passed over even when its channel matches.
            if (bar != nullptr && child->get_activeSelf() && bar->channel == kChannel)
                return bar;
        }
        return nullptr;
    }

    // Gives the nation a display name and a flag texture. The texture is kept in m_Flag, both to
    // compare with and for TearDown to destroy, and there is room for one only: call this once in
    // a test.
    Game::Nation* Named(const char* name)
    {
        Game::Nation* nation = Nation(name);
        Game::NationDefinition* definition = Game::NationDefinition::New();
        definition->displayName = scriptrt::StringNew(name);
        m_Flag = VantoEngine::Texture2D::New(4, 2);
        definition->flagTexture = m_Flag;
        nation->SetDefinition(definition);
        return nation;
    }

    Game::NotificationManager* m_Manager = nullptr;
    VantoEngine::Texture2D* m_Flag = nullptr;
};

// Puts five shares through one bar, each as a new alert that is finished before the next is
// posted.
TEST_F(NationShareItemTest, TheBarShowsTheShareWithTheFlagAndTheTitledTooltip)
{
    StartBars();
    Game::Nation* nation = Named("Arland");
    // Copied into a string of its own, because Chars gives only a view of the table's text.
    const std::u16string format(Game::ScreenText::Chars(Game::TextTable::LookUp("hud.bar.share")));
    struct Case
    {
        float share;
        const char* shown;
    };
    // The floor of 0.01 makes a share of 0 (or below the floor) show 1.
    for (const Case& c : {Case{0.0f, "1"}, Case{0.004f, "1"}, Case{-0.2f, "1"}, Case{0.25f, "25"}, Case{1.0f, "100"}})
    {
        NationShareNotification* alert = NationShareNotification::New(nation, c.share, kChannel);
        m_Manager->Post(alert);
        Game::NotificationBar* bar = Bar();
        ASSERT_NE(nullptr, bar);
        auto* item = dynamic_cast<NationShareNotificationItem*>(bar->FindItem(alert));
        ASSERT_NE(nullptr, item) << "the share's own item, share " << c.share;
        EXPECT_EQ(std::string(c.shown) + NationShareNotificationItem::kShareSuffix, Utf8(item->shareLabel->get_text()))
            << c.share;
        // The expected title is filled from the table's own format, so the check holds whatever
        // wording the table has.
        EXPECT_EQ(Utf8(Game::ScreenText::Fill(format, Game::ScreenText::Utf16(c.shown), u"Arland")),
                  Utf8(item->GetHoverTip()->GetHeader()))
            << c.share;
        EXPECT_TRUE(item->GetHoverTip()->GetBody().empty());
        EXPECT_EQ(m_Flag, item->flag->get_texture());
        // The title's format as a language gives it: the share and the name filled in.
        item->titleFormat = scriptrt::StringNew("{1} holds {0}%");
        item->Refresh();
        EXPECT_EQ(std::string("Arland holds ") + c.shown + "%", Utf8(item->GetHoverTip()->GetHeader())) << c.share;
        // The icon comes from the catalogue's style for this type, not from the alert.
        EXPECT_EQ(m_Manager->GetStyleCatalogue()->GetStyle(NationShareNotification::kTypeId)->icon,
                  item->iconImage->get_sprite());
        // Marks the alert done and gives the bar a frame to drop its item, so the next share
        // starts without it.
        alert->MarkDone(true);
        Driver().Frame();
        EXPECT_EQ(nullptr, bar->FindItem(alert)) << "gone with its alert";
    }
}

// The alert is changed on the item itself, not through the bar, so the same object has to switch
// from a share to a plain alert.
TEST_F(NationShareItemTest, AnotherAlertGetsThePlainItemsHandlingOnly)
{
    StartBars();
    NationShareNotification* share = NationShareNotification::New(Named("Arland"), 0.5f, kChannel);
    m_Manager->Post(share);
    auto* item = dynamic_cast<NationShareNotificationItem*>(Bar()->FindItem(share));
    ASSERT_NE(nullptr, item);
    ASSERT_EQ("50%", Utf8(item->shareLabel->get_text()));

    Game::Notification* plain = Game::Notification::New(Game::kNotificationAlert, kChannel, 3);
    plain->SetDetail(scriptrt::StringNew("Details"));
    item->SetNotification(plain);
    EXPECT_EQ(nullptr, item->shareNotification);
    // The base item's handling puts the detail in the tooltip's body, after a line break.
    EXPECT_EQ("\nDetails", Utf8(scriptrt::StringNewUTF16(item->GetHoverTip()->GetBody().data(),
                                                         item->GetHoverTip()->GetBody().size())));
    // With no share bound, Refresh goes to the base and leaves shareLabel alone, so the old "50%"
    // is still there.
    item->Refresh();
    EXPECT_EQ("50%", Utf8(item->shareLabel->get_text())) << "the share is not written again for it";
}
} // namespace nationsharenotificationitemtests
