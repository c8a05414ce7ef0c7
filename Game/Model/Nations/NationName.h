#pragma once

// The name the player reads for a nation (cards, windows, tooltips, save names): its definition's display
// name. The nation's own display name carries its index as well, which tells nations apart in the logs.

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
class Nation;

// The empty text without a nation or a name; a nation without a definition has its object's text form.
scriptrt::String* NationName(const Nation* nation);
} // namespace Game
