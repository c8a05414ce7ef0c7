/*
 * Listens to a control's change event while enabled and, at each change, anchors the bottom and
 * top of the kit widget on this object to the last child of the control's object. Enabling only
 * subscribes: the anchors stay as they were until the first change arrives.
 */
#include "Game/UI/Foundation/LastChildAnchor.h"

#include <cstdint>

#include "Packages/WidgetKit/KitControls.h"
#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Events/EventCall.h"

namespace Game
{
namespace
{
void LastChildAnchorChanged(LastChildAnchor* self)
{
    self->AnchorToLastChild();
}

VantoEngine::EventAction<>* ChangeHandler(LastChildAnchor* self)
{
    // Both OnEnable and OnDisable get their action here, so the one removed has the same function
    // and receiver as the one added.
    return VantoEngine::EventAction<>::FromFunction<&LastChildAnchorChanged>(self);
}
} // namespace

void LastChildAnchor::OnEnable()
{
    if (VantoEngine::IsAlive(target) && target->onChange != nullptr)
        target->onChange->AddListener(ChangeHandler(this));
}

void LastChildAnchor::OnDisable()
{
    if (VantoEngine::IsAlive(target) && target->onChange != nullptr)
        target->onChange->RemoveListener(ChangeHandler(this));
}

void LastChildAnchor::AnchorToLastChild()
{
    if (!VantoEngine::IsAlive(target))
        return;
    VantoEngine::Transform* parent = target->get_transform();
    const int32_t count = parent->get_childCount();
    auto* widget = GetComponent<WidgetKit::KitWidget>();
    if (count == 0 || widget == nullptr)
        return;
    VantoEngine::Transform* last = parent->GetChild(count - 1);
    widget->bottomAnchor->Set(last, 0.0f, static_cast<int32_t>(offset));
    // The sum is cut, not each part: offset 2.7 and extent 10.6 give 2 for the bottom and 13 for
    // the top, not 2 + 10 = 12.
    widget->topAnchor->Set(last, 0.0f, static_cast<int32_t>(offset + extent));
}

SCRIPTRT_CLASS(LastChildAnchor, "Game.dll", "Game", "LastChildAnchor", VantoEngine::NovaBehaviour)
{
    c.AddField("extent", &LastChildAnchor::extent);
    c.AddField("offset", &LastChildAnchor::offset);
    c.AddField("target", &LastChildAnchor::target);
    c.AddMethod<&LastChildAnchor::OnEnable>("OnEnable");
    c.AddMethod<&LastChildAnchor::OnDisable>("OnDisable");
}
} // namespace Game
