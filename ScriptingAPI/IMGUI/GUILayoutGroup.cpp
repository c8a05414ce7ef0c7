/*
 * Lays out groups of immediate-mode GUI entries as rows or columns: sizes are measured from the
 * children upwards, then room is handed from the parent downwards. The passes build on each other
 * in the order CalcWidth, SetHorizontal, CalcHeight, SetVertical; a Calc pass leaves child size
 * totals and stretch weights in the group, and the matching Set pass divides the given room by
 * them. Add fills the entry list and GetNext reads it back in the same order through a cursor. The
 * scroll variant wraps the four passes to show its parent a small size while its children get
 * their full content size.
 */
#include "ScriptingAPI/IMGUI/GUILayoutGroup.h"

#include <string>

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/IMGUI/Event.h"
#include "ScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
// The spacer entries of flexible space: they add their size but neither spacing nor margins. Compared
// with the utility's field, which exists once anything made a spacer; before that nothing is one.
bool IsSpace(const GUILayoutEntry* child)
{
    // Without the null test, a child that has no style would match the utility's field while that
    // is still null, and would be laid out as a spacer.
    return child->m_Style != nullptr && child->m_Style == GUILayoutUtility::s_SpaceStyle;
}

// The list may hold null entries, so the passes fetch their children here and raise a null
// reference instead of dereferencing one.
GUILayoutEntry* Child(scriptrt::List<GUILayoutEntry*>* entries, int32_t index)
{
    GUILayoutEntry* child = (*entries)[index];
    if (child == nullptr)
        RaiseNullReference();
    return child;
}

// CalcWidth, SetHorizontal and CalcHeight call this before anything else reads the style, so their
// later direct uses of m_Style rely on the check made here.
RectOffset* Padding(GUIStyle* style)
{
    if (style == nullptr)
        RaiseNullReference();
    return style->get_padding();
}

// The margin comes from the child itself, not from its style, because a nested group can report
// margins it took over from its own children.
RectOffset* MarginOf(GUILayoutEntry* child)
{
    RectOffset* margin = child->get_margin();
    if (margin == nullptr)
        RaiseNullReference();
    return margin;
}

// The scroll passes reserve this margin next to the bar's fixed size: the left side for a vertical
// bar, the top side for a horizontal one.
RectOffset* ScrollbarStyleMargin(GUIStyle* scrollbar)
{
    if (scrollbar == nullptr)
        RaiseNullReference();
    return scrollbar->get_margin();
}

// Stretch weights and margins are caller-given ints: their sums wrap as the scripting runtime's unchecked
// integer arithmetic does instead of overflowing.
int32_t WrappingSum(int32_t lhs, int32_t rhs)
{
    // Signed overflow is undefined in C++ while unsigned arithmetic wraps, so the addition is done
    // unsigned: 2147483647 + 1 gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(lhs) + static_cast<uint32_t>(rhs));
}

// A child placed across the group: its full room when it stretches, else clamped to its range.
float Fit(const GUILayoutEntry* child, float room, bool horizontal)
{
    // With 184 of room, a child ranging from 50 to 100 gets 100, a stretching one gets 184, and
    // one with a minimum of 200 gets 200 and sticks out of the group.
    if (horizontal)
        return child->stretchWidth != 0 ? room : Mathf::Clamp(room, child->minWidth, child->maxWidth);
    return child->stretchHeight != 0 ? room : Mathf::Clamp(room, child->minHeight, child->maxHeight);
}
} // namespace

// ---- GUILayoutGroup -------------------------------------------------------------------------------

GUILayoutGroup* GUILayoutGroup::New()
{
    // Allocation and construction are separate steps. Construct has to run before the object is
    // used, as it creates the entry list and the margin object.
    auto* made = static_cast<GUILayoutGroup*>(scriptrt::ObjectNew(StaticClass()));
    made->Construct();
    return made;
}

void GUILayoutGroup::Construct()
{
    entries = scriptrt::List<GUILayoutEntry*>::New();
    // ApplyStyleSettings, CalcWidth and CalcHeight write through this object without creating it,
    // so it has to exist before any style is applied or any pass runs.
    ownMargin = RectOffset::New();
    isVertical = true;
    resetCoords = false;
    spacing = 0.0f;
    windowID = -1;
    cursor = 0;
    stretchableCountX = stretchableCountY = 100;
    heightOptionGiven = widthOptionGiven = false;
    childMinWidth = childMaxWidth = childMinHeight = childMaxHeight = 100.0f;
    GUILayoutEntry::Construct(0.0f, 0.0f, 0.0f, 0.0f, GUIStyle::get_none());
}

// The field is open to scripts under the name "entries", so it can be null at any time; each
// access in the passes goes through this check.
scriptrt::List<GUILayoutEntry*>* GUILayoutGroup::Entries() const
{
    if (entries == nullptr)
        RaiseNullReference();
    return entries;
}

void GUILayoutGroup::Add(GUILayoutEntry* entry)
{
    Entries()->Add(entry);
}

// Hands out entries in the order they were added and moves the cursor on by one. A caller
// therefore has to ask for its controls in the same order, and no more of them, than were added to
// the group.
GUILayoutEntry* GUILayoutGroup::GetNext()
{
    if (cursor < Entries()->Count())
        return (*Entries())[cursor++];
    // The cursor has run past the end, so the event is looked up only for the message; -1 stands
    // in when there is no current event. The cursor itself does not move.
    Event* current = Event::get_current();
    const int32_t rawType = current != nullptr ? current->get_rawType() : -1;
    scriptrt::RaiseCoreException("ArgumentException",
                                 "Getting control %d's position in a group with only %d controls when doing event %d",
                                 cursor, Entries()->Count(), rawType);
}

void GUILayoutGroup::ApplyStyleSettings(GUIStyle* style)
{
    GUILayoutEntry::ApplyStyleSettings(style);
    // The four sides are copied into the group's own object rather than sharing the style's.
    // CalcWidth and CalcHeight may overwrite them later, which would otherwise change the style
    // for each user of it.
    RectOffset* margin = style->get_margin();
    ownMargin->set_left(margin->get_left());
    ownMargin->set_right(margin->get_right());
    ownMargin->set_top(margin->get_top());
    ownMargin->set_bottom(margin->get_bottom());
}

void GUILayoutGroup::ApplyOptions(GUILayoutOptions* options)
{
    // Null means that no options were given, and the flags and spacing keep their values.
    if (options == nullptr)
        return;
    GUILayoutEntry::ApplyOptions(options);
    for (size_t i = 0; i < options->Length(); ++i)
    {
        const GUILayoutOption* option = (*options)[i];
        switch (option->type)
        {
        case GUILayoutOption::kFixedWidth:
        case GUILayoutOption::kMinWidth:
        case GUILayoutOption::kMaxWidth:
            // Only the fact that a width option was given is noted here; its value is not read in
            // this loop.
            widthOptionGiven = true;
            break;
        case GUILayoutOption::kFixedHeight:
        case GUILayoutOption::kMinHeight:
        case GUILayoutOption::kMaxHeight:
            heightOptionGiven = true;
            break;
        case GUILayoutOption::kSpacing:
            // The option carries an int while the passes add spacing up as a float. If spacing is
            // given more than once, the last one wins.
            spacing = static_cast<float>(option->IntValue());
            break;
        default:
            break;
        }
    }
}

// Measures the children first, then derives the group's own range, margins and stretch weight from
// them. childMinWidth, childMaxWidth and stretchableCountX are left behind for SetHorizontal.
void GUILayoutGroup::CalcWidth()
{
    RectOffset* padding = Padding(m_Style);
    const int32_t count = Entries()->Count();
    // With no children the width is just the padding. The early return also keeps the code below
    // from asking for a first child that does not exist.
    if (count == 0)
    {
        maxWidth = minWidth = static_cast<float>(padding->get_horizontal());
        return;
    }
    // The totals are rebuilt from zero on each pass, otherwise a repeated measurement would add to
    // the previous one.
    childMinWidth = childMaxWidth = 0.0f;
    stretchableCountX = 0;
    int32_t leftMargin = 0, rightMargin = 0;
    if (isVertical)
    {
        bool first = true;
        for (int32_t i = 0; i < count; ++i)
        {
            GUILayoutEntry* child = Child(Entries(), i);
            child->CalcWidth();
            RectOffset* margin = MarginOf(child);
            if (!IsSpace(child))
            {
                // The first real child seeds the margins. Starting the minimum from the initial 0
                // instead would hold it at 0 for any positive margins.
                if (first)
                {
                    leftMargin = margin->get_left();
                    rightMargin = margin->get_right();
                }
                else
                {
                    leftMargin = Mathf::Min(margin->get_left(), leftMargin);
                    rightMargin = Mathf::Min(margin->get_right(), rightMargin);
                }
                // In a column the widest child counts together with its margins, since a narrower
                // child with large margins can need more room than a wider one.
                const auto horizontal = static_cast<float>(margin->get_horizontal());
                childMinWidth = Mathf::Max(child->minWidth + horizontal, childMinWidth);
                childMaxWidth = Mathf::Max(child->maxWidth + horizontal, childMaxWidth);
                first = false;
            }
            // Spacers are counted too, as their stretch weight is what makes flexible space grow.
            stretchableCountX = WrappingSum(stretchableCountX, child->stretchWidth);
        }
        // The margin shared by all real children is taken out again, because it is added back as
        // padding or passed to the parent. Widths 100 and 80 with margins of 4 and 10 on both
        // sides need 108 and 100; less 4 + 4 that leaves 100.
        childMinWidth -= static_cast<float>(WrappingSum(leftMargin, rightMargin));
        childMaxWidth -= static_cast<float>(WrappingSum(leftMargin, rightMargin));
    }
    else
    {
        int32_t lastMargin = 0;
        bool first = true;
        for (int32_t i = 0; i < count; ++i)
        {
            GUILayoutEntry* child = Child(Entries(), i);
            child->CalcWidth();
            RectOffset* margin = MarginOf(child);
            if (!IsSpace(child))
            {
                // Neighbouring margins overlap instead of adding up: a right margin of 6 next to a
                // left margin of 10 gives a gap of 10. The first real child has no gap, as its
                // left margin belongs to the group's edge.
                const auto gap = static_cast<float>(first ? 0 : Mathf::Max(lastMargin, margin->get_left()));
                childMinWidth += child->minWidth + spacing + gap;
                childMaxWidth += child->maxWidth + spacing + gap;
                lastMargin = margin->get_right();
                first = false;
            }
            else
            {
                childMinWidth += child->minWidth;
                childMaxWidth += child->maxWidth;
            }
            stretchableCountX = WrappingSum(stretchableCountX, child->stretchWidth);
        }
        // Each real child added one spacing, which is one more than there are gaps between them.
        // Widths 50 and 30 with spacing 5 and a gap of 10 sum to 100, and 95 remains.
        childMinWidth -= spacing;
        childMaxWidth -= spacing;
        leftMargin = MarginOf(Child(Entries(), 0))->get_left();
        // lastMargin comes from the last real child, so a trailing spacer does not replace the
        // right margin.
        rightMargin = lastMargin;
    }

    float leftPadding = 0.0f, rightPadding = 0.0f;
    if (m_Style != GUIStyle::get_none() || heightOptionGiven)
    {
        // Padding and the children's outer margin overlap as well, so only the larger one takes up
        // room: padding 6 with margin 4 gives 6.
        leftPadding = static_cast<float>(Mathf::Max(padding->get_left(), leftMargin));
        rightPadding = static_cast<float>(Mathf::Max(padding->get_right(), rightMargin));
    }
    else
    {
        // Here the group adds no edge of its own. The children's outer margins become the group's,
        // so its parent spaces it as if the children stood there directly.
        ownMargin->set_left(leftMargin);
        ownMargin->set_right(rightMargin);
    }
    minWidth = Mathf::Max(minWidth, childMinWidth + leftPadding + rightPadding);
    // A maximum of zero means that none has been set, so the content decides the maximum and the
    // stretch weights of the children and the style add up. Any other maximum switches stretching
    // off.
    if (maxWidth == 0.0f)
    {
        stretchWidth = WrappingSum(stretchWidth, WrappingSum(stretchableCountX, m_Style->get_stretchWidth() ? 1 : 0));
        maxWidth = childMaxWidth + leftPadding + rightPadding;
    }
    else
    {
        stretchWidth = 0;
    }
    // A given maximum below the needed minimum gives way, which keeps the range valid for the
    // parent's interpolation.
    maxWidth = Mathf::Max(maxWidth, minWidth);
    const float fixedWidth = m_Style->get_fixedWidth();
    // A fixed width in the style comes last and so overrides both the content and any given
    // options.
    if (fixedWidth != 0.0f)
    {
        maxWidth = minWidth = fixedWidth;
        stretchWidth = 0;
    }
}

// Places the children within the given room, using the totals from CalcWidth. A column gives each
// child the full width, while a row divides the width among its children.
void GUILayoutGroup::SetHorizontal(float x, float width)
{
    GUILayoutEntry::SetHorizontal(x, width);
    // The base call above still receives the real position. Only the children start from zero,
    // which makes their coordinates relative to this group.
    if (resetCoords)
        x = 0.0f;
    RectOffset* padding = Padding(m_Style);
    const int32_t count = Entries()->Count();
    const bool styled = m_Style != GUIStyle::get_none();
    if (isVertical)
    {
        if (styled)
        {
            for (int32_t i = 0; i < count; ++i)
            {
                GUILayoutEntry* child = Child(Entries(), i);
                RectOffset* margin = MarginOf(child);
                // This is the same overlap of margin and padding as in CalcWidth, but per child.
                // With width 200, padding 6 and margins of 4 left and 10 right, the child starts
                // at 6 and has 184 of room.
                const auto left = static_cast<float>(Mathf::Max(margin->get_left(), padding->get_left()));
                const auto right = static_cast<float>(Mathf::Max(margin->get_right(), padding->get_right()));
                child->SetHorizontal(x + left, Fit(child, width - right - left, true));
            }
        }
        else
        {
            RectOffset* own = get_margin();
            // The group's margin is the smallest of its children's, so the room is first widened
            // by it and each child then takes off its own. At x 20, width 100 and a group margin
            // of 4, a child with margins of 10 starts at 26 with 88 of room.
            const float base = x - static_cast<float>(own->get_left());
            const float room = width + static_cast<float>(own->get_horizontal());
            for (int32_t i = 0; i < count; ++i)
            {
                GUILayoutEntry* child = Child(Entries(), i);
                RectOffset* margin = MarginOf(child);
                child->SetHorizontal(base + static_cast<float>(margin->get_left()),
                                     Fit(child, room - static_cast<float>(margin->get_horizontal()), true));
            }
        }
        return;
    }

    if (styled)
    {
        auto left = static_cast<float>(padding->get_left());
        auto right = static_cast<float>(padding->get_right());
        // An empty row has no outer children to ask for margins, so its padding stands alone.
        if (count != 0)
        {
            left = Mathf::Max(left, static_cast<float>(MarginOf(Child(Entries(), 0))->get_left()));
            right = Mathf::Max(right, static_cast<float>(MarginOf(Child(Entries(), count - 1))->get_right()));
        }
        x += left;
        width -= right + left;
    }
    width -= spacing * static_cast<float>(count - 1);
    float t = 0.0f;
    // t tells how far the children move from minimum to maximum size. With 150 of width and totals
    // of 100 and 300, t is 0.25, and a child ranging from 20 to 60 gets 30. Equal totals would
    // divide by zero, so t stays 0.
    if (childMinWidth != childMaxWidth)
        t = Mathf::Clamp((width - childMinWidth) / (childMaxWidth - childMinWidth), 0.0f, 1.0f);
    float extra = 0.0f;
    // Room beyond all maximums is shared by stretch weight: 100 left over with a total weight of 4
    // gives 25 per unit, so a child of weight 2 grows by 50. A total of zero leaves the room
    // unused.
    if (width > childMaxWidth && stretchableCountX > 0)
        extra = (width - childMaxWidth) / static_cast<float>(stretchableCountX);
    int32_t lastMargin = 0;
    bool first = true;
    for (int32_t i = 0; i < count; ++i)
    {
        GUILayoutEntry* child = Child(Entries(), i);
        const float w =
            Mathf::Lerp(child->minWidth, child->maxWidth, t) + extra * static_cast<float>(child->stretchWidth);
        if (!IsSpace(child))
        {
            RectOffset* margin = MarginOf(child);
            // The first real child adds no margin here, because the edge was already accounted for
            // by the inset above or by the group's own margin.
            const int32_t leading = first ? 0 : margin->get_left();
            x += static_cast<float>(Mathf::Max(lastMargin, leading));
            lastMargin = margin->get_right();
            first = false;
        }
        // Only the values handed to the child are rounded, while x runs on unrounded, so errors do
        // not build up. Three children of 33.3 without spacing start at 0, 33 and 67.
        child->SetHorizontal(Mathf::Round(x), Mathf::Round(w));
        x += w + spacing;
    }
}

// Works like CalcWidth with the axes swapped: here a column adds its children up and a row takes
// the tallest. It runs after the widths are set, because a child's height may depend on its width.
void GUILayoutGroup::CalcHeight()
{
    RectOffset* padding = Padding(m_Style);
    const int32_t count = Entries()->Count();
    if (count == 0)
    {
        maxHeight = minHeight = static_cast<float>(padding->get_vertical());
        return;
    }
    childMinHeight = childMaxHeight = 0.0f;
    stretchableCountY = 0;
    int32_t topMargin = 0, bottomMargin = 0;
    if (isVertical)
    {
        int32_t lastMargin = 0;
        bool first = true;
        for (int32_t i = 0; i < count; ++i)
        {
            GUILayoutEntry* child = Child(Entries(), i);
            child->CalcHeight();
            RectOffset* margin = MarginOf(child);
            if (!IsSpace(child))
            {
                // Heights of 20 and 20 with spacing 4, a bottom margin of 3 and a top margin of 5
                // come to 49 after the last spacing is removed. A spacer of 10 between them makes
                // it 59, and the margin gap is still counted once.
                const auto gap = static_cast<float>(first ? 0 : Mathf::Max(lastMargin, margin->get_top()));
                childMinHeight += child->minHeight + spacing + gap;
                childMaxHeight += child->maxHeight + spacing + gap;
                lastMargin = margin->get_bottom();
                first = false;
            }
            else
            {
                childMinHeight += child->minHeight;
                childMaxHeight += child->maxHeight;
            }
            stretchableCountY = WrappingSum(stretchableCountY, child->stretchHeight);
        }
        childMinHeight -= spacing;
        childMaxHeight -= spacing;
        topMargin = MarginOf(Child(Entries(), 0))->get_top();
        bottomMargin = lastMargin;
    }
    else
    {
        bool first = true;
        for (int32_t i = 0; i < count; ++i)
        {
            GUILayoutEntry* child = Child(Entries(), i);
            child->CalcHeight();
            RectOffset* margin = MarginOf(child);
            if (!IsSpace(child))
            {
                if (first)
                {
                    topMargin = margin->get_top();
                    bottomMargin = margin->get_bottom();
                }
                else
                {
                    topMargin = Mathf::Min(margin->get_top(), topMargin);
                    bottomMargin = Mathf::Min(margin->get_bottom(), bottomMargin);
                }
                // Only bare heights are compared in a row, and the smallest margins are kept apart
                // for the group's edge. Heights 20 and 30 with margins of 2 and 6 give 30, with 2
                // at the top and bottom.
                childMinHeight = Mathf::Max(child->minHeight, childMinHeight);
                childMaxHeight = Mathf::Max(child->maxHeight, childMaxHeight);
                first = false;
            }
            stretchableCountY = WrappingSum(stretchableCountY, child->stretchHeight);
        }
    }

    float topPadding = 0.0f, bottomPadding = 0.0f;
    if (m_Style != GUIStyle::get_none() || widthOptionGiven)
    {
        topPadding = static_cast<float>(Mathf::Max(padding->get_top(), topMargin));
        bottomPadding = static_cast<float>(Mathf::Max(padding->get_bottom(), bottomMargin));
    }
    else
    {
        ownMargin->set_top(topMargin);
        ownMargin->set_bottom(bottomMargin);
    }
    minHeight = Mathf::Max(minHeight, childMinHeight + topPadding + bottomPadding);
    if (maxHeight == 0.0f)
    {
        stretchHeight =
            WrappingSum(stretchHeight, WrappingSum(stretchableCountY, m_Style->get_stretchHeight() ? 1 : 0));
        maxHeight = childMaxHeight + topPadding + bottomPadding;
    }
    else
    {
        stretchHeight = 0;
    }
    maxHeight = Mathf::Max(maxHeight, minHeight);
    const float fixedHeight = m_Style->get_fixedHeight();
    if (fixedHeight != 0.0f)
    {
        maxHeight = minHeight = fixedHeight;
        stretchHeight = 0;
    }
}

// Needs the totals of CalcHeight and mirrors SetHorizontal: a row gives each child the full
// height, while a column divides the height among its children.
void GUILayoutGroup::SetVertical(float y, float height)
{
    GUILayoutEntry::SetVertical(y, height);
    const int32_t count = Entries()->Count();
    // Nothing is left to place, and the lookups of the first and last child further down depend on
    // there being at least one.
    if (count == 0)
        return;
    RectOffset* padding = Padding(m_Style);
    if (resetCoords)
        y = 0.0f;
    const bool styled = m_Style != GUIStyle::get_none();
    if (!isVertical)
    {
        if (styled)
        {
            for (int32_t i = 0; i < count; ++i)
            {
                GUILayoutEntry* child = Child(Entries(), i);
                RectOffset* margin = MarginOf(child);
                const auto top = static_cast<float>(Mathf::Max(margin->get_top(), padding->get_top()));
                const auto bottom = static_cast<float>(Mathf::Max(margin->get_bottom(), padding->get_bottom()));
                child->SetVertical(y + top, Fit(child, height - bottom - top, false));
            }
        }
        else
        {
            RectOffset* own = get_margin();
            const float base = y - static_cast<float>(own->get_top());
            const float room = height + static_cast<float>(own->get_vertical());
            for (int32_t i = 0; i < count; ++i)
            {
                GUILayoutEntry* child = Child(Entries(), i);
                RectOffset* margin = MarginOf(child);
                child->SetVertical(base + static_cast<float>(margin->get_top()),
                                   Fit(child, room - static_cast<float>(margin->get_vertical()), false));
            }
        }
        return;
    }

    if (styled)
    {
        auto top = static_cast<float>(padding->get_top());
        auto bottom = static_cast<float>(padding->get_bottom());
        top = Mathf::Max(top, static_cast<float>(MarginOf(Child(Entries(), 0))->get_top()));
        bottom = Mathf::Max(bottom, static_cast<float>(MarginOf(Child(Entries(), count - 1))->get_bottom()));
        y += top;
        height -= bottom + top;
    }
    height -= spacing * static_cast<float>(count - 1);
    float t = 0.0f;
    if (childMinHeight != childMaxHeight)
        t = Mathf::Clamp((height - childMinHeight) / (childMaxHeight - childMinHeight), 0.0f, 1.0f);
    float extra = 0.0f;
    if (height > childMaxHeight && stretchableCountY > 0)
        extra = (height - childMaxHeight) / static_cast<float>(stretchableCountY);
    int32_t lastMargin = 0;
    bool first = true;
    for (int32_t i = 0; i < count; ++i)
    {
        GUILayoutEntry* child = Child(Entries(), i);
        const float h =
            Mathf::Lerp(child->minHeight, child->maxHeight, t) + extra * static_cast<float>(child->stretchHeight);
        // A spacer leaves lastMargin alone, so the margin of the child before it still counts
        // against that of the child after it.
        if (!IsSpace(child))
        {
            RectOffset* margin = MarginOf(child);
            const int32_t leading = first ? 0 : margin->get_top();
            y += static_cast<float>(Mathf::Max(lastMargin, leading));
            lastMargin = margin->get_bottom();
            first = false;
        }
        child->SetVertical(Mathf::Round(y), Mathf::Round(h));
        y += h + spacing;
    }
}

std::string GUILayoutGroup::DescribeTree()
{
    std::string text = Describe() + " | child min height " + std::to_string(childMinHeight) + " {\n";
    // Taken before the indent is raised, so that the closing brace lines up with the group and not
    // with its children.
    const std::string outer = IndentPrefix();
    scriptrt::List<GUILayoutEntry*>* children = Entries();
    // A child's description may raise: the shared indent is lowered again either way.
    struct IndentScope
    {
        IndentScope() { indent += 4; }
        ~IndentScope() { indent -= 4; }
    } scope;
    for (int32_t i = 0; i < children->Count(); ++i)
    {
        GUILayoutEntry* child = (*children)[i];
        // A nested group describes its own subtree through this call, four columns deeper per
        // level. Null entries are printed instead of raising, so a damaged tree can still be
        // shown.
        text += (child != nullptr ? scriptrt::StringToUTF8(child->ToString()) : std::string("<null>")) + "\n";
    }
    return text + outer + "}";
}

scriptrt::String* GUILayoutGroup::ToString()
{
    return scriptrt::StringNew(DescribeTree().c_str());
}

// ---- GUIScrollGroup -------------------------------------------------------------------------------

GUIScrollGroup* GUIScrollGroup::New()
{
    auto* made = static_cast<GUIScrollGroup*>(scriptrt::ObjectNew(StaticClass()));
    made->Construct();
    return made;
}

void GUIScrollGroup::Construct()
{
    allowHorizontalScroll = true;
    allowVerticalScroll = true;
    GUILayoutGroup::Construct();
}

// Measures the content freely, keeps the result in calcMinWidth and calcMaxWidth for
// SetHorizontal, and then puts a smaller range in minWidth and maxWidth for the parent.
void GUIScrollGroup::CalcWidth()
{
    const float savedMin = minWidth;
    const float savedMax = maxWidth;
    if (allowHorizontalScroll)
    {
        // Zero makes the base pass treat the limits as not given, so they constrain the view but
        // not the content inside it.
        minWidth = 0.0f;
        maxWidth = 0.0f;
    }
    GUILayoutGroup::CalcWidth();
    calcMinWidth = minWidth;
    calcMaxWidth = maxWidth;
    if (!allowHorizontalScroll)
        return;
    // Its parent sees a narrow scroll view unless a minimum was given.
    if (minWidth > 32.0f)
        minWidth = 32.0f;
    // Content that needs 250 leaves calcMinWidth at 250 and minWidth at 32, or at the given
    // minimum if there was one.
    if (savedMin != 0.0f)
        minWidth = savedMin;
    if (savedMax != 0.0f)
    {
        maxWidth = savedMax;
        stretchWidth = 0;
    }
}

// Decides whether a horizontal scrollbar is needed. The result feeds the vertical passes, which
// reserve the height of the bar.
void GUIScrollGroup::SetHorizontal(float x, float width)
{
    float clientRoom = width;
    if (needsVerticalScrollbar)
    {
        if (verticalScrollbar == nullptr)
            RaiseNullReference();
        // The vertical bar takes its width and left margin from the content: 200 with a bar of 15
        // and a margin of 1 leaves 184.
        clientRoom = clientRoom - verticalScrollbar->get_fixedWidth() -
                     static_cast<float>(ScrollbarStyleMargin(verticalScrollbar)->get_left());
    }
    if (allowHorizontalScroll && clientRoom < calcMinWidth)
    {
        // The children are laid out at the full content width although less is visible. With 184
        // of room and a minimum of 250, clientWidth becomes 250 while the rect keeps the visible
        // width.
        needsHorizontalScrollbar = true;
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
        GUILayoutGroup::SetHorizontal(x, calcMinWidth);
        // The base call was given the content width, so the rect is set back to what the parent
        // granted.
        rect.m_Width = width;
        clientWidth = calcMinWidth;
        return;
    }
    needsHorizontalScrollbar = false;
    if (allowHorizontalScroll)
    {
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
    }
    GUILayoutGroup::SetHorizontal(x, clientRoom);
    rect.m_Width = width;
    clientWidth = clientRoom;
}

// Has to run after SetHorizontal, which sets needsHorizontalScrollbar for this pass.
void GUIScrollGroup::CalcHeight()
{
    const float savedMin = minHeight;
    const float savedMax = maxHeight;
    if (allowVerticalScroll)
    {
        minHeight = 0.0f;
        maxHeight = 0.0f;
    }
    GUILayoutGroup::CalcHeight();
    // Stored before the bar's height is added, since SetVertical takes the bar off the room and
    // compares what remains with the content alone.
    calcMinHeight = minHeight;
    calcMaxHeight = maxHeight;
    if (needsHorizontalScrollbar)
    {
        if (horizontalScrollbar == nullptr)
            RaiseNullReference();
        const float scrollbar = horizontalScrollbar->get_fixedHeight() +
                                static_cast<float>(ScrollbarStyleMargin(horizontalScrollbar)->get_top());
        minHeight += scrollbar;
        maxHeight += scrollbar;
    }
    if (!allowVerticalScroll)
        return;
    if (minHeight > 32.0f)
        minHeight = 32.0f;
    if (savedMin != 0.0f)
        minHeight = savedMin;
    if (savedMax != 0.0f)
    {
        maxHeight = savedMax;
        stretchHeight = 0;
    }
}

void GUIScrollGroup::SetVertical(float y, float height)
{
    float clientRoom = height;
    if (needsHorizontalScrollbar)
    {
        if (horizontalScrollbar == nullptr)
            RaiseNullReference();
        clientRoom -= horizontalScrollbar->get_fixedHeight() +
                      static_cast<float>(ScrollbarStyleMargin(horizontalScrollbar)->get_top());
    }
    if (allowVerticalScroll && clientRoom < calcMinHeight)
    {
        // With neither bar reserved so far, the children were given the full width and have to be
        // laid out again beside the vertical bar. As needsVerticalScrollbar is false in here,
        // SetHorizontal does not take the bar off a second time.
        if (!needsHorizontalScrollbar && !needsVerticalScrollbar)
        {
            // Room for a vertical scrollbar: the width pass runs again on the narrower client.
            if (verticalScrollbar == nullptr)
                RaiseNullReference();
            clientWidth = rect.m_Width - verticalScrollbar->get_fixedWidth() -
                          static_cast<float>(ScrollbarStyleMargin(verticalScrollbar)->get_left());
            // The content never gets less than its minimum width, which also keeps the repeated
            // SetHorizontal from turning on the horizontal scrollbar.
            if (clientWidth < calcMinWidth)
                clientWidth = calcMinWidth;
            const float visibleWidth = rect.m_Width;
            SetHorizontal(rect.m_XMin, clientWidth);
            // A narrower client can make the children taller, so calcMinHeight is measured again
            // before it is used below.
            CalcHeight();
            rect.m_Width = visibleWidth;
        }
        // The content range is put in only for the base pass, and the range meant for the parent
        // is restored afterwards.
        const float keptMin = minHeight;
        const float keptMax = maxHeight;
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
        GUILayoutGroup::SetVertical(y, calcMinHeight);
        minHeight = keptMin;
        maxHeight = keptMax;
        // As in the horizontal pass, the rect holds the visible size and clientHeight the scrolled
        // one: a height of 100 over content of 300 gives 100 and 300.
        rect.m_Height = height;
        clientHeight = calcMinHeight;
        return;
    }
    if (allowVerticalScroll)
    {
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
    }
    GUILayoutGroup::SetVertical(y, clientRoom);
    rect.m_Height = height;
    clientHeight = clientRoom;
}

// ---- Registration ---------------------------------------------------------------------------------

SCRIPTRT_CLASS(GUILayoutGroup, "VantoEngine.dll", "VantoEngine", "GUILayoutGroup", GUILayoutEntry)
{
    using Self = GUILayoutGroup;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.AddField("entries", &Self::entries);
    c.AddField("isVertical", &Self::isVertical);
    c.AddField("resetCoords", &Self::resetCoords);
    c.AddField("spacing", &Self::spacing);
    c.AddField("windowID", &Self::windowID);
    // The strings are the names the scripting runtime knows, and several differ from the C++
    // members. Renaming a member here leaves the script side untouched, but changing a string does
    // not.
    c.AddField("m_Cursor", &Self::cursor, scriptrt::kFieldPrivate);
    c.AddField("m_StretchableCountX", &Self::stretchableCountX, scriptrt::kFieldPrivate);
    c.AddField("m_StretchableCountY", &Self::stretchableCountY, scriptrt::kFieldPrivate);
    c.AddField("m_HeightOptionGiven", &Self::heightOptionGiven, scriptrt::kFieldPrivate);
    c.AddField("m_WidthOptionGiven", &Self::widthOptionGiven, scriptrt::kFieldPrivate);
    c.AddField("m_ChildMinWidth", &Self::childMinWidth, scriptrt::kFieldPrivate);
    c.AddField("m_ChildMaxWidth", &Self::childMaxWidth, scriptrt::kFieldPrivate);
    c.AddField("m_ChildMinHeight", &Self::childMinHeight, scriptrt::kFieldPrivate);
    c.AddField("m_ChildMaxHeight", &Self::childMaxHeight, scriptrt::kFieldPrivate);
    c.AddField("m_OwnMargin", &Self::ownMargin, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Add>("Add");
    c.AddMethod<&Self::ResetCursor>("ResetCursor");
    c.AddMethod<&Self::GetNext>("GetNext");
    // Marked virtual so that calls made through the base entry type reach the group's version; the
    // four layout passes depend on this for nested groups.
    c.AddMethod<&Self::get_margin>("get_margin", kVirtual);
    c.AddMethod<&Self::ApplyStyleSettings>("ApplyStyleSettings", kVirtual);
    c.AddMethod<&Self::ApplyOptions>("ApplyOptions", kVirtual);
    c.AddMethod<&Self::CalcWidth>("CalcWidth", kVirtual);
    c.AddMethod<&Self::SetHorizontal>("SetHorizontal", kVirtual);
    c.AddMethod<&Self::CalcHeight>("CalcHeight", kVirtual);
    c.AddMethod<&Self::SetVertical>("SetVertical", kVirtual);
    c.AddMethod<&Self::ToString>("ToString", kVirtual);
}

SCRIPTRT_CLASS(GUIScrollGroup, "VantoEngine.dll", "VantoEngine", "GUIScrollGroup", GUILayoutGroup)
{
    using Self = GUIScrollGroup;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    // No script class may derive from the scroll group.
    c.Sealed();
    c.AddField("calcMinWidth", &Self::calcMinWidth);
    c.AddField("calcMaxWidth", &Self::calcMaxWidth);
    c.AddField("calcMinHeight", &Self::calcMinHeight);
    c.AddField("calcMaxHeight", &Self::calcMaxHeight);
    c.AddField("clientWidth", &Self::clientWidth);
    c.AddField("clientHeight", &Self::clientHeight);
    c.AddField("allowHorizontalScroll", &Self::allowHorizontalScroll);
    c.AddField("allowVerticalScroll", &Self::allowVerticalScroll);
    c.AddField("needsHorizontalScrollbar", &Self::needsHorizontalScrollbar);
    c.AddField("needsVerticalScrollbar", &Self::needsVerticalScrollbar);
    c.AddField("horizontalScrollbar", &Self::horizontalScrollbar);
    c.AddField("verticalScrollbar", &Self::verticalScrollbar);
    c.AddMethod<&Self::Construct>(".ctor");
    // Only the four passes are registered again, under the same names as in the base group; Add,
    // GetNext and the rest are inherited.
    c.AddMethod<&Self::CalcWidth>("CalcWidth", kVirtual);
    c.AddMethod<&Self::SetHorizontal>("SetHorizontal", kVirtual);
    c.AddMethod<&Self::CalcHeight>("CalcHeight", kVirtual);
    c.AddMethod<&Self::SetVertical>("SetVertical", kVirtual);
}
} // namespace VantoEngine
