/*
 * Shows a long data list through a small pool of item objects that are moved and refilled as the
 * content scrolls. The content is made as tall as all rows together, so the scroll range fits the
 * data while only the rows near the viewport have an item. A scroll bar move goes straight to
 * UpdateVisibleRange, which acts only when the first visible row changes. A data change goes
 * through Refresh, which also refills the rows that stay. Both depend on an item height measured
 * from a real item, so CreateItems must have run before rows can appear.
 */
#include "Game/UI/Foundation/RecyclingListView.h"

#include <algorithm>
#include <cmath>

#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Graphic.h"

namespace Game
{
namespace
{
void SourceChanged(scriptrt::ManagedObject* listener)
{
    static_cast<RecyclingListView*>(listener)->Refresh();
}

void ScrollBarMoved(RecyclingListView* list, float)
{
    list->UpdateVisibleRange();
}

VantoEngine::RectTransform* RectOf(VantoEngine::Component& component)
{
    return dynamic_cast<VantoEngine::RectTransform*>(component.get_transform());
}
} // namespace

// Registered as the constructor, so the three lists exist before set-up or AddData uses them.
void RecyclingListView::Construct()
{
    data = DataList::New();
    sources = scriptrt::List<RecyclingListSource*>::New();
    items = scriptrt::List<RecyclingListItem*>::New();
}

void RecyclingListView::SetUp()
{
    poolTarget = kInitialPoolTarget;
    content = RectOf(*this);
    UpdateContentHeight();
    Subscribe(true);
    if (VantoEngine::IsAlive(scrollBar))
        scrollBar->get_valueChanged()->AddListener(
            VantoEngine::EventAction<float>::FromFunction<&ScrollBarMoved>(this));
    CreateItems(false);
}

void RecyclingListView::OnEnable()
{
    // Without a session nothing is marked as prepared, so a later enable tries again. Once it has
    // run, further enables only refresh.
    if (!prepared && GameSession::GetCurrent() != nullptr)
    {
        prepared = true;
        Prepare();
        CreateItems(true);
        ResetScroll();
    }
    Refresh();
}

void RecyclingListView::OnDestroy()
{
    // A source that outlives the list would otherwise keep calling Refresh on it.
    Subscribe(false);
    // The scroll bar may outlive the list.
    if (VantoEngine::IsAlive(scrollBar))
        scrollBar->get_valueChanged()->RemoveListener(
            VantoEngine::EventAction<float>::FromFunction<&ScrollBarMoved>(this));
}

void RecyclingListView::Subscribe(bool on)
{
    for (int32_t i = 0; sources != nullptr && i < sources->Count(); ++i)
        if (RecyclingListSource* source = (*sources)[i])
        {
            // Never twice: a second set-up would refresh the list twice per change.
            source->Changed.Remove(this, &SourceChanged);
            if (on)
                source->Changed.Add(this, &SourceChanged);
        }
}

void RecyclingListView::Measure(RecyclingListItem& item)
{
    VantoEngine::RectTransform* rect = RectOf(item);
    itemHeight = rect != nullptr ? rect->get_rect().get_height() : 0.0f;
    VantoEngine::RectTransform* view = VantoEngine::IsAlive(viewportTransform) ? viewportTransform
                                       : VantoEngine::IsAlive(viewport)        ? RectOf(*viewport)
                                                                               : nullptr;
    const float viewHeight = view != nullptr ? std::fabs(view->get_rect().get_height()) : 0.0f;
    // A row height of 50 in a view of 220 gives 4.4, rounded up to 5 visible rows. With a margin
    // of 2 the pool target is 5 + 2 × 2 = 9.
    visibleCount = itemHeight > 0.0f ? VantoEngine::Mathf::CeilToInt(viewHeight / itemHeight) : 0;
    poolTarget = visibleCount + 2 * std::max(margin, 0);
    UpdateContentHeight();
}

void RecyclingListView::CreateItems(bool forcedRebuild)
{
    if (!VantoEngine::IsAlive(itemPrefab) || content == nullptr)
        return;
    // A full pool skips the loop below, so a forced rebuild measures an existing item here.
    if (forcedRebuild && items->Count() > 0 && VantoEngine::IsAlive((*items)[0]))
        Measure(*(*items)[0]);
    // At least one item is made even for a target of 0, because the height can be measured only on
    // an item. Measure can change the target while the loop runs.
    while (items->Count() < poolTarget || items->Count() == 0)
    {
        auto* item = VantoEngine::Object::Instantiate<RecyclingListItem>(itemPrefab);
        VantoEngine::Transform* transform = item->get_transform();
        transform->SetParent(content, false);
        transform->set_localScale({1.0f, 1.0f, 1.0f});
        // Measuring comes before Place, which multiplies by the item height.
        if (itemHeight <= 0.0f || (forcedRebuild && items->Count() == 0))
            Measure(*item);
        Place(*item, -1);
        items->Add(item);
    }
    // Reserved up front so that scrolling need not allocate: the covered range spans at most the
    // pool target.
    m_Covered.reserve(static_cast<size_t>(items->Count()));
    m_Free.reserve(static_cast<size_t>(items->Count()));
}

void RecyclingListView::UpdateContentHeight()
{
    if (content == nullptr)
        return;
    const VantoEngine::Vector2 size = content->get_sizeDelta();
    content->set_sizeDelta({size.x, itemHeight * static_cast<float>(GetDataCount())});
}

void RecyclingListView::Place(RecyclingListItem& item, int32_t index)
{
    // Index -1 parks the item above the top, out of view.
    item.get_transform()->set_localPosition({0.0f, -static_cast<float>(index) * itemHeight, 0.0f});
}

int32_t RecyclingListView::AddData(scriptrt::ManagedObject* element)
{
    data->Add(element);
    Refresh();
    return data->Count();
}

int32_t RecyclingListView::AddData(DataList* elements)
{
    for (int32_t i = 0; elements != nullptr && i < elements->Count(); ++i)
        data->Add((*elements)[i]);
    // One refresh serves the whole batch.
    Refresh();
    return data->Count();
}

void RecyclingListView::Refresh()
{
    // Forgetting the first row defeats the early return in UpdateVisibleRange and marks the pass
    // as a refill, so changed data reaches rows that have not moved.
    firstIndex = -1;
    UpdateContentHeight();
    UpdateVisibleRange();
}

void RecyclingListView::UpdateVisibleRange()
{
    const int32_t count = GetDataCount();
    // Handled apart because the clamps below need an upper bound of at least 0, and count - 1
    // would be -1.
    if (count == 0)
    {
        firstIndex = -1;
        for (int32_t i = 0; i < items->Count(); ++i)
            if (RecyclingListItem* item = (*items)[i]; VantoEngine::IsAlive(item))
                NationComponent::SetActiveIfChanged(item->get_gameObject(), false);
        return;
    }
    if (content == nullptr || itemHeight <= 0.0f)
        return;
    const float y = content->get_localPosition().y;
    // With rows of 50, y = 130 gives row 2 as the first; with 5 visible rows, the last is 6. The
    // clamp covers scrolling past either end.
    const int32_t first = std::clamp(VantoEngine::Mathf::FloorToInt(y / itemHeight), 0, count - 1);
    const int32_t last = std::clamp(first + visibleCount - 1, 0, count - 1);
    if (first == firstIndex)
        return;
    const bool refill = firstIndex < 0;
    firstIndex = first;
    const int32_t low = std::clamp(first - std::max(margin, 0), 0, count);
    const int32_t high = std::clamp(last + std::max(margin, 0), 0, count - 1);
    m_Covered.assign(static_cast<size_t>(high - low + 1), 0);
    m_Free.clear();
    for (int32_t i = 0; i < items->Count(); ++i)
    {
        RecyclingListItem* item = (*items)[i];
        if (!VantoEngine::IsAlive(item))
            continue;
        const int32_t at = item->GetIndex();
        // The range test must come first, as it guards the index into m_Covered. A second item
        // with the same index is freed, and so is an inactive one: emptying the list hides items
        // but leaves their index, so they need placing and showing again.
        const bool kept = at >= low && at <= high && m_Covered[static_cast<size_t>(at - low)] == 0 &&
                          item->get_gameObject()->get_activeSelf();
        if (!kept)
        {
            m_Free.push_back(i);
            continue;
        }
        m_Covered[static_cast<size_t>(at - low)] = 1;
        if (refill)
        {
            item->SetIndex(at);
            item->SetData((*data)[at]);
        }
    }
    size_t nextFree = 0;
    // Hands free items to the uncovered rows. With 9 items over rows 0 to 8, scrolling one row on
    // makes the range 1 to 9, so the item of row 0 moves to row 9 and the other eight stay.
    for (int32_t at = low; at <= high && nextFree < m_Free.size(); ++at)
    {
        if (m_Covered[static_cast<size_t>(at - low)] != 0)
            continue;
        RecyclingListItem* item = (*items)[m_Free[nextFree++]];
        Place(*item, at);
        item->SetIndex(at);
        item->SetData(at < count ? (*data)[at] : nullptr);
        NationComponent::SetActiveIfChanged(item->get_gameObject(), true);
    }
    // Items left over, as when the data is shorter than the pool, are parked with index -1 and no
    // data, so a later pass sees them as free.
    for (; nextFree < m_Free.size(); ++nextFree)
    {
        RecyclingListItem* item = (*items)[m_Free[nextFree]];
        Place(*item, -1);
        item->SetIndex(-1);
        item->SetData(nullptr);
        NationComponent::SetActiveIfChanged(item->get_gameObject(), false);
    }
}

void RecyclingListView::ResetScroll()
{
    if (!keepScrollPosition && VantoEngine::IsAlive(scrollBar))
        scrollBar->set_value(1.0f);
}

SCRIPTRT_CLASS(RecyclingListItem, "Game.dll", "Game", "RecyclingListItem", VantoEngine::NovaBehaviour) {}

SCRIPTRT_CLASS(RecyclingListSource, "Game.dll", "Game", "RecyclingListSource", scriptrt::ManagedObject) {}

SCRIPTRT_CLASS(RecyclingListView, "Game.dll", "Game", "RecyclingListView", VantoEngine::NovaBehaviour)
{
    using Self = RecyclingListView;
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddField("itemPrefab", &Self::itemPrefab);
    c.AddField("scrollBar", &Self::scrollBar);
    c.AddField("viewport", &Self::viewport);
    c.AddField("viewportTransform", &Self::viewportTransform);
    c.AddField("margin", &Self::margin);
    c.AddField("keepScrollPosition", &Self::keepScrollPosition);
    c.AddField("sources", &Self::sources);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
