#pragma once

// A nation with an amount of something it holds or is owed: the pair lists and tables keep.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;

class NationAmount : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationAmount)
public:
    static NationAmount* New(Nation* nation, int32_t amount);

    Nation* nation = nullptr;
    int32_t amount = 0;
};
} // namespace Game
