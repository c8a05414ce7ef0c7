// The proximity highlighter: the amount from the vertical distance to the tab in tab widths (with and
// without the highlighter's own width), kept without a tab, zero for a tab of no width, and the frame
// selecting the tab in its panel.

#include <gtest/gtest.h>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/PagedTabPanel.h"
#include "Game/UI/Foundation/ProximityHighlighter.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace proximityhighlightertests
{
using Game::ProximityHighlighter;

// At a width of 40, every 10 units of vertical distance take 0.25 off the amount, which keeps the
// expected values below exact.
constexpr float kTabWidth = 40.0f;

class ProximityHighlighterTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Canvas = ScreenCanvas();
        VantoEngine::GameObject* tab = Game::Authoring::RectObject("Tab", m_Canvas->get_transform());
        m_Tab = tab->AddComponent<Game::PageTabButton>();
        TabRect()->set_sizeDelta({kTabWidth, 20.0f});
        // The tab stands at y 200, and each test measures from there. The highlighter is placed at
        // the same x, so only the height differs.
        m_Tab->get_transform()->set_position({100.0f, 200.0f, 0.0f});
        VantoEngine::GameObject* own = Game::Authoring::RectObject("Highlighter", m_Canvas->get_transform());
        m_Highlighter = own->AddComponent<ProximityHighlighter>();
    }

    VantoEngine::RectTransform* TabRect() const
    {
        // The cast relies on RectObject having given the tab a rectangle transform.
        return static_cast<VantoEngine::RectTransform*>(m_Tab->get_transform());
    }
    void PlaceHighlighterAt(float y) { m_Highlighter->get_transform()->set_position({100.0f, y, 0.0f}); }

    VantoEngine::GameObject* m_Canvas = nullptr;
    Game::PageTabButton* m_Tab = nullptr;
    ProximityHighlighter* m_Highlighter = nullptr;
};

TEST_F(ProximityHighlighterTest, TheAmountFallsFromOneBesideTheTabToZeroAtOneTabWidth)
{
    m_Highlighter->SetTarget(m_Tab);
    struct Case
    {
        float y;
        float amount;
    };
    // At 210 the gap is 10 / 40 = 0.25, leaving 0.75; at 180 it is 20 / 40, leaving 0.5. Both
    // sides of the tab count alike, so 240 and 160 are each one full width away and give 0. At 500
    // the gap is 7.5 widths, which would go negative without the clamp.
    for (const Case& c : {Case{200.0f, 1.0f}, Case{210.0f, 0.75f}, Case{180.0f, 0.5f}, Case{240.0f, 0.0f},
                          Case{160.0f, 0.0f}, Case{500.0f, 0.0f}})
    {
        PlaceHighlighterAt(c.y);
        EXPECT_FLOAT_EQ(c.amount, m_Highlighter->ComputeAmount()) << "at y " << c.y;
        EXPECT_FLOAT_EQ(c.amount, m_Highlighter->GetAmount());
    }
}

TEST_F(ProximityHighlighterTest, TheOwnWidthCountsAsDistance)
{
    VantoEngine::GameObject* size = Game::Authoring::RectObject("Size", m_Canvas->get_transform());
    auto* rect = static_cast<VantoEngine::RectTransform*>(size->get_transform());
    rect->set_sizeDelta({10.0f, 5.0f});
    m_Highlighter->ownSize = rect;
    m_Highlighter->SetTarget(m_Tab);
    PlaceHighlighterAt(200.0f);
    // Level with the tab, the own width alone counts: 10 / 40 = 0.25 off the full amount.
    EXPECT_FLOAT_EQ(0.75f, m_Highlighter->ComputeAmount());
    PlaceHighlighterAt(190.0f);
    // The gap of 10 and the own width of 10 add up to 20 / 40, so half is left.
    EXPECT_FLOAT_EQ(0.5f, m_Highlighter->ComputeAmount());
}

TEST_F(ProximityHighlighterTest, WithoutATabTheAmountStaysAndATabOfNoWidthIsNeverNear)
{
    EXPECT_FLOAT_EQ(1.0f, m_Highlighter->ComputeAmount()) << "the amount it starts with";
    m_Highlighter->SetTarget(m_Tab);
    // 30 / 40 = 0.75 away leaves 0.25, a value that differs from both the starting 1 and the 0
    // expected at the end.
    PlaceHighlighterAt(230.0f);
    EXPECT_FLOAT_EQ(0.25f, m_Highlighter->ComputeAmount());
    m_Highlighter->SetTarget(nullptr);
    // Level with the tab's height, a fresh computation would give 1, so an unchanged 0.25 proves
    // that the old amount was kept.
    PlaceHighlighterAt(200.0f);
    EXPECT_FLOAT_EQ(0.25f, m_Highlighter->ComputeAmount()) << "kept from the last tab";

    TabRect()->set_sizeDelta({0.0f, 20.0f});
    // The highlighter is still level with the tab here, so the 0 can come only from the missing
    // width and not from the distance.
    m_Highlighter->SetTarget(m_Tab);
    EXPECT_FLOAT_EQ(0.0f, m_Highlighter->ComputeAmount()) << "not a division by zero";
}

TEST_F(ProximityHighlighterTest, EachFrameSelectsTheTabInItsPanel)
{
    VantoEngine::GameObject* panelObject = Game::Authoring::RectObject("Panel", m_Canvas->get_transform());
    panelObject->SetActive(false); // its wake would build pages from definitions
    auto* panel = panelObject->AddComponent<Game::PagedTabPanel>();
    m_Tab->ownerPanel = panel;
    VantoEngine::GameObject* page = Game::Authoring::RectObject("Page", m_Canvas->get_transform());
    page->SetActive(false);
    m_Tab->pageObject = page;
    // The field is written directly, as scene data would be, which leaves the cached rectangle
    // null. Awake has to fill it, or the amount would stay at its initial 1 instead of reaching
    // 0.5.
    m_Highlighter->target = m_Tab;
    m_Highlighter->Awake();
    PlaceHighlighterAt(220.0f);
    m_Highlighter->Update();
    EXPECT_EQ(m_Tab, panel->GetCurrentTab());
    EXPECT_TRUE(page->get_activeSelf());
    EXPECT_FLOAT_EQ(0.5f, m_Highlighter->GetAmount()) << "the scene's tab taken on wake";
}
} // namespace proximityhighlightertests
