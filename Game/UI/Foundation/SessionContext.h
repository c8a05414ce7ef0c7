#pragma once

// The session's most used references taken at once: the session, its player's nation, the text table
// and the panel registry, as they are when the context is made (none where one is missing).

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class GameSession;
class Nation;
class PanelManager;
class TextTable;

class SessionContext : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SessionContext)
public:
    static SessionContext* New();

    GameSession* session = nullptr;
    Nation* playerNation = nullptr;
    TextTable* texts = nullptr;
    PanelManager* panels = nullptr;

    GameSession* GetSession() const { return session; }
    Nation* GetPlayerNation() const { return playerNation; }
    TextTable* GetTexts() const { return texts; }
    PanelManager* GetPanels() const { return panels; }
};
} // namespace Game
