#pragma once

// The windows that pick on the map: the province choice, the nation picker and the province release window;
// the construction window of a province and the building catalogue's list.

#include <vector>

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game::Authoring
{
class ProvincesBuilder
{
public:
    static void BuildMapPickWindows(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The HUD's separatism button (SeparatismButtonBuilder.cpp); adds its icon to `icons`.
    static void BuildSeparatismButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                      std::vector<VantoEngine::Sprite*>& icons);
    // The separatism window over the player's separatist provinces (SeparatismWindowBuilder.cpp).
    static void BuildSeparatismWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The province tables' window and the HUD button that opens it (ProvinceTablesBuilder.cpp); the button
    // adds its icon to `icons`.
    static void BuildProvinceTablesWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildProvinceListButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                        std::vector<VantoEngine::Sprite*>& icons);
    // The construction window of a building on a province.
    static void BuildConstructionWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The building catalogue's list panel and its item template (BuildingListBuilder.cpp).
    static void BuildBuildingList(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
};
} // namespace Game::Authoring
