#pragma once

// Tags for scene data to mark an item screen's pages and an item list's rows by; they have no data or
// behaviour of their own.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ItemPagesMarker : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemPagesMarker)
};

class ItemRowsMarker : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemRowsMarker)
};
} // namespace Game
