// The layout size queries over small sources of fixed sizes: which source wins by priority and value,
// the fallback, no rectangle, the preferred size never below the minimum, and the axes.

#include <gtest/gtest.h>

#include <cmath>

#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Core/WidgetBehaviour.h"
#include "UILibrary/Layout/LayoutInterfaces.h"
#include "UILibrary/Layout/LayoutQuery.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace layoutquerytests
{
using VantoEngine::RectTransform;
using VantoEngine::UI::ILayoutSource;
using VantoEngine::UI::LayoutQuery;

constexpr const char* kLayoutQueryTestAssembly = "LayoutQueryTests.dll";

// A layout source with sizes set by the test; -1 is no opinion.
class SizedSource final : public VantoEngine::UI::WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SizedSource)
public:
    // Nothing to compute: the tests write the sizes straight into the fields, and the queries read
    // only the priority and the size they were asked for.
    void ComputeHorizontalInput() {}
    void ComputeVerticalInput() {}
    float get_minWidth() { return minWidth; }
    float get_preferredWidth() { return preferredWidth; }
    float get_flexibleWidth() { return flexibleWidth; }
    float get_minHeight() { return minHeight; }
    float get_preferredHeight() { return preferredHeight; }
    float get_flexibleHeight() { return flexibleHeight; }
    int32_t get_priority() { return priority; }

    // Each size starts without an opinion, so a test sets just the ones it is about and the others
    // cannot win by accident.
    float minWidth = -1.0f;
    float preferredWidth = -1.0f;
    float flexibleWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleHeight = -1.0f;
    int32_t priority = 0;
};
SCRIPTRT_CLASS(SizedSource, kLayoutQueryTestAssembly, "UITests", "SizedSource", VantoEngine::UI::WidgetBehaviour)
{
    using Self = SizedSource;
    // The interface and the exact member names below are what the ILayoutSource calls resolve
    // against, so a renamed getter here has to keep its registered name.
    c.Interface(ILayoutSource::StaticClass());
    c.AddMethod<&Self::ComputeHorizontalInput>("ComputeHorizontalInput");
    c.AddMethod<&Self::ComputeVerticalInput>("ComputeVerticalInput");
    c.AddMethod<&Self::get_minWidth>("get_minWidth");
    c.AddMethod<&Self::get_preferredWidth>("get_preferredWidth");
    c.AddMethod<&Self::get_flexibleWidth>("get_flexibleWidth");
    c.AddMethod<&Self::get_minHeight>("get_minHeight");
    c.AddMethod<&Self::get_preferredHeight>("get_preferredHeight");
    c.AddMethod<&Self::get_flexibleHeight>("get_flexibleHeight");
    c.AddMethod<&Self::get_priority>("get_priority");
}

// Gives each test one fresh rectangle without sources; the tests then put one or more sources on
// that same object and query it.
class LayoutQueryTest : public uilibrarytests::UIEngineTest
{
protected:
    LayoutQueryTest() : UIEngineTest(kLayoutQueryTestAssembly) {}
    void SetUp() override
    {
        UIEngineTest::SetUp();
        m_Object = MakeRectObject("Sized");
        m_Rect = static_cast<RectTransform*>(m_Object->get_transform());
    }
    // Adds one more source to the shared object on every call, so sources pile up within a test.
    // The order of the calls matters where a tie goes to the first.
    SizedSource* Source(int32_t priority, float preferredWidth)
    {
        auto* source = AddBehaviour<SizedSource>(m_Object);
        source->priority = priority;
        source->preferredWidth = preferredWidth;
        return source;
    }
    // Uses the overload that reports the winner, so a test can tell two sources apart even when
    // they offer the same value.
    float Preferred(float fallback, scriptrt::ManagedObject** winner)
    {
        return LayoutQuery::Resolve(m_Rect, &ILayoutSource::CallPreferredWidth, fallback, winner);
    }

    VantoEngine::GameObject* m_Object = nullptr;
    RectTransform* m_Rect = nullptr;
};

TEST_F(LayoutQueryTest, TheHighestPriorityWinsThenTheLargestValueAndNoOpinionIsIgnored)
{
    scriptrt::ManagedObject* winner = nullptr;
    SizedSource* thirty = Source(1, 30.0f);
    SizedSource* fifty = Source(1, 50.0f);
    // Both have priority 1: 30 replaces the fallback on priority, then 50 beats 30 on value. The
    // larger fallback of 100 takes no part once a source has won.
    EXPECT_EQ(50.0f, Preferred(100.0f, &winner));
    EXPECT_EQ(fifty, winner);
    SizedSource* ten = Source(2, 10.0f);
    EXPECT_EQ(10.0f, Preferred(100.0f, &winner)) << "a higher priority replaces even a larger fallback";
    EXPECT_EQ(ten, winner);
    // The highest priority so far, but its negative offer is skipped before its priority counts,
    // leaving 10 at priority 2 the winner.
    Source(3, -1.0f);
    EXPECT_EQ(10.0f, Preferred(100.0f, &winner)) << "-1 has no opinion";
    EXPECT_EQ(ten, winner);
    SizedSource* disabled = Source(9, 99.0f);
    // Enabled, it would win with 99 at priority 9, so the unchanged 10 shows that it was left out.
    disabled->set_enabled(false);
    EXPECT_EQ(10.0f, Preferred(100.0f, &winner)) << "a disabled source does not count";

    // Equal priority and value: the first keeps it.
    ten->priority = 1;
    // Priority 1 now holds offers of 50, 50 and 10. The second 50 is not greater than the first,
    // so the winner moves from the source that won earlier to the one added first.
    thirty->preferredWidth = 50.0f;
    EXPECT_EQ(50.0f, Preferred(0.0f, &winner));
    EXPECT_EQ(thirty, winner);
}

TEST_F(LayoutQueryTest, WithoutSourcesTheFallbackWithoutARectangleZero)
{
    // Starts as something other than null, so that the check below proves Resolve cleared it.
    scriptrt::ManagedObject* winner = m_Rect;
    EXPECT_EQ(7.0f, Preferred(7.0f, &winner));
    EXPECT_EQ(nullptr, winner);
    Source(1, -1.0f);
    EXPECT_EQ(7.0f, Preferred(7.0f, &winner)) << "no source with an opinion";
    // Set again because the call before left it null, which would hide a missing reset on the path
    // without a rectangle.
    winner = m_Rect;
    // The fallback of 7 is not used here: it stands in for missing opinions, not for a missing
    // rectangle.
    EXPECT_EQ(0.0f, LayoutQuery::Resolve(nullptr, &ILayoutSource::CallPreferredWidth, 7.0f, &winner));
    EXPECT_EQ(nullptr, winner);
    for (const int32_t axis : {0, 1})
    {
        EXPECT_EQ(0.0f, LayoutQuery::MinSize(nullptr, axis));
        EXPECT_EQ(0.0f, LayoutQuery::PreferredSize(nullptr, axis));
        EXPECT_EQ(0.0f, LayoutQuery::FlexibleSize(nullptr, axis));
    }
}

TEST_F(LayoutQueryTest, PreferredIsNeverBelowMinimumAndEachAxisReadsItsOwnSizes)
{
    // The preferred width of 20 lies below the minimum of 40 on purpose, while the heights of 5
    // and 15 are in the usual order, so both outcomes of the maximum are seen.
    SizedSource* source = Source(1, 20.0f);
    source->minWidth = 40.0f;
    source->flexibleWidth = 1.0f;
    source->minHeight = 5.0f;
    source->preferredHeight = 15.0f;
    source->flexibleHeight = 2.0f;
    EXPECT_EQ(40.0f, LayoutQuery::MinWidth(m_Rect));
    EXPECT_EQ(40.0f, LayoutQuery::PreferredWidth(m_Rect));
    EXPECT_EQ(1.0f, LayoutQuery::FlexibleWidth(m_Rect));
    EXPECT_EQ(5.0f, LayoutQuery::MinHeight(m_Rect));
    EXPECT_EQ(15.0f, LayoutQuery::PreferredHeight(m_Rect));
    EXPECT_EQ(2.0f, LayoutQuery::FlexibleHeight(m_Rect));
    EXPECT_EQ(40.0f, LayoutQuery::PreferredSize(m_Rect, 0));
    // The values 2 and -1 show that any axis other than 0 reads the heights.
    for (const int32_t vertical : {1, 2, -1})
    {
        EXPECT_EQ(5.0f, LayoutQuery::MinSize(m_Rect, vertical));
        EXPECT_EQ(15.0f, LayoutQuery::PreferredSize(m_Rect, vertical));
        EXPECT_EQ(2.0f, LayoutQuery::FlexibleSize(m_Rect, vertical));
    }
    // Raises the minimum above the preferred 15, so the vertical query has to apply the same lower
    // bound.
    source->minHeight = 30.0f;
    EXPECT_EQ(30.0f, LayoutQuery::PreferredHeight(m_Rect));
    // No opinion at all: both sizes fall back to 0.
    source->minWidth = -1.0f;
    // The minimum width has no opinion by now either, so the maximum is taken of two fallbacks of
    // 0 and the -1 never shows through.
    source->preferredWidth = -1.0f;
    EXPECT_EQ(0.0f, LayoutQuery::PreferredWidth(m_Rect));
}
} // namespace layoutquerytests
