#pragma once

// The war-choice panel's open question: a new member of a computer bloc is losing a war against the
// player, and the player either has those fronts reset or ends those wars. The bloc manager keeps the
// open choices; the panel (or, headless, the day driver) answers one later.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Bloc;
class BlocManager;
class Nation;

class WarChoice : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarChoice)
public:
    static WarChoice* New(Nation* nation, Bloc* bloc, BlocManager* manager, int32_t openedDay);

    // Still waiting for its answer.
    bool IsOpen() const;
    // The first answer: the nation's fronts against the player that it is not winning are reset.
    void ResetWars();
    // The second answer: every war of the nation against the player ends, from the last.
    void EndWars();

    Nation* nation = nullptr;
    Bloc* bloc = nullptr;
    BlocManager* manager = nullptr;
    int32_t openedDay = 0;
};
} // namespace Game
