#pragma once

// The host of one computer-led nation's rules. So far only the nation it was made for, which its rules
// read; the rule lists, the template and the daily run come with the controllers' builder.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class Nation;

// also called NationAIHost
class NationController : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationController)
public:
    Nation* GetNation() const { return nation; }
    void SetNation(Nation* value) { nation = value; }

    Nation* nation = nullptr;
};
} // namespace Game
