#pragma once

// A vertical list that comes to rest with one item on a centre mark. It moves its panel (the items'
// parent, the content of the scroll rect above it when there is one): while the player drags or the
// list still glides, it leaves the scroll rect alone; once the list is slow it eases the panel until
// the nearest item, or the one asked for by a scroll up or down, sits on the mark. Items stand higher
// the later they come, so scrolling up brings the next item to the mark and scrolling down the one
// before. Main thread only.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class GameObject;
class RectTransform;
namespace UI
{
class ScrollRect;
} // namespace UI
} // namespace VantoEngine

namespace UiExtensions
{
class SnapScroller final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SnapScroller)
public:
    // Share of the remaining distance covered per second of real time while easing.
    static constexpr float kEaseRate = 12.0f;
    // Below this distance (canvas units) the panel is put on the mark.
    static constexpr float kRestDistance = 0.5f;
    // Above this speed (canvas units per second) the list is still gliding.
    static constexpr float kGlideSpeed = 20.0f;

    VantoEngine::RectTransform* panel = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* items = nullptr;
    VantoEngine::RectTransform* centre = nullptr;
    VantoEngine::UI::ScrollRect* scrollRect = nullptr;
    // The item a scroll up or down asked for; -1: the nearest.
    int32_t target = -1;

    static SnapScroller* New(VantoEngine::RectTransform* panel, scriptrt::List<VantoEngine::GameObject*>* items,
                             VantoEngine::RectTransform* centre);
    // Takes the scroll rect above the panel (vertical only, the panel its content) and rests on the
    // nearest item.
    void Start();
    // One frame of `deltaTime` seconds.
    void Update(float deltaTime);
    // The text of the item nearest the mark; empty without items.
    scriptrt::String* GetResult();
    // The item's index put on the mark at once, clamped to the list (nothing without items).
    void SnapToElement(int32_t index);
    void ScrollUp() { Step(1); }
    void ScrollDown() { Step(-1); }
    int32_t GetNearestIndex();
    int32_t Count() const;

private:
    void Step(int32_t by);
    // How far the panel must move up for the item to sit on the mark.
    float OffsetTo(int32_t index);
    void MovePanel(float by);
    bool IsHeld();
};
} // namespace UiExtensions
