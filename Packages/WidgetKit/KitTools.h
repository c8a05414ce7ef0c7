#pragma once

// The kit's hierarchy helper: a copy of a prefab made a child of a parent, at the parent's origin with
// no rotation and scale one, on the parent's layer.

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace WidgetKit::KitTools
{
VantoEngine::GameObject* AddChild(VantoEngine::GameObject* parent, VantoEngine::GameObject* prefab);
} // namespace WidgetKit::KitTools
