/*
 * Fills a notification list row from a treaty alert. SetNotification lets the base item take the
 * notification first, then copies the flag, type icon and title into whichever widgets are alive.
 */
#include "Game/UI/Notifications/PairNotificationItem.h"

#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Rules/Notifications/NotificationIconSet.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/PairRecordWatcher.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void PairNotificationItem::SetNotification(Notification* shown)
{
    NotificationItem::SetNotification(shown);
    // Null or another kind of notification fails this cast, and the return below then leaves
    // pairNotification and pictureImage as the last treaty alert set them.
    auto* pair = dynamic_cast<PairRecordNotification*>(shown);
    if (pair == nullptr)
        return;
    pairNotification = pair;
    const NationDefinition* other = pair->GetDefinition();
    if (VantoEngine::IsAlive(pictureImage))
        pictureImage->set_sprite(other != nullptr ? VantoEngine::TryCast<VantoEngine::Sprite>(other->flagSprite)
                                                  : nullptr);
    const NotificationManager* manager = GetNotificationManager();
    // With no manager or no icon set the icon is set to null, so a reused row does not go on
    // showing the previous alert's icon.
    const NotificationIconSet* icons = manager != nullptr ? manager->iconSet : nullptr;
    if (VantoEngine::IsAlive(iconImage))
        iconImage->set_sprite(icons != nullptr ? icons->Get(pair->GetTypeId()) : nullptr);
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(pair->GetTitle() != nullptr ? pair->GetTitle() : scriptrt::StringNew(""));
}

SCRIPTRT_CLASS(PairNotificationItem, "Game.dll", "Game", "PairNotificationItem", NotificationItem)
{
    c.AddField("pictureImage", &PairNotificationItem::pictureImage);
}
} // namespace Game
