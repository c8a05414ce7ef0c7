#pragma once

// The small item widgets that several windows place: the item chip (icon and name on a button) and
// the action row (icon, title, detail, flag holder and marker), as live objects.

#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"

namespace VantoEngine
{
class GameObject;
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game
{
class ActionMessageItem;
class ItemFocusButton;
} // namespace Game

namespace Game::Authoring
{
// A chip in the rectangle, its button calling the chip's click.
ItemFocusButton* BuildItemChip(VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Sprite* sprite);
// An action row in the rectangle, left inactive (a template that its owner copies).
ActionMessageItem* BuildActionRow(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                  VantoEngine::Sprite* sprite);
} // namespace Game::Authoring

namespace Game
{
class ItemEntryCard;
} // namespace Game

namespace Game::Authoring
{
// An item entry card in the rectangle: its background by display state from the theme, a tap on it
// running the card's click (so does its main button); its rows one under another, indented by tree level.
ItemEntryCard* BuildItemEntryCard(VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Sprite* sprite);
} // namespace Game::Authoring

namespace VantoEngine::UI
{
class Image;
} // namespace VantoEngine::UI

namespace Game
{
class ItemStateSprites;
class ItemCostPanel;
class StageCard;
class StageCardList;
} // namespace Game

namespace Game::Authoring
{
// A stage card in the rectangle for the level of the index: its name over its lines (each a caption and
// its value), the requirements and the order's costs in groups shown as the card decides; a tap on it
// runs the card's click.
StageCard* BuildStageCard(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                          VantoEngine::Sprite* sprite, int index);
// A card's name, lines, groups and description row on the face of the card's rectangle (its size).
void FillStageCard(StageCard* card, VantoEngine::Transform* face, VantoEngine::Rect rect);
// A stage card state's sprites: one solid sprite of the colour for each of the card's strips.
ItemStateSprites* StageStateSprites(VantoEngine::Color colour, const char* name);
// A strip on a stage card's face that takes its state's sprite, untinted so that the sprite gives its colour.
VantoEngine::UI::Image* StageStateStrip(const char* name, VantoEngine::Transform* face, VantoEngine::Rect rect,
                                        VantoEngine::Sprite* sprite);
// The item cost dialog under the canvas, asleep until the HUD's queue opens it (ItemCostBuilder.cpp).
ItemCostPanel* BuildItemCostPanel(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
// The frame the two item tree windows share, under the window's transform: a stretched root holding the
// item tree's panel with the title's caption on its first line and a close button at its right
// (ItemTreePanelBuilder.cpp).
struct ItemTreeFrame
{
    VantoEngine::GameObject* root = nullptr;
    VantoEngine::Transform* panel = nullptr;
    float width = 0.0f;
    float height = 0.0f;
    float margin = 0.0f;
    float line = 0.0f;
};
ItemTreeFrame BuildItemTreeFrame(VantoEngine::Transform* window, const char* titleKey, VantoEngine::Sprite* sprite);
// The kit item tree screen, asleep until its button opens it, and that button at the rectangle
// (ItemTreePanelBuilder.cpp).
void BuildItemTreeScreen(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
void BuildItemTreeScreenButton(VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Sprite* sprite);
// The item tree browser's window, asleep until its button opens it, and that button at the rectangle
// (ItemTreeBrowserBuilder.cpp).
void BuildItemTreeBrowser(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
void BuildItemTreeBrowserButton(VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Sprite* sprite);
// The item tree's overview page: one stage card per level the level orders reach, side by side, under a
// holder that the window instantiates; the list binds the cards at play time.
StageCardList* BuildStageOverviewPage(VantoEngine::Transform* holder, VantoEngine::Sprite* sprite);
} // namespace Game::Authoring
