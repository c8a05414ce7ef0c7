/*
 * Gathers four references in one managed object so that callers need not ask each singleton again.
 * It is a snapshot: nothing here updates it afterwards, so a context made before a session starts
 * or changes keeps what it found then.
 */
#include "Game/UI/Foundation/SessionContext.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
SessionContext* SessionContext::New()
{
    auto* context = static_cast<SessionContext*>(scriptrt::ObjectNew(StaticClass()));
    context->session = GameSession::GetCurrent();
    // Without a current session the nation stays null too, so readers must check both.
    context->playerNation = context->session != nullptr ? context->session->GetPlayerNation() : nullptr;
    context->texts = TextTable::GetInstance();
    context->panels = PanelManager::GetInstance();
    return context;
}

SCRIPTRT_CLASS(SessionContext, "Game.dll", "Game", "SessionContext", scriptrt::ManagedObject)
{
    c.AddField("session", &SessionContext::session);
    c.AddField("playerNation", &SessionContext::playerNation);
    c.AddField("texts", &SessionContext::texts);
    c.AddField("panels", &SessionContext::panels);
}
} // namespace Game
