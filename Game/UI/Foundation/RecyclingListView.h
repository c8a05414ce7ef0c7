#pragma once

// A long vertical list shown through a small pool of item objects: only the items around the visible
// part of the scroll area are placed, each handed its data element, and scrolling moves pooled items
// rather than making objects. About visible count + 2 x margin items exist however long the data.
// Main thread only.

#include <cstdint>
#include <vector>

#include "Game/Model/Base/CallbackList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class RectTransform;
namespace UI
{
class Graphic;
class Scrollbar;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
// An item of a recycling list: told its data index, then its element (none beyond the data).
class RecyclingListItem : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RecyclingListItem)
public:
    // State.
    int32_t index = -1;
    scriptrt::ManagedObject* data = nullptr;

    virtual void SetIndex(int32_t value) { index = value; }
    virtual void SetData(scriptrt::ManagedObject* element) { data = element; }
    int32_t GetIndex() const { return index; }
    scriptrt::ManagedObject* GetData() const { return data; }
};

// Something a list shows that can change under it: a raise refreshes every list that took it as a source.
class RecyclingListSource : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RecyclingListSource)
public:
    CallbackList<> Changed;
};

class RecyclingListView : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RecyclingListView)
public:
    using DataList = scriptrt::List<scriptrt::ManagedObject*>;
    // The pool's size before the first item tells the item height.
    static constexpr int32_t kInitialPoolTarget = 100;

    // Scene data.
    RecyclingListItem* itemPrefab = nullptr;
    VantoEngine::UI::Scrollbar* scrollBar = nullptr;
    VantoEngine::UI::Graphic* viewport = nullptr;
    VantoEngine::RectTransform* viewportTransform = nullptr;
    int32_t margin = 10;
    bool keepScrollPosition = false;
    // State.
    DataList* data = nullptr;
    scriptrt::List<RecyclingListSource*>* sources = nullptr;
    scriptrt::List<RecyclingListItem*>* items = nullptr;
    VantoEngine::RectTransform* content = nullptr;
    float itemHeight = 0.0f;
    int32_t visibleCount = 0;
    int32_t firstIndex = -1;
    int32_t poolTarget = kInitialPoolTarget;
    bool prepared = false;

    void Construct();
    // Engine messages.
    void Awake() { SetUp(); }
    void OnEnable();
    void OnDestroy();

    // The content is this object's rectangle, empty; the sources heard; the pool made.
    void SetUp();
    // Derived lists fill their data here, once, when the list first shows in a session.
    virtual void Prepare() {}
    // Items instantiated under the content until the pool is full; the first (or, forced, the first
    // existing) item's height sets the item height, the visible count and the pool's size.
    void CreateItems(bool forcedRebuild);
    // Appends and refreshes; the data count after.
    int32_t AddData(scriptrt::ManagedObject* element);
    int32_t AddData(DataList* elements);
    // Every shown item handed its element again from the content's scroll position.
    void Refresh();
    // The scroll position moved: items placed for the range around the visible one when its top changed.
    void UpdateVisibleRange();
    // The scroll bar back at the top, unless the list keeps its position.
    void ResetScroll();

    int32_t GetFirstIndex() const { return firstIndex; }
    int32_t GetVisibleCount() const { return visibleCount; }
    float GetItemHeight() const { return itemHeight; }
    int32_t GetDataCount() const { return data != nullptr ? data->Count() : 0; }
    scriptrt::List<RecyclingListItem*>* GetItems() const { return items; }

private:
    void Measure(RecyclingListItem& item);
    void UpdateContentHeight();
    void Place(RecyclingListItem& item, int32_t index);
    void Subscribe(bool on);
    // Kept data indices of the current range (an item there keeps its element while scrolling).
    std::vector<uint8_t> m_Covered;
    std::vector<int32_t> m_Free;
};
} // namespace Game
