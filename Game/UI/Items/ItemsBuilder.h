#pragma once

// The item registry's windows: the player's item list (ItemModuleBuilder.cpp), the request and dependents
// windows (ItemRequestBuilder.cpp) and the item tree window with its tab, page view and job slot bar
// (ItemTreeBuilder.cpp).

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game
{
class ItemModuleRow;
class ItemModuleWindow;
} // namespace Game

namespace Game::Authoring
{
class ItemsBuilder
{
public:
    static ItemModuleWindow* BuildItemModuleWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // A sleeping row of the player's item list under `parent`.
    static ItemModuleRow* BuildItemRow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite);
    static void BuildItemRequestWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildItemDependentsWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildItemTreeWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
};
} // namespace Game::Authoring
