/*
 * Passes the configured list name to the message pool, looked up on each click so that a pool
 * destroyed since is not called.
 */
#include "Game/UI/Popups/MessagePoolButton.h"

#include "Game/Rules/Notifications/MessagePool.h"

namespace Game
{
void MessagePoolButton::OnClick()
{
    MessagePool* pool = MessagePool::GetInstance();
    if (VantoEngine::IsAlive(pool))
        pool->Show(listName);
}

SCRIPTRT_CLASS(MessagePoolButton, "Game.dll", "Game", "MessagePoolButton", VantoEngine::NovaBehaviour)
{
    c.AddField("listName", &MessagePoolButton::listName);
    c.AddMethod<&MessagePoolButton::OnClick>("OnClick");
}
} // namespace Game
