/*
 * Instantiates under the parent first, then overwrites the local pose and layer the copy brought
 * from its prefab.
 */
#include "Packages/WidgetKit/KitTools.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"

namespace WidgetKit::KitTools
{
VantoEngine::GameObject* AddChild(VantoEngine::GameObject* parent, VantoEngine::GameObject* prefab)
{
    auto* child = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(prefab, parent->get_transform());
    VantoEngine::Transform* place = child->get_transform();
    place->set_localPosition({0.0f, 0.0f, 0.0f});
    place->set_localRotation(VantoEngine::Quaternion::get_identity());
    place->set_localScale({1.0f, 1.0f, 1.0f});
    // Only the child itself takes the layer; set_layer is not called on its descendants.
    child->set_layer(parent->get_layer());
    return child;
}
} // namespace WidgetKit::KitTools
