#pragma once

// Child items lined up one after another in one of four directions; a hidden item takes no room, so
// the ones behind it move up. Hiding switches the item's images, texts and controls off rather than
// deactivating its object. The stack places its items again whenever one changes its state. Main
// thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class RectTransform;
namespace UI
{
class Image;
class Selectable;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class CollapsibleStackItem;

class CollapsibleStack : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(CollapsibleStack)
public:
    // Directions: 0 down, 1 up, 2 right, 3 left. Anything else is a caller's error.
    static constexpr int32_t kDirectionDown = 0;
    static constexpr int32_t kDirectionCount = 4;

    // State: every item under the stack (inactive ones included), in hierarchy order, found at start.
    scriptrt::List<CollapsibleStackItem*>* items = nullptr;
    // Scene data.
    int32_t direction = 0;

    void Construct();
    void Start();
    // Places the visible items from the stack's origin, each after the size of the one before it.
    void Relayout();
};

class CollapsibleStackItem : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(CollapsibleStackItem)
public:
    CollapsibleStack* stack = nullptr;
    VantoEngine::RectTransform* rect = nullptr;
    // False until the item is first shown.
    bool visible = false;
    // The parts switched on and off (inactive ones included), collected at initialisation.
    scriptrt::List<VantoEngine::UI::Image*>* images = nullptr;
    scriptrt::List<VantoEngine::UI::Text*>* texts = nullptr;
    scriptrt::List<VantoEngine::UI::Selectable*>* controls = nullptr;

    void Init(CollapsibleStack* owner);
    // Each changes nothing (and places nothing) when the item already is so.
    void Show();
    void Hide();
    // Hidden without placing the others: for before a batch of Show calls.
    void HideQuietly();
    void SetPartsEnabled(bool on);
    bool IsVisible() const { return visible; }
    float GetWidth() const;
    float GetHeight() const;
    static void SetLocalPosition(CollapsibleStackItem* item, float x, float y);

private:
    // Shown or hidden before the stack gathered the parts: the gathering switches them to match.
    bool m_ChosenBeforeInit = false;
};
} // namespace Game
