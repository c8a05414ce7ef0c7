#pragma once

// The notification screens' icon of each notification type id (scene data): pairs of a type id and a
// sprite, searched front to back.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace Game
{
class NotificationIconSet : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NotificationIconSet)
public:
    static NotificationIconSet* New();

    // typeIds[i] shows sprites[i].
    scriptrt::List<int32_t>* typeIds = nullptr;
    scriptrt::List<VantoEngine::Sprite*>* sprites = nullptr;

    void Add(int32_t typeId, VantoEngine::Sprite* sprite);
    // None for a type id without a pair.
    VantoEngine::Sprite* Get(int32_t typeId) const;
};
} // namespace Game
