// The anchor puts its kit widget's bottom and top on the last child of a kit control's object each time
// the control reports a change, with whole-pixel offsets cut toward zero.

#include <gtest/gtest.h>

#include "Game/UI/Foundation/LastChildAnchor.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Packages/WidgetKit/KitControls.h"
#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Scrollbar.h"

namespace lastchildanchortests
{
using VantoEngine::GameObject;

// A panel holds the list, a scroll bar acting as the control, and beside it a marker with the
// widget and the anchor under test. Rows go under the list's object, so the newest row is its last
// child.
class LastChildAnchorTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        GameObject* panel = MakeRectObject("Panel", ScreenCanvas());
        GameObject* list = MakeRectObject("List", panel);
        list->AddComponent<VantoEngine::UI::Scrollbar>();
        m_List = list->AddComponent<WidgetKit::KitScrollBar>();
        GameObject* marker = MakeRectObject("Marker", panel);
        // Inactive until a test activates it, so that the anchor is first enabled with its target
        // already set; enabled before that, it would find no target and subscribe to nothing.
        marker->SetActive(false);
        m_Widget = marker->AddComponent<WidgetKit::KitWidget>();
        m_Anchor = marker->AddComponent<Game::LastChildAnchor>();
        m_Anchor->target = m_List;
    }

    GameObject* Row(float y)
    {
        GameObject* row = MakeRectObject("Row", m_List->get_gameObject());
        auto* rect = static_cast<VantoEngine::RectTransform*>(row->get_transform());
        rect->set_anchoredPosition({0.0f, y});
        rect->set_sizeDelta({100.0f, 20.0f});
        return row;
    }
    // The list reports a change, as a scroll does.
    void Scroll() { m_List->set_value(m_List->get_value() < 0.5f ? 1.0f : 0.0f); }

    WidgetKit::KitScrollBar* m_List = nullptr;
    WidgetKit::KitWidget* m_Widget = nullptr;
    Game::LastChildAnchor* m_Anchor = nullptr;
};

TEST_F(LastChildAnchorTest, AChangeAnchorsBottomAndTopToTheLastChildCutTowardZero)
{
    // Two rows are needed to tell the last child from the first.
    Row(0.0f);
    GameObject* last = Row(-40.0f);
    m_Anchor->get_gameObject()->SetActive(true);
    struct Case
    {
        float offset;
        float extent;
        int32_t bottom;
        int32_t top;
    };
    // The tops come from the sums: 2.7 + 10.6 = 13.3 gives 13, and -2.7 + 10.6 = 7.9 gives 7, not
    // 8. In the last case -0.5 and -0.3 both give 0, where rounding down would give -1.
    for (const Case& c : {Case{2.7f, 10.6f, 2, 13}, Case{-2.7f, 10.6f, -2, 7}, Case{-0.5f, 0.2f, 0, 0}})
    {
        m_Anchor->offset = c.offset;
        m_Anchor->extent = c.extent;
        // New numbers take effect only at a change. Scroll flips the value between 0 and 1, so
        // each pass really changes it.
        Scroll();
        EXPECT_EQ(last->get_transform(), m_Widget->bottomAnchor->target);
        EXPECT_EQ(last->get_transform(), m_Widget->topAnchor->target);
        EXPECT_FLOAT_EQ(0.0f, m_Widget->bottomAnchor->relative);
        EXPECT_FLOAT_EQ(0.0f, m_Widget->topAnchor->relative);
        EXPECT_EQ(c.bottom, m_Widget->bottomAnchor->absolute) << c.offset;
        EXPECT_EQ(c.top, m_Widget->topAnchor->absolute) << c.offset + c.extent;
    }
    EXPECT_EQ(nullptr, m_Widget->leftAnchor->target) << "the sides are not touched";
    EXPECT_EQ(nullptr, m_Widget->rightAnchor->target);

    // A row added at the end becomes the one anchored to at the next change.
    GameObject* added = Row(-80.0f);
    Scroll();
    EXPECT_EQ(added->get_transform(), m_Widget->bottomAnchor->target);
}

// Covers two reasons for a change to do nothing: an empty list, then a disabled anchor. The
// anchors start without a target, so a null target shows that nothing was set.
TEST_F(LastChildAnchorTest, WithoutChildrenOrWhileDisabledAChangeLeavesTheAnchors)
{
    m_Anchor->get_gameObject()->SetActive(true);
    Scroll();
    EXPECT_EQ(nullptr, m_Widget->bottomAnchor->target) << "no child to anchor to";
    EXPECT_EQ(nullptr, m_Widget->topAnchor->target);

    // With a row present, only the disabled anchor can explain the null target that follows.
    Row(0.0f);
    m_Anchor->set_enabled(false);
    Scroll();
    EXPECT_EQ(nullptr, m_Widget->bottomAnchor->target) << "a disabled anchor does not listen";
    // Enabling subscribes again, but the anchor moves only with the next change, hence the scroll
    // before the check.
    m_Anchor->set_enabled(true);
    Scroll();
    EXPECT_NE(nullptr, m_Widget->bottomAnchor->target);
}
} // namespace lastchildanchortests
