#include "Game/UI/Foundation/SortColumnHeader.h"

namespace Game
{
SCRIPTRT_CLASS(SortRequest, "Game.dll", "Game", "SortRequest", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void(int32_t, int32_t)>::Add(c);
}

SCRIPTRT_CLASS(SortColumnHeader, "Game.dll", "Game", "SortColumnHeader", VantoEngine::NovaBehaviour)
{
    using Self = SortColumnHeader;
    c.AddField("sortKey", &Self::sortKey);
    c.AddField("ascendingMarker", &Self::ascendingMarker);
    c.AddField("descendingMarker", &Self::descendingMarker);
}
} // namespace Game
