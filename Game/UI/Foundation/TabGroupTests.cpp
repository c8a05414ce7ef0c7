// The tab group through the event system: the first tab opened at start, taps on the tabs' buttons, the
// selected tab tapped again, the label following the selected tab and the tabs' texts from their keys.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/TabGroup.h"
#include "Game/UI/Foundation/TabGroupPage.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace tabgrouptests
{
using screentestsupport::Utf8;
using VantoEngine::GameObject;

class TabGroupTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        GameObject* tableObject = Keep(GameObject::New(scriptrt::StringNew("Texts")));
        tableObject->SetActive(false); // not woken: it loads no language
        auto* table = tableObject->AddComponent<Game::TextTable>();
        table->texts = Game::TextDictionary::New();
        table->texts->Add(scriptrt::StringNew("tab.second"), scriptrt::StringNew("Second page"));
        m_PreviousTable = Game::TextTable::GetInstance();
        Game::TextTable::SetInstance(table);

        m_Canvas = ScreenCanvas("TabCanvas");
        // Built asleep, so the group starts once everything is in place.
        m_Holder = Game::Authoring::RectObject("Group", m_Canvas->get_transform());
        m_Holder->SetActive(false);
        m_Group = m_Holder->AddComponent<Game::TabGroup>();
        m_Group->labelTarget = Game::Authoring::InertLabel("Title", m_Holder->get_transform(), {0, 300, 200, 30});
        const struct
        {
            const char* text;
            const char* key;
        } tabs[] = {{"First", ""}, {"Kept", "tab.second"}, {"Third", nullptr}};
        float x = 0.0f;
        for (const auto& spec : tabs)
        {
            auto* entry = static_cast<Game::TabEntry*>(scriptrt::ObjectNew(Game::TabEntry::StaticClass()));
            entry->text = scriptrt::StringNew(spec.text);
            entry->textKey = spec.key != nullptr ? scriptrt::StringNew(spec.key) : nullptr;
            VantoEngine::UI::Button* button =
                Game::Authoring::PushButton(spec.text, m_Holder->get_transform(), {x, 0, 80, 40}, {1, 1, 1, 1});
            x += 90.0f;
            GameObject* marker = Game::Authoring::RectObject("Selected", button->get_transform());
            entry->widget = marker->AddComponent<WidgetKit::KitWidget>();
            GameObject* pageObject = Game::Authoring::RectObject(spec.text, m_Holder->get_transform());
            entry->page = pageObject->AddComponent<Game::TabGroupPage>();
            entry->page->content = Game::Authoring::RectObject("Content", pageObject->get_transform());
            entry->page->alternative = Game::Authoring::RectObject("Closed", pageObject->get_transform());
            m_Group->tabs->Add(entry);
            m_Buttons.push_back(button->get_gameObject());
        }
        m_Holder->SetActive(true);
        Driver().Frame();
    }
    void TearDown() override
    {
        Game::TextTable::SetInstance(m_PreviousTable);
        HudTest::TearDown();
    }

    Game::TabEntry* Tab(int32_t i) const { return (*m_Group->tabs)[i]; }
    // For each tab: 'S' its page selected with its content and selected look shown and its alternative hidden,
    // '-' the reverse, '?' anything else.
    std::string States() const
    {
        std::string states;
        for (int32_t i = 0; i < m_Group->tabs->Count(); ++i)
        {
            Game::TabEntry* tab = Tab(i);
            const bool content = tab->page->content->get_activeSelf();
            const bool alternative = tab->page->alternative->get_activeSelf();
            const bool look = tab->widget->get_gameObject()->get_activeSelf();
            if (tab->page->IsSelected() && content && look && !alternative)
                states += 'S';
            else if (!tab->page->IsSelected() && !content && !look && alternative)
                states += '-';
            else
                states += '?';
        }
        return states;
    }

    GameObject* m_Canvas = nullptr;
    GameObject* m_Holder = nullptr;
    Game::TabGroup* m_Group = nullptr;
    std::vector<GameObject*> m_Buttons;
    Game::TextTable* m_PreviousTable = nullptr;
};

TEST_F(TabGroupTest, TheStartOpensTheFirstTabAndWritesTheSettingsIntoEveryTabsWidget)
{
    EXPECT_EQ("S--", States());
    EXPECT_EQ(Tab(0), m_Group->GetSelected());
    EXPECT_EQ("First", Utf8(m_Group->labelTarget->get_text()));
    for (int32_t i = 0; i < m_Group->tabs->Count(); ++i)
    {
        EXPECT_EQ(m_Group, Tab(i)->owner);
        EXPECT_EQ(1.0f, Tab(i)->widget->border.x);
        EXPECT_EQ(35.0f, Tab(i)->widget->border.z);
    }
}

// A tab's text comes from its key when the key is not empty; an empty or missing key keeps the stored text.
TEST_F(TabGroupTest, ATabsKeyGivesItsTextAndAnEmptyKeyKeepsTheStoredText)
{
    EXPECT_EQ("First", Utf8(Tab(0)->text));
    EXPECT_EQ("Second page", Utf8(Tab(1)->text));
    EXPECT_EQ("Third", Utf8(Tab(2)->text));
}

// Taps on the tabs' buttons, the selected one tapped again: exactly one page is open after each, and the
// label shows its tab's text.
TEST_F(TabGroupTest, TappingATabOpensItsPageAloneAndTappingTheSelectedTabAgainKeepsIt)
{
    const struct
    {
        int tapped;
        const char* states;
        const char* label;
    } taps[] = {{1, "-S-", "Second page"}, {1, "-S-", "Second page"}, {2, "--S", "Third"}, {0, "S--", "First"}};
    for (const auto& tap : taps)
    {
        Driver().Tap(m_Buttons[tap.tapped]);
        EXPECT_EQ(tap.states, States()) << "after a tap on tab " << tap.tapped;
        EXPECT_EQ(Tab(tap.tapped), m_Group->GetSelected());
        EXPECT_EQ(tap.label, Utf8(m_Group->labelTarget->get_text()));
    }
}

// A page that belongs to no tab changes nothing.
TEST_F(TabGroupTest, SelectingAPageOfNoTabKeepsTheSelection)
{
    GameObject* stray = Game::Authoring::RectObject("Stray", m_Holder->get_transform());
    m_Group->Select(stray->AddComponent<Game::TabGroupPage>());
    EXPECT_EQ("S--", States());
    EXPECT_EQ(Tab(0), m_Group->GetSelected());
}
} // namespace tabgrouptests
