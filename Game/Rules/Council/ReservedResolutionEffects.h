#pragma once

// Effect kinds 6 and 7: the game names them and their one setting each, and gives them nothing to do yet.
// They exist so that a kind of resolution may list them (and a save of one loads) without the kind being
// refused; applying and reverting them change nothing.

#include <cstdint>

#include "Game/Rules/Council/ResolutionEffects.h"

namespace Game
{
class ResolutionEffectKind6 final : public ResolutionEffect
{
    SCRIPTRT_MANAGED_CLASS(ResolutionEffectKind6)
public:
    static constexpr int32_t kKind = 6;

    static ResolutionEffectKind6* New();

    scriptrt::ManagedObject* GetReference() const { return reference; }
    void SetReference(scriptrt::ManagedObject* value) { reference = value; }

    scriptrt::ManagedObject* reference = nullptr;
};

class ResolutionEffectKind7 final : public ResolutionEffect
{
    SCRIPTRT_MANAGED_CLASS(ResolutionEffectKind7)
public:
    static constexpr int32_t kKind = 7;

    static ResolutionEffectKind7* New();

    bool GetFlag() const { return flag; }
    void SetFlag(bool value) { flag = value; }

    bool flag = false;
};
} // namespace Game
