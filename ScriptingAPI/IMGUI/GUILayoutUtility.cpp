/*
 * Builds, lays out and replays the rectangles of automatically placed controls. SelectCache finds
 * the cache of a behaviour or window and copies its three pointers into s_Current, through which
 * the other methods work. In a layout event Begin or BeginWindow starts a new tree,
 * BeginLayoutGroup and DoGetRect add to the innermost open group, and Layout or LayoutWholeScreen
 * then sizes the result. Later events walk the recorded tree with GetNext, so the calls must come
 * in the order of the layout event. A BeginLayoutGroup needs a matching EndLayoutGroup, which
 * makes the enclosing group current again.
 */
#include "ScriptingAPI/IMGUI/GUILayoutUtility.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/IMGUI/Event.h"
#include "ScriptingAPI/IMGUI/GUIUtility.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(int32_t, Rect*)> s_GUILayoutUtilityGetWindowRect(
    "VantoEngine.GUILayoutUtility::INTERNAL_CALL_Internal_GetWindowRect(System.Int32,VantoEngine.Rect&)");
const Binding::InternalCall<void(int32_t, const Rect*)> s_GUILayoutUtilityMoveWindow(
    "VantoEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow(System.Int32,VantoEngine.Rect&)");

using LayoutCache = GUILayoutUtility::LayoutCache;
using CacheTable = scriptrt::Dictionary<int32_t, LayoutCache*>;

// The innermost open group. It is null once EndLayoutGroup has popped the last one; the raise
// reports that to the script as a null reference before anything is read through the pointer.
GUILayoutGroup* TopLevel()
{
    GUILayoutGroup* topLevel = GUILayoutUtility::get_current()->topLevel;
    if (topLevel == nullptr)
        RaiseNullReference();
    return topLevel;
}

// The rectangle of the next recorded entry; a null entry someone added by hand raises.
Rect NextRect()
{
    // GetNext moves the group's cursor on, so asking twice for one control would hand it the
    // rectangle of its neighbour.
    GUILayoutEntry* next = TopLevel()->GetNext();
    if (next == nullptr)
        RaiseNullReference();
    return next->rect;
}

// A cache's stack of open groups; a null one (the field is public) raises.
scriptrt::Stack* OpenGroups(LayoutCache* cache)
{
    if (cache->layoutGroups == nullptr)
        RaiseNullReference();
    return cache->layoutGroups;
}

// The screen in GUI points.
Vector2 ScreenPoints()
{
    // A screen 1600 pixels wide at 2 pixels per point gives 800 points. The casts keep the
    // division in floating point.
    const float pixelsPerPoint = GUIUtility::get_pixelsPerPoint();
    return {static_cast<float>(Screen::get_width()) / pixelsPerPoint,
            static_cast<float>(Screen::get_height()) / pixelsPerPoint};
}

// A fresh top-level group (with its own stack entry and window container) for the cache and current.
void StartTree(LayoutCache* cache, GUILayoutGroup* topLevel)
{
    // The cache must be the selected one. Its stack is then the same object as current's, so one
    // Clear and Push serves both, while topLevel and windows are separate pointers and have to be
    // set in both places. Clear also drops groups left open by a pass that was abandoned.
    LayoutCache* current = GUILayoutUtility::get_current();
    cache->topLevel = current->topLevel = topLevel;
    OpenGroups(cache)->Clear();
    OpenGroups(cache)->Push(topLevel);
    cache->windows = current->windows = GUILayoutGroup::New();
}
} // namespace

// ---- LayoutCache ----------------------------------------------------------------------------------

LayoutCache* LayoutCache::New()
{
    auto* made = static_cast<LayoutCache*>(scriptrt::ObjectNew(StaticClass()));
    made->Construct();
    return made;
}

void LayoutCache::Construct()
{
    // The stack starts with the top level on it, so a cache first used outside a layout event
    // still has an open group to ask; that group has no entries to give.
    topLevel = GUILayoutGroup::New();
    layoutGroups = scriptrt::Stack::New();
    windows = GUILayoutGroup::New();
    layoutGroups->Push(topLevel);
}

// ---- GUILayoutUtility -----------------------------------------------------------------------------

CacheTable* GUILayoutUtility::s_StoredLayouts = nullptr;
CacheTable* GUILayoutUtility::s_StoredWindows = nullptr;
LayoutCache* GUILayoutUtility::s_Current = nullptr;
GUIStyle* GUILayoutUtility::s_SpaceStyle = nullptr;

LayoutCache* GUILayoutUtility::get_current()
{
    // Made on demand, so callers may use the result without a null check.
    if (s_Current == nullptr)
        s_Current = LayoutCache::New();
    return s_Current;
}

LayoutCache* GUILayoutUtility::SelectCache(int32_t instanceID, bool isWindow)
{
    // A reference to the static pointer, so the table made below is stored for the next call. Two
    // tables keep behaviour 12 and window 12 apart.
    CacheTable*& table = isWindow ? s_StoredWindows : s_StoredLayouts;
    if (table == nullptr)
        table = CacheTable::New();
    LayoutCache* cache = nullptr;
    // The table returns the address of the stored pointer, hence the extra dereference. An id that
    // is absent and one stored with null both end in a new cache.
    if (void* slot = table->FindValue(&instanceID))
        cache = *static_cast<LayoutCache**>(slot);
    if (cache == nullptr)
    {
        cache = LayoutCache::New();
        table->AddEntry(&instanceID, cache, true);
    }
    // Pointers are copied, not contents. Pushing through current therefore changes the cache's own
    // stack, whereas the topLevel that BeginLayoutGroup sets in current does not reach the cache.
    // Selecting the cache again thus returns current to the outermost group.
    LayoutCache* current = get_current();
    current->topLevel = cache->topLevel;
    current->layoutGroups = cache->layoutGroups;
    current->windows = cache->windows;
    return cache;
}

void GUILayoutUtility::RemoveCache(int32_t instanceID)
{
    // Before the first selection there is no table and nothing to remove. Window caches are not
    // touched, and if the removed cache is selected, current holds its parts until another
    // selection.
    if (s_StoredLayouts != nullptr)
        s_StoredLayouts->RemoveEntry(&instanceID);
}

void GUILayoutUtility::Begin(int32_t instanceID)
{
    LayoutCache* cache = SelectCache(instanceID, false);
    // In other events the tree of the last layout event stays, since its rectangles are what the
    // controls now ask for.
    if (GUIUtility::CurrentEventType() == Event::kLayout)
        StartTree(cache, GUILayoutGroup::New());
}

void GUILayoutUtility::BeginWindow(int32_t windowID, GUIStyle* style, GUILayoutOptions* options)
{
    LayoutCache* cache = SelectCache(windowID, true);
    if (GUIUtility::CurrentEventType() != Event::kLayout)
        return;
    // The options set the group's size range before any child is added. LayoutTopLevelGroup later
    // reads that range as the size to keep, and the window id is what makes Layout take that path.
    GUILayoutGroup* topLevel = GUILayoutGroup::New();
    topLevel->set_style(style);
    topLevel->windowID = windowID;
    if (options != nullptr)
        topLevel->ApplyOptions(options);
    StartTree(cache, topLevel);
}

void GUILayoutUtility::Layout()
{
    GUILayoutGroup* topLevel = TopLevel();
    // The id -1 marks a behaviour's top level, which takes its content's maximum but no more than
    // the screen: with 800 points of screen, a maximum of 40 gives 40 and one of 1000 gives 800.
    if (topLevel->windowID == -1)
    {
        const Vector2 screen = ScreenPoints();
        topLevel->CalcWidth();
        topLevel->SetHorizontal(0.0f, Mathf::Min(screen.x, topLevel->maxWidth));
        topLevel->CalcHeight();
        topLevel->SetVertical(0.0f, Mathf::Min(screen.y, topLevel->maxHeight));
    }
    else
    {
        LayoutTopLevelGroup(topLevel);
    }
    LayoutWindows(get_current()->windows);
}

// Unlike Layout, this gives the top level the full screen even when its content needs less, and
// does not look at the window id.
void GUILayoutUtility::LayoutWholeScreen()
{
    GUILayoutGroup* topLevel = TopLevel();
    const Vector2 screen = ScreenPoints();
    topLevel->CalcWidth();
    topLevel->SetHorizontal(0.0f, screen.x);
    topLevel->CalcHeight();
    topLevel->SetVertical(0.0f, screen.y);
    LayoutWindows(get_current()->windows);
}

void GUILayoutUtility::LayoutWindows(GUILayoutGroup* container)
{
    if (container == nullptr)
        RaiseNullReference();
    for (int32_t i = 0; i < container->Count(); ++i)
        LayoutTopLevelGroup(CheckedCast<GUILayoutGroup>(container->At(i)));
    // The next event then reads the container's children from the first one again.
    container->ResetCursor();
}

void GUILayoutUtility::LayoutTopLevelGroup(GUILayoutGroup* group)
{
    if (group == nullptr)
        RaiseNullReference();
    // A kept maximum of 0 is no limit: a group nobody sized takes its own computed maximum, while one
    // whose size options fixed keeps that size.
    const auto fit = [](float computed, float keptMin, float keptMax)
    { return keptMax != 0.0f ? Mathf::Clamp(computed, keptMin, keptMax) : computed; };
    // Both limits are read before CalcWidth, which replaces them with the range computed from the
    // children. With a kept range of 300 to 300 and a computed maximum of 120, the width becomes
    // 300; with a kept maximum of 0 it becomes 120. The group's position is left as it was.
    const float keptMinWidth = group->minWidth;
    const float keptMaxWidth = group->maxWidth;
    group->CalcWidth();
    group->SetHorizontal(group->rect.m_XMin, fit(group->maxWidth, keptMinWidth, keptMaxWidth));
    // The height limits follow the same rule and have to be read before CalcHeight.
    const float keptMinHeight = group->minHeight;
    const float keptMaxHeight = group->maxHeight;
    group->CalcHeight();
    group->SetVertical(group->rect.m_YMin, fit(group->maxHeight, keptMinHeight, keptMaxHeight));
}

GUILayoutGroup* GUILayoutUtility::CreateGroupOfType(scriptrt::ManagedObject* type)
{
    scriptrt::Class* klass = scriptrt::ClassFromSystemType(type);
    // This check is what makes the cast of the new object below valid, so it must come first.
    if (klass == nullptr || !scriptrt::ClassIsSubclassOf(klass, GUILayoutGroup::StaticClass(), false))
        scriptrt::RaiseCoreException("ArgumentException", "A layout group can only be made of a GUILayoutGroup type.");
    auto* group = static_cast<GUILayoutGroup*>(scriptrt::ObjectNew(klass));
    if (group == nullptr)
        scriptrt::RaiseCoreException("MissingMethodException", "Cannot create an instance of the layout group type.");
    // The constructor's exception comes back through this pointer and is raised again, so the
    // script sees its own exception and no half-constructed group is returned.
    scriptrt::ManagedObject* raised = nullptr;
    scriptrt::ObjectInit(group, &raised);
    if (raised != nullptr)
        scriptrt::Raise(raised);
    return group;
}

GUILayoutGroup* GUILayoutUtility::BeginLayoutGroup(GUIStyle* style, GUILayoutOptions* options,
                                                   scriptrt::ManagedObject* layoutType)
{
    const int32_t eventType = GUIUtility::CurrentEventType();
    LayoutCache* current = get_current();
    GUILayoutGroup* group = nullptr;
    if (eventType == Event::kLayout || eventType == kSecondBuildingEvent)
    {
        group = CreateGroupOfType(layoutType);
        group->set_style(style);
        if (options != nullptr)
            group->ApplyOptions(options);
        // Added while the enclosing group is still current. Once topLevel has changed below, the
        // group would be added to itself.
        TopLevel()->Add(group);
    }
    else
    {
        // Style, options and type are not used here: the group recorded at this position is
        // reopened. If a plain entry or null stands there, the calls differ from those of the
        // layout event.
        GUILayoutEntry* next = TopLevel()->GetNext();
        if (next == nullptr ||
            !scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(next), GUILayoutGroup::StaticClass(), false))
            scriptrt::RaiseCoreException("ArgumentException",
                                         "GUILayout: a control was found where a layout group was recorded "
                                         "(more groups than in the layout event?) during event %d",
                                         eventType);
        group = static_cast<GUILayoutGroup*>(next);
        // Every reopening starts from the first child, so the same group can serve several events.
        group->ResetCursor();
    }
    OpenGroups(current)->Push(group);
    current->topLevel = group;
    return group;
}

void GUILayoutUtility::EndLayoutGroup()
{
    GUIUtility::CurrentEventType();
    LayoutCache* current = get_current();
    scriptrt::Stack* groups = OpenGroups(current);
    // The popped group is not used; the one beneath it becomes current. For a stack of root and
    // row, ending the row returns to the root, and ending the root leaves null, on which TopLevel
    // raises.
    groups->Pop();
    current->topLevel = groups->Count() > 0 ? static_cast<GUILayoutGroup*>(groups->Peek()) : nullptr;
}

Rect GUILayoutUtility::GetRect(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    return DoGetRect(content, style, options);
}

Rect GUILayoutUtility::DoGetRect(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    GUIUtility::CheckInGUIPass();
    const int32_t eventType = GUIUtility::CurrentEventType();
    if (eventType == Event::kLayout)
    {
        if (style == nullptr)
            RaiseNullReference();
        // The height of such content is unknown until the layout has fixed a width, so the entry
        // takes the content itself instead of a measured size.
        if (style->get_heightDependsOnWidth())
        {
            TopLevel()->Add(GUIWordWrapEntry::New(style, content, options));
            return kDummyRect;
        }
        // Only the two maximum options affect the measuring; a dimension without one stays 0. If
        // an option occurs twice, the last one counts. The entry receives the full options as
        // well.
        Vector2 constraints{};
        if (options != nullptr)
            for (size_t i = 0; i < options->Length(); ++i)
            {
                const GUILayoutOption* option = (*options)[i];
                if (option == nullptr)
                    RaiseNullReference();
                if (option->type == GUILayoutOption::kMaxWidth)
                    constraints.x = option->FloatValue();
                else if (option->type == GUILayoutOption::kMaxHeight)
                    constraints.y = option->FloatValue();
            }
        const Vector2 size = style->CalcSizeWithConstraints(content, constraints);
        // The measured size is both minimum and maximum: 40 by 20 is passed as 40 to 40 and 20 to
        // 20.
        TopLevel()->Add(GUILayoutEntry::New(size.x, size.x, size.y, size.y, style, options));
        return kDummyRect;
    }
    // No entry is recorded and no cursor moves in this event.
    if (eventType == kSecondBuildingEvent)
        return kDummyRect;
    return NextRect();
}

Rect GUILayoutUtility::GetRect(float width, float height, GUIStyle* style, GUILayoutOptions* options)
{
    return DoGetRect(width, width, height, height, style, options);
}

Rect GUILayoutUtility::DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                                 GUILayoutOptions* options)
{
    const int32_t eventType = GUIUtility::CurrentEventType();
    if (eventType == Event::kLayout)
    {
        TopLevel()->Add(GUILayoutEntry::New(minWidth, maxWidth, minHeight, maxHeight, style, options));
        return kDummyRect;
    }
    if (eventType == kSecondBuildingEvent)
        return kDummyRect;
    return NextRect();
}

GUIStyle* GUILayoutUtility::get_spaceStyle()
{
    if (s_SpaceStyle == nullptr)
        s_SpaceStyle = GUIStyle::New();
    // Set on every access because the style is one shared object: a stretch flag switched on by a
    // caller would otherwise make later spaces grow.
    s_SpaceStyle->set_stretchWidth(false);
    return s_SpaceStyle;
}

Rect GUILayoutUtility::Internal_GetWindowRect(int32_t windowID)
{
    // Cleared first, since the native call delivers its result through the pointer.
    Rect rect{};
    s_GUILayoutUtilityGetWindowRect(windowID, &rect);
    return rect;
}

void GUILayoutUtility::Internal_MoveWindow(int32_t windowID, Rect rect)
{
    s_GUILayoutUtilityMoveWindow(windowID, &rect);
}

// ---- Registration ---------------------------------------------------------------------------------

// Registered on its own and linked as nested by GUILayoutUtility: creating it never waits on it.
SCRIPTRT_CLASS(LayoutCache, "VantoEngine.dll", "", "LayoutCache", scriptrt::ManagedObject)
{
    using Self = LayoutCache;
    c.Sealed();
    c.AddField("topLevel", &Self::topLevel);
    c.AddField("layoutGroups", &Self::layoutGroups);
    c.AddField("windows", &Self::windows);
    c.AddMethod<&Self::Construct>(".ctor");
}

SCRIPTRT_CLASS(GUILayoutUtility, "VantoEngine.dll", "VantoEngine", "GUILayoutUtility", scriptrt::ManagedObject)
{
    using Self = GUILayoutUtility;
    c.Nested(LayoutCache::StaticClass());
    c.AddStaticField("s_StoredLayouts", &Self::s_StoredLayouts, scriptrt::kFieldPrivate);
    c.AddStaticField("s_StoredWindows", &Self::s_StoredWindows, scriptrt::kFieldPrivate);
    // The registered name is current, not the C++ name, so a lookup by name has to use that.
    c.AddStaticField("current", &Self::s_Current, scriptrt::kFieldPrivate);
    c.AddStaticField("s_SpaceStyle", &Self::s_SpaceStyle, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::SelectCache>("SelectCache");
    c.AddMethod<&Self::RemoveCache>("RemoveCache");
    c.AddMethod<&Self::Begin>("Begin");
    c.AddMethod<&Self::BeginWindow>("BeginWindow");
    c.AddMethod<&Self::Layout>("Layout");
    c.AddMethod<&Self::LayoutWholeScreen>("LayoutWholeScreen");
    c.AddMethod<&Self::LayoutWindows>("LayoutWindows");
    c.AddMethod<&Self::LayoutTopLevelGroup>("LayoutTopLevelGroup");
    c.AddMethod<&Self::CreateGroupOfType>("CreateGroupOfType");
    c.AddMethod<&Self::BeginLayoutGroup>("BeginLayoutGroup");
    c.AddMethod<&Self::EndLayoutGroup>("EndLayoutGroup");
    // GetRect and DoGetRect are overloaded; the cast picks one by its parameter list, without
    // which the template argument would be ambiguous.
    c.AddMethod<static_cast<Rect (*)(GUIContent*, GUIStyle*, GUILayoutOptions*)>(&Self::GetRect)>("GetRect");
    c.AddMethod<static_cast<Rect (*)(GUIContent*, GUIStyle*, GUILayoutOptions*)>(&Self::DoGetRect)>("DoGetRect");
    c.AddMethod<static_cast<Rect (*)(float, float, GUIStyle*, GUILayoutOptions*)>(&Self::GetRect)>("GetRect");
    c.AddMethod<static_cast<Rect (*)(float, float, float, float, GUIStyle*, GUILayoutOptions*)>(&Self::DoGetRect)>(
        "DoGetRect");
    c.AddMethod<&Self::get_spaceStyle>("get_spaceStyle");
    c.AddMethod<&Self::Internal_GetWindowRect>("Internal_GetWindowRect");
    c.AddMethod<&Self::Internal_MoveWindow>("Internal_MoveWindow");
}
} // namespace VantoEngine
