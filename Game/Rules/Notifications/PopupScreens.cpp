/*
 * Defines the shared hook table; its hooks start out null.
 */
#include "Game/Rules/Notifications/PopupScreens.h"

namespace Game
{
PopupScreens PopupScreens::Hooks;
} // namespace Game
