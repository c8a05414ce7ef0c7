#pragma once

// A province's chain of levels: each level has a name, a colour and a cost, and names the level after
// it. A province's level record holds its province and its current level; completing the chain makes
// the province's owner pay what the current and every later level cost and moves the record to the
// last level. The completion is checked before anything changes: with too little money the owner is
// refused and nothing is paid or moved, whoever asks (the map's level marker greys its confirm with the
// refusal's reason beforehand, as every other action that cannot be paid), and the records' keeper is
// told of every change. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Math/Color.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;
class Province;
class ProvinceLevelRecords;

class ProvinceLevel : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProvinceLevel)
public:
    static ProvinceLevel* New(scriptrt::String* name, int32_t cost, VantoEngine::Color colour);

    // Scene data: the name's text key, the cost and the colour.
    scriptrt::String* textKey = nullptr;
    int32_t cost = 0;
    VantoEngine::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
    // Linked by the records' keeper: the display name (of the text key, when there is one) and the
    // level after this one.
    scriptrt::String* name = nullptr;
    ProvinceLevel* next = nullptr;

    scriptrt::String* GetName() const { return name; }
    VantoEngine::Color GetColour() const { return colour; }
    int32_t GetCost() const { return cost; }
    ProvinceLevel* GetNext() const { return next; }
    bool IsLast() const { return next == nullptr; }
};

// Why a chain's completion is refused.
enum class ChainRefusal : int32_t
{
    None = 0,
    NoLaterLevel = 1, // no level, or the last one
    NoOwner = 2,
    MoneyShort = 3,
};

class ProvinceLevelRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProvinceLevelRecord)
public:
    static ProvinceLevelRecord* New(Province* province, ProvinceLevel* level);

    Province* province = nullptr;
    ProvinceLevel* level = nullptr;
    ProvinceLevelRecords* keeper = nullptr; // told of a completed chain; none for a record on its own

    Province* GetProvince() const { return province; }
    ProvinceLevel* GetLevel() const { return level; }
    // The costs of the current level and of every later one; 0 without a level.
    int32_t GetRemainingCost() const;
    // The level with no next one; null without a level.
    ProvinceLevel* GetLastLevel() const;
    ChainRefusal CheckCompletion() const;
    // Refused (false, nothing changed) unless CheckCompletion passes; otherwise the owner pays the
    // remaining cost once, the record moves to the last level and its keeper hears of it.
    bool CompleteChain();

private:
    Nation* Owner() const;
};
} // namespace Game
