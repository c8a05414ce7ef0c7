/*
 * Finds the current session's manager, if it is alive, and copies its scene-authored option
 * templates into a new list. A missing template list counts as an empty one.
 */
#include "Game/Model/Session/NationOptionManager.h"

#include "Game/Model/Nations/NationOption.h"
#include "Game/Model/Session/GameSession.h"

namespace Game
{
NationOptionManager* NationOptionManager::OfSession()
{
    GameSession* session = GameSession::GetCurrent();
    NationOptionManager* manager = session != nullptr ? session->GetOptionManager() : nullptr;
    return VantoEngine::IsAlive(manager) ? manager : nullptr;
}

bool NationOptionManager::HasTemplates() const
{
    return templates != nullptr && templates->Count() > 0;
}

scriptrt::List<NationOption*>* NationOptionManager::CreateOptions() const
{
    auto* options = scriptrt::List<NationOption*>::New();
    // The null test is part of the loop condition, so without templates the result is an empty
    // list, not null. Null entries are skipped.
    for (int32_t i = 0; templates != nullptr && i < templates->Count(); ++i)
        if (const NationOption* option = (*templates)[i])
            options->Add(option->Copy());
    return options;
}

SCRIPTRT_CLASS(NationOptionManager, "Game.dll", "Game", "NationOptionManager", VantoEngine::NovaBehaviour)
{
    c.AddField("templates", &NationOptionManager::templates);
}
} // namespace Game
