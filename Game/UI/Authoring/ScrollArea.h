#pragma once

// A vertically scrolling area: a masked viewport at a rect and the content inside it, which holds the
// rows, keeps the viewport's width, grows with what its layout prefers and starts at the top.

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Rect.h"

namespace Game::Authoring
{
// The content object, named `contentName` (children go here); the viewport is its parent, named `name`.
VantoEngine::GameObject* VerticalScrollArea(const char* name, const char* contentName, VantoEngine::Transform* parent,
                                            VantoEngine::Rect rect);
} // namespace Game::Authoring
