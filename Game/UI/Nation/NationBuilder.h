#pragma once

// The nation screens' windows.

#include <vector>

#include "ScriptingAPI/Math/Rect.h"

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game
{
class NationTableRow;
} // namespace Game

namespace Game::Authoring
{
class NationBuilder
{
public:
    // The nation record window with its three choice panels (NationRecordBuilder.cpp).
    static void BuildNationRecordWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The HUD's button that opens the record window on the player's nation, shown while the player leads
    // its bloc or owns more than one province (NationRecordBuilder.cpp); it adds its icon to `icons`.
    static void BuildNationActionButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                        std::vector<VantoEngine::Sprite*>& icons);
    // The HUD's relation of the focused nation toward the player's, beside that button
    // (NationRecordBuilder.cpp).
    static void BuildRelationLabel(VantoEngine::Transform* hudCanvas);
    // The level decision window and its answer button prefab (EconomyBuilder.cpp).
    static void BuildNationLevelWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The category window's Economy screen within `area` of its content: the three category bars, the cash
    // and balance, and the button to the level decision (EconomyBuilder.cpp).
    static void BuildEconomyContent(VantoEngine::Transform* content, VantoEngine::Rect area,
                                    VantoEngine::Sprite* sprite);
    // The category window's Overview screen within `area` of its content: the civilisations, the state
    // set's level with its buttons, the three level modules; and the level panel their buttons open
    // (OverviewBuilder.cpp).
    static void BuildOverviewContent(VantoEngine::Transform* content, VantoEngine::Rect area,
                                     VantoEngine::Sprite* sprite);
    static void BuildLevelPanel(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The Stages screen: the player's stage over the ladder's action cards (StagesBuilder.cpp).
    static void BuildStagesWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The Budget screen in the category window's Budget item, within `area` of its content
    // (BudgetScreenBuilder.cpp).
    static void BuildBudgetContent(VantoEngine::Transform* content, VantoEngine::Rect area,
                                   VantoEngine::Sprite* sprite);
    // The player nation's option chooser on the HUD (NationOptionBuilder.cpp).
    static void BuildOptionChooser(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The overview of the player's modules, and the HUD button that opens it (ModuleOverviewBuilder.cpp);
    // the button adds its icon to `icons`.
    static void BuildModuleOverviewWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The nation ranking's window and the HUD button that opens it (NationRankingBuilder.cpp); the button
    // adds its icon to `icons`.
    static void BuildNationRankingWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildNationRankingButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                         std::vector<VantoEngine::Sprite*>& icons);
    // A sleeping nation row under `parent`: place and name, and the ranking's figures when asked.
    static NationTableRow* BuildNationRow(VantoEngine::Transform* parent, float width, VantoEngine::Sprite* sprite,
                                          bool withFigures);
    // The directory of the world's nations and the player's items (NationDirectoryBuilder.cpp).
    static void BuildNationDirectoryWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The nation customisation window and the new nations' customisation window, the same content in
    // each (NationCustomisationBuilder.cpp).
    static void BuildCustomisationWindows(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The HUD's button that opens the customisation window, above the bloc badge.
    static void BuildCustomisationButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite);
    static void BuildModuleWindowButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                        std::vector<VantoEngine::Sprite*>& icons);
};
} // namespace Game::Authoring
