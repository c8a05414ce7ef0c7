#include "Game/UI/Foundation/CollapsibleStack.h"

#include "Game/Model/Base/Checked.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
constexpr VantoEngine::Vector3 kDirections[CollapsibleStack::kDirectionCount] = {
    {0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}};

template <class T> scriptrt::List<T*>* Collect(VantoEngine::GameObject* gameObject)
{
    auto* list = scriptrt::List<T*>::New();
    gameObject->GetComponentsInChildren<T>(true, list);
    return list;
}
// A part destroyed since the gathering (a row's content replaced) is passed over.
template <class T> void EnableParts(scriptrt::List<T*>* parts, bool on)
{
    for (int32_t i = 0; i < parts->Count(); ++i)
        if (VantoEngine::IsAlive((*parts)[i]))
            (*parts)[i]->set_enabled(on);
}
} // namespace

void CollapsibleStack::Construct()
{
    items = scriptrt::List<CollapsibleStackItem*>::New();
}

void CollapsibleStack::Start()
{
    items->Clear();
    get_gameObject()->GetComponentsInChildren<CollapsibleStackItem>(true, items);
    for (int32_t i = 0; i < items->Count(); ++i)
        (*items)[i]->Init(this);
    // Items a window showed before the stack started (it fills on the frame it opens) are placed now;
    // with none visible this places nothing.
    Relayout();
}

void CollapsibleStack::Relayout()
{
    GAME_ASSERT(direction >= 0 && direction < kDirectionCount);
    const VantoEngine::Vector3 step = kDirections[direction];
    const bool across = direction == 2 || direction == 3;
    float x = 0.0f;
    float y = 0.0f;
    for (int32_t i = 0; i < items->Count(); ++i)
    {
        CollapsibleStackItem* item = (*items)[i];
        // An item destroyed since the stack gathered them takes no room.
        if (!VantoEngine::IsAlive(item) || !item->IsVisible())
            continue;
        CollapsibleStackItem::SetLocalPosition(item, x, y);
        const float size = across ? item->GetWidth() : item->GetHeight();
        x += step.x * size;
        y += step.y * size;
    }
}

void CollapsibleStackItem::Init(CollapsibleStack* owner)
{
    stack = owner;
    rect = VantoEngine::TryCast<VantoEngine::RectTransform>(get_transform());
    images = Collect<VantoEngine::UI::Image>(get_gameObject());
    texts = Collect<VantoEngine::UI::Text>(get_gameObject());
    controls = Collect<VantoEngine::UI::Selectable>(get_gameObject());
    // A choice made before the gathering had no parts to switch: a row hidden then must not draw.
    if (m_ChosenBeforeInit)
        SetPartsEnabled(visible);
}

void CollapsibleStackItem::Show()
{
    if (visible)
        return;
    m_ChosenBeforeInit = images == nullptr;
    SetPartsEnabled(true);
    visible = true;
    // Before its stack gathered it there is nothing to lay out: the stack's first relayout places it.
    if (stack != nullptr)
        stack->Relayout();
}

void CollapsibleStackItem::Hide()
{
    if (!visible)
        return;
    m_ChosenBeforeInit = images == nullptr;
    SetPartsEnabled(false);
    visible = false;
    if (stack != nullptr)
        stack->Relayout();
}

void CollapsibleStackItem::HideQuietly()
{
    m_ChosenBeforeInit = images == nullptr;
    SetPartsEnabled(false);
    visible = false;
}

void CollapsibleStackItem::SetPartsEnabled(bool on)
{
    // The parts are gathered with the stack; before that the item has none to switch.
    if (images == nullptr)
        return;
    EnableParts(images, on);
    EnableParts(texts, on);
    EnableParts(controls, on);
}

float CollapsibleStackItem::GetWidth() const
{
    return rect->get_sizeDelta().x;
}

float CollapsibleStackItem::GetHeight() const
{
    return rect->get_sizeDelta().y;
}

void CollapsibleStackItem::SetLocalPosition(CollapsibleStackItem* item, float x, float y)
{
    item->get_transform()->set_localPosition({x, y, 0.0f});
}

SCRIPTRT_CLASS(CollapsibleStack, "Game.dll", "Game", "CollapsibleStack", VantoEngine::NovaBehaviour)
{
    c.AddField("items", &CollapsibleStack::items);
    c.AddField("direction", &CollapsibleStack::direction);
    c.AddMethod<&CollapsibleStack::Construct>(".ctor");
    c.AddMethod<&CollapsibleStack::Start>("Start");
}

SCRIPTRT_CLASS(CollapsibleStackItem, "Game.dll", "Game", "CollapsibleStackItem", VantoEngine::NovaBehaviour)
{
    c.AddField("stack", &CollapsibleStackItem::stack);
    c.AddField("rect", &CollapsibleStackItem::rect);
    c.AddField("visible", &CollapsibleStackItem::visible);
    c.AddField("images", &CollapsibleStackItem::images);
    c.AddField("texts", &CollapsibleStackItem::texts);
    c.AddField("controls", &CollapsibleStackItem::controls);
}
} // namespace Game
