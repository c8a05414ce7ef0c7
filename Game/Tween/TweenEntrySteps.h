#pragma once

// The steps the table forms of the entry operations share (TweenEntries.cpp, ColourEntries.cpp).

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GameObject;
}

namespace Game
{
// The last steps of every table form: the tween's type and method (none for a clip), replacing what
// the caller put there, then the launch.
void LaunchTweenEntry(VantoEngine::GameObject* target, scriptrt::Hashtable* table, const char* type,
                      const char* method);
// The sound, value and colour entries ease along member 21 unless the caller chose a curve.
void DefaultTweenEntryEase(scriptrt::Hashtable* table);
} // namespace Game
