#pragma once

// A grid's pool of effect rows copied from one prefab: rows are made as a list needs them and kept, each
// shown for a definition of the list or put away. Main thread only.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace WidgetKit
{
class KitGrid;
} // namespace WidgetKit

namespace Game
{
class ActionEffectRow;
class Nation;
class NationActionDefinition;

namespace ActionEffectRowPool
{
// One more row under the grid, asleep; nothing without a prefab or a grid.
void Add(WidgetKit::KitGrid* grid, VantoEngine::GameObject* prefab, scriptrt::List<ActionEffectRow*>*& rows);
// As many rows as the list holds, each showing its definition for the nation; the rest put away.
void Show(WidgetKit::KitGrid* grid, VantoEngine::GameObject* prefab, scriptrt::List<ActionEffectRow*>*& rows,
          scriptrt::List<NationActionDefinition*>* list, Nation* nation, bool numberDisplay);
} // namespace ActionEffectRowPool
} // namespace Game
