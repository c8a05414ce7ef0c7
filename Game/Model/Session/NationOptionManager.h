#pragma once

// The session's option templates: every nation made in the session holds a copy of each, in the
// templates' order. A game without templates offers no option choice.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class NationOption;

class NationOptionManager : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationOptionManager)
public:
    // Scene data.
    scriptrt::List<NationOption*>* templates = nullptr;

    // The current session's manager; null without a session or a manager.
    static NationOptionManager* OfSession();
    bool HasTemplates() const;
    // A new list with a fresh copy of every template (empty without templates).
    scriptrt::List<NationOption*>* CreateOptions() const;
};
} // namespace Game
