#pragma once

// The class-wide list of the argument tables of live tweens, newest first (TweenEngine::registry): a
// launch puts its table in front before it adds the component, which finds it there on waking;
// disposal takes it out.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GameObject;
}

namespace Game::TweenRegistry
{
// The list, made empty on first use.
scriptrt::List<scriptrt::Hashtable*>& Tables();
// Puts the table at position 0.
void AddNewest(scriptrt::Hashtable* table);
// The table nearest position 0 whose "target" is `target` by the engine's object equality; null when
// none is. A "target" that is not a game object raises the invalid-cast error.
scriptrt::Hashtable* FindForObject(VantoEngine::GameObject* target);
// Removes the first table whose "id" equals `id` (exact text equality); false when none does. An "id"
// that is not text raises the invalid-cast error.
bool RemoveFirstWithId(scriptrt::String* id);
// Removes this very table; false when it is not in the list.
bool Remove(scriptrt::Hashtable* table);
} // namespace Game::TweenRegistry
