#pragma once

// A vertically scrolling area: a masked viewport at a rect and the content inside it, which holds the
// rows, keeps the viewport's width, grows with what its layout prefers (or as tall as its owner sets it,
// for content that stacks its children itself) and starts at the top.

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Rect.h"

namespace Game::Authoring
{
enum class ContentHeight
{
    kPreferred,  // what the content's layout prefers
    kSetByOwner, // the viewport's height until the content's owner sets another
};

// The content object, named `contentName` (children go here); the viewport is its parent, named `name`.
VantoEngine::GameObject* VerticalScrollArea(const char* name, const char* contentName, VantoEngine::Transform* parent,
                                            VantoEngine::Rect rect, ContentHeight height = ContentHeight::kPreferred);
} // namespace Game::Authoring
