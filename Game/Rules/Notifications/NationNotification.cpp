/*
 * Registers the type as a Notification that adds no fields.
 */
#include "Game/Rules/Notifications/NationNotification.h"

namespace Game
{
SCRIPTRT_CLASS(NationNotification, "Game.dll", "Game", "NationNotification", Notification) {}
} // namespace Game
