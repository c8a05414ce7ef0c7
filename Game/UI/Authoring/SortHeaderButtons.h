#pragma once

// The column headers of the sortable tables: a button captioned with its key's text and a direction
// mark at each end of it (hidden until it sorts), its click bound to its header.

#include <cstdint>

#include "ScriptingAPI/Math/Rect.h"

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game
{
class SortColumnHeader;
} // namespace Game

namespace Game::Authoring
{
SortColumnHeader* SortHeaderButton(const char* name, const char* captionKey, VantoEngine::Transform* parent,
                                   VantoEngine::Rect rect, int32_t column, VantoEngine::Sprite* sprite);
} // namespace Game::Authoring
