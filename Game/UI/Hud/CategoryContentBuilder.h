#pragma once

// The screens the category window's items show under their headings: each is built into the item's content
// template, in the area below the heading.

#include <string>

#include "ScriptingAPI/Math/Rect.h"

namespace VantoEngine
{
class GameObject;
class Sprite;
} // namespace VantoEngine

namespace Game::Authoring
{
// Builds the screen of the item with that name key into its content, within `area` (the content's own
// pixels); an item without a screen of its own keeps only its heading.
void BuildCategoryContent(VantoEngine::GameObject* content, const std::string& key, VantoEngine::Rect area,
                          VantoEngine::Sprite* sprite);
} // namespace Game::Authoring
