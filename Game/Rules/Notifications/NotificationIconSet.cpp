/*
 * Two lists are kept in step, and equal positions form a pair of type id and sprite. Add extends
 * both, and Get returns the first match.
 */
#include "Game/Rules/Notifications/NotificationIconSet.h"

#include "ScriptingAPI/Graphics/Sprite.h"

namespace Game
{
NotificationIconSet* NotificationIconSet::New()
{
    auto* made = static_cast<NotificationIconSet*>(scriptrt::ObjectNew(StaticClass()));
    made->typeIds = scriptrt::List<int32_t>::New();
    made->sprites = scriptrt::List<VantoEngine::Sprite*>::New();
    return made;
}

// Both lists must exist, as New leaves them. A repeated type id is not replaced: Get keeps finding
// the earlier pair.
void NotificationIconSet::Add(int32_t typeId, VantoEngine::Sprite* sprite)
{
    typeIds->Add(typeId);
    sprites->Add(sprite);
}

VantoEngine::Sprite* NotificationIconSet::Get(int32_t typeId) const
{
    if (typeIds == nullptr || sprites == nullptr)
        return nullptr;
    // The shorter list sets the end: with three ids and two sprites, the third id yields null.
    for (int32_t i = 0; i < typeIds->Count() && i < sprites->Count(); ++i)
        if ((*typeIds)[i] == typeId)
            return (*sprites)[i];
    return nullptr;
}

SCRIPTRT_CLASS(NotificationIconSet, "Game.dll", "Game", "NotificationIconSet", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("typeIds", &NotificationIconSet::typeIds);
    c.AddField("sprites", &NotificationIconSet::sprites);
}
} // namespace Game
