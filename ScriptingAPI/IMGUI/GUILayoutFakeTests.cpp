// The automatic layout over fake measuring styles: options, the group arithmetic of both passes, scroll
// groups, and the layout utility's trees as a behaviour's passes build and read them.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ScriptingAPI/IMGUI/GUILayout.h"
#include "ScriptingAPI/IMGUI/GUILayoutEntry.h"
#include "ScriptingAPI/IMGUI/GUILayoutGroup.h"
#include "ScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "ScriptingAPI/IMGUI/IMGUIFakeEngine.h"

namespace guilayoutfaketests
{
using namespace imguifakes;
using VantoEngine::GUILayout;
using VantoEngine::GUILayoutEntry;
using VantoEngine::GUILayoutGroup;
using VantoEngine::GUILayoutOption;
using VantoEngine::GUILayoutOptions;
using VantoEngine::GUILayoutUtility;
using VantoEngine::GUIScrollGroup;
using VantoEngine::GUIWordWrapEntry;

// The class name of what `f` raised, without its namespace.
template <class F> std::string RaisedKind(F&& f)
{
    // Cutting at the colon first matters, since a message may hold dots of its own.
    // "System.InvalidCastException: Specified cast is not valid." becomes "InvalidCastException".
    // Text with no colon or no dot passes through that step whole.
    std::string text = scriptingapitests::Raised(std::forward<F>(f));
    text = text.substr(0, text.find(':'));
    return text.substr(text.rfind('.') + 1);
}

// Supplies fake styles, boxed options and small trees, so that a test states its sizes as plain
// numbers and the expected rectangles can be worked out by hand.
class GUILayoutFakeTest : public IMGUIFakeTest
{
protected:
    void SetUp() override
    {
        IMGUIFakeTest::SetUp();
        s_Fake.defaultSkin = GUISkin::New();
    }
    void TearDown() override
    {
        // The skin is held in a static, so it is cleared here to keep one test's skin from
        // reaching the next.
        GUI::s_Skin = nullptr;
        IMGUIFakeTest::TearDown();
    }

    // The stretch flag is written even when false, so a size passed here stays put unless the test
    // asks for stretching.
    static GUIStyle* Sized(float width, float height, bool stretchWidth = false)
    {
        GUIStyle* style = GUIStyle::New();
        StyleOf(style).size = {width, height};
        StyleOf(style).stretchWidth = stretchWidth;
        return style;
    }
    // Turns stretching off so that only the margins influence the result; top and bottom stay 0.
    static GUIStyle* Margined(int32_t left, int32_t right)
    {
        GUIStyle* style = GUIStyle::New();
        StyleOf(style).stretchWidth = false;
        StyleOf(style).offsets[GUIStyle::kMargin] = {left, right, 0, 0};
        return style;
    }
    static GUILayoutOptions* Options(std::initializer_list<GUILayoutOption*> options)
    {
        GUILayoutOptions* array = scriptrt::NewArray<GUILayoutOption*>(options.size());
        size_t i = 0;
        for (GUILayoutOption* option : options)
            (*array)[i++] = option;
        return array;
    }
    // Kind is the raw option number, which also lets a test pair a kind with the wrong box type on
    // purpose.
    static GUILayoutOption* FloatOption(int32_t kind, float value)
    {
        return GUILayoutOption::New(kind, scriptrt::ValueBox(scriptrt::ClassFor<float>(), &value));
    }
    static GUILayoutOption* IntOption(int32_t kind, int32_t value)
    {
        return GUILayoutOption::New(kind, scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &value));
    }
    // A fixed-width child of a group.
    static GUILayoutEntry* Fixed(float minWidth, float maxWidth, int32_t stretch, GUIStyle* style = nullptr)
    {
        GUILayoutEntry* entry = GUILayoutEntry::New(minWidth, maxWidth, 10.0f, 10.0f, style);
        // Set after construction because the constructor derives the weight from the style and
        // would overwrite it.
        entry->stretchWidth = stretch;
        return entry;
    }
    static GUILayoutGroup* Row(std::initializer_list<GUILayoutEntry*> children)
    {
        GUILayoutGroup* group = GUILayoutGroup::New();
        // Must be set by hand: a new group left as it is serves as a column in the tests below.
        group->isVertical = false;
        for (GUILayoutEntry* child : children)
            group->Add(child);
        return group;
    }
    // The event type is set before BeginGUI, which acts on it. The instance id selects the tree,
    // so a Layout and a Repaint pass must use the same one to share it.
    static void BeginPass(int32_t type, int32_t instanceID)
    {
        CurrentEvent(type);
        GUIUtility::BeginGUI(0, instanceID, 1);
    }
};

// ---- Options and entries --------------------------------------------------------------------------

TEST_F(GUILayoutFakeTest, OptionsApplyInOrder)
{
    struct Case
    {
        std::vector<GUILayoutOption*> options;
        float minWidth, maxWidth;
        int32_t stretch;
    };
    // Each case starts from 40-30 with weight 1. In the first, a minimum of 80 gives 80-80 and the
    // width of 10 then resets both ends. In the second, the width gives 10-10 with weight 0 and
    // the minimum lifts both to 80, leaving the weight at 0.
    const Case cases[] = {
        {{FloatOption(2, 80.0f), GUILayout::Width(10.0f)}, 10.0f, 10.0f, 0},
        {{GUILayout::Width(10.0f), FloatOption(2, 80.0f)}, 80.0f, 80.0f, 0},
        {{FloatOption(2, 50.0f)}, 50.0f, 50.0f, 1},         // raises the maximum of 30, keeps the stretch
        {{FloatOption(3, 20.0f)}, 20.0f, 20.0f, 0},         // lowers the minimum of 40, clears the stretch
        {{GUILayout::ExpandWidth(false)}, 40.0f, 40.0f, 0}, // the final check raises the maximum
    };
    for (const Case& c : cases)
    {
        // The range starts with its maximum below its minimum, so the last case, whose option
        // touches neither bound, shows the check after the loop turning 40-30 into 40-40.
        GUILayoutEntry* entry = GUILayoutEntry::New(40.0f, 30.0f, 0.0f, 0.0f, Sized(0, 0, true));
        ASSERT_EQ(1, entry->stretchWidth);
        GUILayoutOptions* options = scriptrt::NewArray<GUILayoutOption*>(c.options.size());
        for (size_t i = 0; i < c.options.size(); ++i)
            (*options)[i] = c.options[i];
        entry->ApplyOptions(options);
        // The pointer difference prints the index of the failing case.
        EXPECT_EQ(c.minWidth, entry->minWidth) << &c - cases;
        EXPECT_EQ(c.maxWidth, entry->maxWidth) << &c - cases;
        EXPECT_EQ(c.stretch, entry->stretchWidth) << &c - cases;
    }
    // A maximum of 0 is never raised to the minimum.
    GUILayoutEntry* unknown = GUILayoutEntry::New(30.0f, 0.0f, 0.0f, 0.0f, GUIStyle::get_none(), Options({}));
    // An empty option array still runs the final check, so 30-0 passes through it and the 0
    // survives.
    EXPECT_EQ(0.0f, unknown->maxWidth);
}

TEST_F(GUILayoutFakeTest, OptionFactoriesAndWrongBoxes)
{
    GUILayoutOption* width = GUILayout::Width(100.0f);
    EXPECT_EQ(0, width->type);
    // The box has to be exactly a float box, because FloatValue compares classes and does not
    // convert.
    EXPECT_EQ(scriptrt::ClassFor<float>(), scriptrt::ObjectGetClass(width->value));
    EXPECT_EQ(100.0f, width->FloatValue());
    EXPECT_EQ(6, GUILayout::ExpandWidth(false)->type);
    // The bool travels as a boxed int 0 or 1, which is the stretch weight itself.
    EXPECT_EQ(0, GUILayout::ExpandWidth(false)->IntValue());
    EXPECT_EQ(1, GUILayout::ExpandHeight(true)->IntValue());

    // An int where a float belongs stops the options there.
    GUILayoutEntry* entry = GUILayoutEntry::New(0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    // Kind 0 wants a float. The height option comes second so that a minHeight still at 0 shows
    // the loop was left before reaching it.
    GUILayoutOptions* options = Options({IntOption(0, 5), GUILayout::Height(7.0f)});
    EXPECT_EQ("InvalidCastException", RaisedKind([&] { entry->ApplyOptions(options); }));
    EXPECT_EQ(0.0f, entry->minHeight);
    EXPECT_EQ("NullReferenceException",
              RaisedKind([&] { entry->ApplyOptions(Options({GUILayoutOption::New(1, nullptr)})); }));
    // The sixth argument selects the overload that keeps a null style, so the call raises, while
    // the five-argument call above accepted null.
    EXPECT_EQ("NullReferenceException", RaisedKind([] { GUILayoutEntry::New(0, 0, 0, 0, nullptr, nullptr); }));
    // A group's spacing must be a boxed int.
    GUILayoutGroup* group = GUILayoutGroup::New();
    // Kind 13 has an effect only on groups; the int 4 ends up in a float field.
    group->ApplyOptions(Options({IntOption(13, 4)}));
    EXPECT_EQ(4.0f, group->spacing);
    EXPECT_EQ("InvalidCastException", RaisedKind([&] { group->ApplyOptions(Options({FloatOption(13, 4.0f)})); }));
}

TEST_F(GUILayoutFakeTest, WordWrapHeightFollowsTheWidthUnlessFixed)
{
    GUIStyle* style = GUIStyle::New();
    StyleOf(style).wordWrap = true;
    StyleOf(style).minWidth = 20.0f;
    StyleOf(style).maxWidth = 100.0f;
    // The fake's wrapped height is this area divided by the width.
    StyleOf(style).wrapArea = 1000.0f;
    GUIContent* shared = GUIContent::Temp(S("words"));
    GUIWordWrapEntry* entry = GUIWordWrapEntry::New(style, shared, nullptr);
    // Changing the source after construction shows that the entry holds its own copy of the
    // content.
    shared->set_text(S("changed"));
    EXPECT_EQ("words", U(entry->content->get_text()));
    entry->CalcWidth();
    // No option set a width, so both ends come from the style's measurement.
    EXPECT_EQ(20.0f, entry->minWidth);
    EXPECT_EQ(100.0f, entry->maxWidth);
    // Gives 20 at width 50 and 40 at width 25. The second round matters: the heights are non-zero
    // by then, and must still be replaced.
    for (float width : {50.0f, 25.0f})
    {
        entry->SetHorizontal(0.0f, width);
        entry->CalcHeight();
        EXPECT_EQ(1000.0f / width, entry->minHeight);
        EXPECT_EQ(1000.0f / width, entry->maxHeight);
    }
    // A fixed height sets both forced bounds, so the measured 1000 / 10 = 100 is not used.
    GUIWordWrapEntry* fixedHeight = GUIWordWrapEntry::New(style, shared, Options({GUILayout::Height(7.0f)}));
    fixedHeight->SetHorizontal(0.0f, 10.0f);
    fixedHeight->CalcHeight();
    EXPECT_EQ(7.0f, fixedHeight->minHeight);
    EXPECT_EQ(7.0f, fixedHeight->maxHeight);
    // A width option makes both ends non-zero before CalcWidth runs, which then returns without
    // measuring; the counter is reset to show that.
    s_Fake.minMaxWidthCalls = 0;
    GUIWordWrapEntry::New(style, shared, Options({GUILayout::Width(30.0f)}))->CalcWidth();
    EXPECT_EQ(0, s_Fake.minMaxWidthCalls);
}

// ---- Groups ---------------------------------------------------------------------------------------

TEST_F(GUILayoutFakeTest, RowSharesFreeSpaceByStretchAndNeverShrinksBelowMinimum)
{
    struct Case
    {
        float width;
        Rect a, b;
    };
    // The minimums add up to 100. At 200 the spare 100 goes to a, the one with a weight, giving
    // 150 and 50. At 75 both keep 50 and b ends at 100, past the row's edge. Only x and width are
    // compared.
    const Case cases[] = {
        {200.0f, {0, 0, 150, 0}, {150, 0, 50, 0}},
        {75.0f, {0, 0, 50, 0}, {50, 0, 50, 0}},
    };
    for (const Case& c : cases)
    {
        GUILayoutEntry* a = Fixed(50.0f, 50.0f, 1);
        GUILayoutEntry* b = Fixed(50.0f, 50.0f, 0);
        GUILayoutGroup* row = Row({a, b});
        row->CalcWidth();
        row->SetHorizontal(0.0f, c.width);
        EXPECT_EQ(c.a.m_XMin, a->rect.m_XMin) << c.width;
        EXPECT_EQ(c.a.m_Width, a->rect.m_Width) << c.width;
        EXPECT_EQ(c.b.m_XMin, b->rect.m_XMin) << c.width;
        EXPECT_EQ(c.b.m_Width, b->rect.m_Width) << c.width;
    }
}

// Stretch weights and margins come from callers: sums past the int range wrap (here to a negative count,
// which shares nothing out) instead of overflowing.
TEST_F(GUILayoutFakeTest, HugeStretchWeightsAndMarginsWrap)
{
    constexpr int32_t kHuge = 0x7FFFFFFF;
    GUILayoutEntry* a = Fixed(50.0f, 50.0f, 0);
    GUILayoutEntry* b = Fixed(50.0f, 50.0f, 0);
    a->ApplyOptions(Options({IntOption(6, kHuge), IntOption(7, kHuge)}));
    b->ApplyOptions(Options({IntOption(6, kHuge), IntOption(7, kHuge)}));
    GUILayoutGroup* row = Row({a, b});
    row->CalcWidth();
    // Twice 2147483647 is 4294967294, which wraps to -2 in 32 bits.
    EXPECT_EQ(-2, row->stretchableCountX);
    row->SetHorizontal(0.0f, 300.0f);
    // A width of 300 leaves 200 spare, but with a negative count both children stay at 50 and b
    // follows directly after a.
    EXPECT_EQ(50.0f, b->rect.m_XMin);
    EXPECT_EQ(50.0f, b->rect.m_Width);
    row->CalcHeight();
    EXPECT_EQ(-2, row->stretchableCountY);

    GUILayoutGroup* column = GUILayoutGroup::New();
    column->Add(Fixed(10.0f, 10.0f, 0, Margined(kHuge, kHuge)));
    column->CalcWidth(); // the child's margins, added and taken off again, wrap alike
    EXPECT_EQ(10.0f, column->childMinWidth);
}

TEST_F(GUILayoutFakeTest, ChildHalfWayBetweenItsRangeRoundsToEven)
{
    struct Case
    {
        float min, max, width, expectedWidth, expectedNextX;
    };
    // Both rows sit halfway between their smallest and largest width. The first, 60 to 80 at 70,
    // gives the child exactly 20. The second, 61 to 80 at 70.5, gives 11 + 9.5 = 20.5, which
    // rounds to the even 20 where rounding half up would give 21.
    const Case cases[] = {{10.0f, 30.0f, 70.0f, 20.0f, 20.0f}, {11.0f, 30.0f, 70.5f, 20.0f, 20.0f}};
    for (const Case& c : cases)
    {
        GUILayoutEntry* child = Fixed(c.min, c.max, 0);
        GUILayoutEntry* next = Fixed(50.0f, 50.0f, 0);
        GUILayoutGroup* row = Row({child, next});
        row->CalcWidth();
        row->SetHorizontal(0.0f, c.width);
        EXPECT_EQ(c.expectedWidth, child->rect.m_Width) << c.min;
        EXPECT_EQ(c.expectedNextX, next->rect.m_XMin) << c.min;
    }
}

TEST_F(GUILayoutFakeTest, SpaceChildrenKeepTheMarginChain)
{
    GUILayoutEntry* a = Fixed(50.0f, 50.0f, 0, Margined(0, 6));
    // The space style marks this entry as a space, which adds its 10 points but no margin of its
    // own.
    GUILayoutEntry* space = Fixed(10.0f, 10.0f, 0, GUILayoutUtility::get_spaceStyle());
    GUILayoutEntry* b = Fixed(50.0f, 50.0f, 0, Margined(4, 0));
    GUILayoutGroup* row = Row({a, space, b});
    row->CalcWidth();
    EXPECT_EQ(116.0f, row->childMinWidth); // 50 + 10 + max(6, 4) + 50
    row->SetHorizontal(0.0f, 116.0f);
    EXPECT_EQ(0.0f, a->rect.m_XMin);
    // The space starts right at a's edge; the margin gap of 6 is applied after it, before b.
    EXPECT_EQ(50.0f, space->rect.m_XMin);
    // 50 + 10 + 6: the margins of a and b overlap across the space, so the larger counts. Added
    // together they would put b at 70.
    EXPECT_EQ(66.0f, b->rect.m_XMin);
}

TEST_F(GUILayoutFakeTest, UnstyledColumnTakesItsChildrenMarginsUnlessAHeightOptionWasGiven)
{
    for (bool heightOption : {false, true})
    {
        GUILayoutGroup* column = GUILayoutGroup::New();
        column->Add(Fixed(20.0f, 20.0f, 0, Margined(4, 0)));
        column->Add(Fixed(20.0f, 20.0f, 0, Margined(6, 0)));
        // Kind 4 is a minimum height, yet it changes the horizontal result below: it stops the
        // column from taking over its children's margins.
        if (heightOption)
            column->ApplyOptions(Options({FloatOption(4, 5.0f)}));
        column->CalcWidth();
        // The children need 20 + 4 and 20 + 6 with their left margins. The widest, 26, less the
        // margin of 4 that both share leaves 22.
        EXPECT_EQ(22.0f, column->childMinWidth) << heightOption; // 26 less the shared 4
        EXPECT_EQ(heightOption ? 0 : 4, column->get_margin()->get_left()) << heightOption;
        // Without the option the 4 becomes the column's own margin and its minimum is 22. With it
        // the margin stays 0, so the 4 is counted inside and the minimum is 26.
        EXPECT_EQ(heightOption ? 26.0f : 22.0f, column->minWidth) << heightOption;
    }
}

TEST_F(GUILayoutFakeTest, AMaximumFixedByAnOptionStopsTheGroupStretching)
{
    GUILayoutGroup* row = Row({Fixed(10.0f, 10.0f, 1)});
    // Given before CalcWidth, so the group must respect the limit while it gathers its child's
    // weight of 1 and width of 10.
    row->ApplyOptions(Options({FloatOption(3, 40.0f)}));
    row->CalcWidth();
    EXPECT_EQ(0, row->stretchWidth);
    EXPECT_EQ(40.0f, row->maxWidth);
}

TEST_F(GUILayoutFakeTest, EmptyGroupsOnlyStoreTheirOwnRectangle)
{
    GUILayoutGroup* group = GUILayoutGroup::New();
    group->CalcWidth();
    group->CalcHeight();
    EXPECT_EQ(0.0f, group->minWidth);
    group->SetHorizontal(3.0f, 40.0f);
    group->SetVertical(4.0f, 50.0f);
    // Rect lists x, y, width and height, so the two passes fill alternate members.
    EXPECT_TRUE(group->rect == (Rect{3.0f, 4.0f, 40.0f, 50.0f}));
}

TEST_F(GUILayoutFakeTest, ScrollGroupNarrowerThanItsContentNeedsAScrollbar)
{
    GUIScrollGroup* scroll = GUIScrollGroup::New();
    GUILayoutEntry* content = Fixed(300.0f, 300.0f, 0);
    scroll->Add(content);
    scroll->CalcWidth();
    // The parent is told 32 instead of the content's 300, which lets it make the scroll group
    // narrower than its content.
    EXPECT_EQ(32.0f, scroll->minWidth); // what its parent sees
    scroll->SetHorizontal(0.0f, 200.0f);
    // 200 is less than the 300 the content needs, so the content is laid out at 300 while the
    // group's own rectangle keeps the 200 it was given.
    EXPECT_TRUE(scroll->needsHorizontalScrollbar);
    EXPECT_EQ(300.0f, content->rect.m_Width);
    EXPECT_EQ(200.0f, scroll->rect.m_Width);
    EXPECT_EQ(300.0f, scroll->clientWidth);

    // The height pass reserves the horizontal scrollbar.
    GUIStyle* bar = GUIStyle::New();
    // The bar takes its fixed height of 15 and its top margin of 2 from the height.
    StyleOf(bar).fixedHeight = 15.0f;
    StyleOf(bar).offsets[GUIStyle::kMargin] = {0, 0, 2, 0};
    scroll->horizontalScrollbar = bar;
    scroll->CalcHeight();
    EXPECT_EQ(10.0f, scroll->calcMinHeight);
    // 10 for the content, 15 for the bar and 2 for its margin.
    EXPECT_EQ(27.0f, scroll->maxHeight);
    scroll->SetVertical(0.0f, 27.0f);
    // Of the 27 points received, the bar's 17 are taken off again before the content is placed.
    EXPECT_EQ(10.0f, scroll->clientHeight);

    // Nothing sets the scrollbar styles: one that comes to be needed must have been set.
    GUIScrollGroup* unset = GUIScrollGroup::New();
    unset->Add(Fixed(300.0f, 300.0f, 0));
    unset->CalcWidth();
    // This width makes the horizontal bar necessary, so the height pass reads the style that was
    // left null.
    unset->SetHorizontal(0.0f, 200.0f);
    EXPECT_EQ("NullReferenceException", RaisedKind([&] { unset->CalcHeight(); }));

    GUIScrollGroup* given = GUIScrollGroup::New();
    given->Add(Fixed(300.0f, 300.0f, 0));
    // A minimum that is already set before CalcWidth survives it, in place of the 32 seen above.
    given->minWidth = 50.0f;
    given->CalcWidth();
    EXPECT_EQ(50.0f, given->minWidth);
}

// ---- The layout utility ---------------------------------------------------------------------------

TEST_F(GUILayoutFakeTest, GetRectGivesThePlaceholderWhileBuildingAndTheLaidOutRectangleAfter)
{
    GUIStyle* style = Sized(40.0f, 20.0f, true);
    BeginPass(Event::kLayout, 21);
    // The entry is only recorded in this event, so no position exists yet and a fixed 1 by 1
    // rectangle comes back.
    EXPECT_TRUE(GUILayoutUtility::GetRect(GUIContent::Temp(S("a")), style, nullptr) == (Rect{0, 0, 1, 1}));
    GUIUtility::EndGUI(1);
    BeginPass(Event::kRepaint, 21);
    // The same request in the same order finds the recorded entry and its final rectangle.
    EXPECT_TRUE(GUILayoutUtility::GetRect(GUIContent::Temp(S("a")), style, nullptr) == (Rect{0, 0, 40, 20}));
    // Layout recorded one entry, so a second request in the placing event has nothing left to
    // match.
    EXPECT_EQ("ArgumentException",
              RaisedKind([&] { GUILayoutUtility::GetRect(GUIContent::get_none(), style, nullptr); }));
    GUIUtility::EndGUI(1);
}

TEST_F(GUILayoutFakeTest, LabelsMeasureOnceWithTheMaximumOptionsAsLimits)
{
    GUIStyle* style = Sized(40.0f, 20.0f);
    BeginPass(Event::kLayout, 22);
    // Kinds 3 and 5 are the maximum width and height; they serve both as measuring limits and as
    // bounds of the entry.
    GUILayout::DoLabel(GUIContent::Temp(S("a")), style, Options({FloatOption(3, 60.0f), FloatOption(5, 9.0f)}));
    ASSERT_EQ(1u, s_Fake.constraints.size());
    EXPECT_EQ(60.0f, s_Fake.constraints[0].x);
    EXPECT_EQ(9.0f, s_Fake.constraints[0].y);
    GUIUtility::EndGUI(1);
    BeginPass(Event::kRepaint, 22);
    // Null options here show that the limits come from the recorded tree and not from the placing
    // call.
    GUILayout::DoLabel(GUIContent::Temp(S("a")), style, nullptr);
    // Still one: the placing event reuses the layout and does not measure again.
    EXPECT_EQ(1u, s_Fake.constraints.size());
    ASSERT_EQ(2u, s_Fake.labels.size());
    EXPECT_EQ(style->m_Ptr, s_Fake.labels[1].style);
    // The measured 40 by 20 becomes 60 by 9. The maximum width moves the upper end to 60, and the
    // maximum height pulls the 20 down to 9.
    EXPECT_TRUE(s_Fake.labels[1].position == (Rect{0, 0, 60, 9})); // the options bound the entry too
    GUIUtility::EndGUI(1);
}

TEST_F(GUILayoutFakeTest, FlexibleSpaceTakesTenThousandOfTenThousandAndOneShares)
{
    s_Fake.screenWidth = 10041; // 10001 points free beside a 40-point button
    GUIStyle* button = Sized(40.0f, 20.0f, true);
    // Both events must make the same calls in the same order, since the second pass matches
    // entries by position.
    for (int32_t type : {Event::kLayout, Event::kRepaint})
    {
        BeginPass(type, 23);
        GUILayout::BeginHorizontal(nullptr);
        GUILayout::DoButton(GUIContent::Temp(S("b")), button, nullptr);
        GUILayout::FlexibleSpace();
        GUILayout::EndHorizontal();
        GUIUtility::EndGUI(2);
    }
    ASSERT_EQ(2u, s_Fake.buttons.size()); // drawn by the engine in both events
    EXPECT_TRUE(s_Fake.buttons[0].position == (Rect{0, 0, 1, 1}));
    // The button has weight 1 and the space 10000, so of the 10001 free points the button gains
    // one and grows from 40 to 41.
    EXPECT_TRUE(s_Fake.buttons[1].position == (Rect{0, 0, 41, 20}));
    // The row is the first child of the pass's top-level group, and the cached tree can still be
    // read after the pass has ended.
    GUILayoutGroup* row = static_cast<GUILayoutGroup*>(GUILayoutUtility::SelectCache(23, false)->topLevel->At(0));
    EXPECT_EQ(10000, row->At(1)->stretchWidth);
    EXPECT_EQ(41.0f, row->At(1)->rect.m_XMin);
    EXPECT_EQ(10000.0f, row->At(1)->rect.m_Width);
    // An unstyled group draws nothing and takes no id.
    EXPECT_TRUE(s_Fake.idHints.empty());
}

TEST_F(GUILayoutFakeTest, AStyledGroupDrawsABoxOverItsRectangle)
{
    GUIStyle* frame = GUIStyle::New();
    for (int32_t type : {Event::kLayout, Event::kRepaint})
    {
        BeginPass(type, 24);
        // The content is the shared empty one, so the style alone is what makes the group draw its
        // box.
        GUILayout::BeginVertical(GUIContent::get_none(), frame, nullptr);
        GUILayout::DoLabel(GUIContent::Temp(S("x")), Sized(30.0f, 10.0f), nullptr);
        GUILayout::EndVertical();
        GUIUtility::EndGUI(1);
    }
    EXPECT_EQ(2u, s_Fake.idHints.size()); // a box id in each event
    // The box is drawn once although an id is taken in both events.
    ASSERT_EQ(1u, s_Fake.draws.size());
    EXPECT_EQ(frame->m_Ptr, s_Fake.draws[0].style);
    // The box is as wide as the group, which takes its 30 from the label inside.
    EXPECT_EQ(30.0f, s_Fake.draws[0].position.m_Width);
}

TEST_F(GUILayoutFakeTest, TreesAreKeptPerBehaviourAndPerWindow)
{
    // The lookup below takes its key by address, so the id needs an object of its own.
    static constexpr int32_t kRemovedLayoutID = 31;
    // Each id gets a different width, so a mixed-up tree would show in the rectangle it holds.
    const auto build = [&](int32_t id, float width)
    {
        BeginPass(Event::kLayout, id);
        GUILayoutUtility::GetRect(GUIContent::get_none(), Sized(width, 10.0f), nullptr);
        GUIUtility::EndGUI(1);
    };
    build(31, 40.0f);
    build(32, 70.0f);
    GUILayoutGroup* first = GUILayoutUtility::SelectCache(31, false)->topLevel;
    GUILayoutGroup* second = GUILayoutUtility::SelectCache(32, false)->topLevel;
    EXPECT_NE(first, second);
    EXPECT_EQ(40.0f, first->At(0)->rect.m_Width);
    EXPECT_EQ(70.0f, second->At(0)->rect.m_Width);
    // A window and a behaviour may share the id 31; the flag selects separate trees, and asking
    // for one leaves the other in place.
    EXPECT_NE(first, GUILayoutUtility::SelectCache(31, true)->topLevel);
    EXPECT_EQ(first, GUILayoutUtility::SelectCache(31, false)->topLevel);
    // A destroyed behaviour's tree goes; its window of the same id and the other behaviour's stay.
    GUILayoutGroup* window = GUILayoutUtility::SelectCache(31, true)->topLevel;
    GUILayoutUtility::RemoveCache(31);
    // Looked up directly in the stored layouts, because SelectCache would create a new tree for
    // the id and hide the removal.
    EXPECT_EQ(nullptr, GUILayoutUtility::s_StoredLayouts->FindValue(&kRemovedLayoutID));
    EXPECT_EQ(second, GUILayoutUtility::SelectCache(32, false)->topLevel);
    EXPECT_EQ(window, GUILayoutUtility::SelectCache(31, true)->topLevel);
    GUILayoutUtility::RemoveCache(31); // gone already: nothing happens
    // Selecting a removed id makes a new tree rather than bringing back the old one.
    EXPECT_NE(first, GUILayoutUtility::SelectCache(31, false)->topLevel);
    // The debugging description lists the children, indented, and leaves the indent as it was.
    const std::string text = U(first->ToString());
    EXPECT_NE(std::string::npos, text.find("GUILayoutGroup"));
    // A child's line starts after a line break with four spaces of indent.
    EXPECT_NE(std::string::npos, text.find("\n    ["));
    EXPECT_EQ(0, GUILayoutEntry::indent);
}

TEST_F(GUILayoutFakeTest, PlacingEventsMustAskForWhatTheLayoutEventRecorded)
{
    BeginPass(Event::kLayout, 25);
    GUILayoutUtility::GetRect(GUIContent::get_none(), Sized(10.0f, 10.0f), nullptr);
    GUIUtility::EndGUI(1);
    BeginPass(Event::kRepaint, 25);
    // Layout recorded a plain entry at this position, so asking for a group there is a mismatch.
    EXPECT_EQ("ArgumentException", RaisedKind([] { GUILayout::BeginHorizontal(nullptr); }));
    EXPECT_EQ("ArgumentException",
              RaisedKind([] { GUILayoutUtility::CreateGroupOfType(VantoEngine::SystemTypeOf<GUILayoutEntry>()); }));
    // A type derived from the group class is accepted, while the plain entry type above is refused
    // because it is no group.
    EXPECT_NE(nullptr, GUILayoutUtility::CreateGroupOfType(VantoEngine::SystemTypeOf<GUIScrollGroup>()));
}

// A window group nobody sized keeps the maximum it computed; a forced one keeps its size.
TEST_F(GUILayoutFakeTest, AnUnsizedTopLevelGroupTakesItsComputedMaximum)
{
    GUILayoutGroup* free = GUILayoutGroup::New();
    free->Add(Fixed(60.0f, 60.0f, 0));
    // Nothing gave this group a size, so it ends with the 60 by 10 computed from its one child.
    GUILayoutUtility::LayoutTopLevelGroup(free);
    EXPECT_EQ(60.0f, free->rect.m_Width);
    EXPECT_EQ(10.0f, free->rect.m_Height);
    GUILayoutGroup* forced = GUILayoutGroup::New();
    forced->Add(Fixed(60.0f, 60.0f, 0));
    // The width option sets both ends to 90, which the layout keeps although the child needs only
    // 60.
    forced->ApplyOptions(Options({GUILayout::Width(90.0f)}));
    GUILayoutUtility::LayoutTopLevelGroup(forced);
    EXPECT_EQ(90.0f, forced->rect.m_Width);
}
} // namespace guilayoutfaketests

namespace guilayoutfaketests
{
// A null entry put into a tree by hand: the placing event's request raises instead of reading through it.
TEST_F(GUILayoutFakeTest, ANullEntryInTheTreeRaisesWhenPlaced)
{
    // The two rounds cover the overload that measures a content and the one that takes fixed
    // sizes.
    for (int32_t form = 0; form < 2; ++form)
    {
        BeginPass(Event::kLayout, 31);
        GUILayoutUtility::get_current()->topLevel->Add(nullptr);
        // The layout itself runs when the pass ends, and that is where the null child is first
        // reached.
        EXPECT_EQ("NullReferenceException", RaisedKind([] { GUIUtility::EndGUI(1); }));
        // The tree with the null entry is still the one for id 31, so the placing pass meets it
        // again.
        BeginPass(Event::kRepaint, 31);
        EXPECT_EQ("NullReferenceException", RaisedKind(
                                                [form]
                                                {
                                                    if (form == 0)
                                                        GUILayoutUtility::GetRect(GUIContent::get_none(), Sized(5, 5),
                                                                                  nullptr);
                                                    else
                                                        GUILayoutUtility::GetRect(5.0f, 5.0f, Sized(5, 5), nullptr);
                                                }))
            << form;
        GUIUtility::EndGUI(1);
    }
}
} // namespace guilayoutfaketests

namespace guilayoutfaketests
{
// The children list is a public field: a script that clears it gets null references, not a crash.
TEST_F(GUILayoutFakeTest, AGroupWhoseChildrenListWasClearedRaises)
{
    using Call = void (*)(GUILayoutGroup*);
    // The lambdas capture nothing, so they convert to plain function pointers and fit in one
    // array.
    const Call calls[] = {
        [](GUILayoutGroup* g) { g->CalcWidth(); },
        [](GUILayoutGroup* g) { g->CalcHeight(); },
        [](GUILayoutGroup* g) { g->SetHorizontal(0.0f, 10.0f); },
        [](GUILayoutGroup* g) { g->SetVertical(0.0f, 10.0f); },
        [](GUILayoutGroup* g) { g->GetNext(); },
        [](GUILayoutGroup* g) { g->Add(Fixed(1.0f, 1.0f, 0)); },
        [](GUILayoutGroup* g) { g->ToString(); },
    };
    // Both directions are tried because the passes handle a group differently along its direction
    // and across it.
    for (const Call call : calls)
        for (const bool vertical : {true, false})
        {
            GUILayoutGroup* group = GUILayoutGroup::New();
            group->isVertical = vertical;
            group->entries = nullptr;
            EXPECT_EQ("NullReferenceException", RaisedKind([&] { call(group); })) << (&call - calls) << vertical;
        }
    // A child whose description raises leaves the shared indent as it was.
    GUILayoutGroup* broken = GUILayoutGroup::New();
    broken->entries = nullptr;
    GUILayoutGroup* parent = GUILayoutGroup::New();
    // The broken group sits one level down, so the raise comes while the parent has already
    // increased the indent for its children.
    parent->Add(broken);
    EXPECT_EQ("NullReferenceException", RaisedKind([&] { parent->ToString(); }));
    // The indent is static and shared by all entries; left raised, it would shift each later
    // description.
    EXPECT_EQ(0, GUILayoutEntry::indent);
}
} // namespace guilayoutfaketests

namespace guilayoutfaketests
{
// The stack of open groups is a public field of a cache: cleared by a script, it raises where it is used.
TEST_F(GUILayoutFakeTest, ACacheWhoseGroupStackWasClearedRaises)
{
    GUILayoutUtility::SelectCache(41, false)->layoutGroups = nullptr;
    // The event is set directly instead of through BeginPass, so that BeginGUI runs inside the
    // check that expects it to raise.
    CurrentEvent(Event::kLayout);
    EXPECT_EQ("NullReferenceException", RaisedKind([] { GUIUtility::BeginGUI(0, 41, 1); }));

    GUILayoutUtility::SelectCache(42, false)->layoutGroups = nullptr;
    // Unlike the Layout event above, Repaint starts without raising on the null stack; the first
    // use comes when a group is closed.
    BeginPass(Event::kRepaint, 42);
    EXPECT_EQ("NullReferenceException", RaisedKind([] { GUILayout::EndHorizontal(); }));
    // The event changes in the middle of the pass, with no new BeginGUI, which would raise on this
    // stack by itself as id 41 showed.
    CurrentEvent(Event::kLayout);
    GUILayoutUtility::get_current()->topLevel = GUILayoutGroup::New();
    EXPECT_EQ("NullReferenceException", RaisedKind([] { GUILayout::BeginVertical(nullptr); }));
    // Without new stacks, a later Layout pass on either id would raise in BeginGUI.
    for (const int32_t id : {41, 42}) // the caches outlive the test
        GUILayoutUtility::SelectCache(id, false)->layoutGroups = scriptrt::Stack::New();
}
} // namespace guilayoutfaketests
