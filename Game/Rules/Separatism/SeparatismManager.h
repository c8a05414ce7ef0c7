#pragma once

// Separatism of the player's nation: the scenario's manager links its designer levels into a chain
// and keeps one record per province of the player's nation whose culture the nation does not share,
// made afresh when a game starts, and the alert list of provinces to watch. A rebellion in the
// player's nation resets every record. Without two levels separatism is off: no record is made. The
// records' provinces read their stability terms from it.
// Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class Nation;
class Province;
class ProvinceSeparatism;
class SeparatismLevel;

class SeparatismManager : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SeparatismManager)
public:
    scriptrt::List<SeparatismLevel*>* levels = nullptr;
    int32_t alertThreshold = 1;      // a record at this level index or above puts its province on the alerts
    float conversionModifier = 0.1f; // a province's stability term while its conversion runs

    void Awake();
    // A new game (false) or before a saved game's records (true): the levels linked, the records made
    // over the player's provinces.
    virtual void Init(bool loading);
    // Before the session destroys the manager: the records and the alerts are dropped.
    virtual void Shutdown();

    void LinkLevels();
    void RebuildRecords();
    // After the player's nation accepts a culture or its provinces change: records of provinces that
    // are no longer separatist are dropped, new ones made; the others keep their level and countdown.
    void Refresh();
    bool IsSeparatistProvince(const Province* province) const;
    // Every record back at the first level with its full countdown; the alerts cleared.
    void ResetAllRecords();

    float GetConversionModifier() const { return conversionModifier; }
    SeparatismLevel* GetFirstLevel() const { return firstLevel; }
    Nation* GetPlayerNation() const { return playerNation; }
    const GameList<ProvinceSeparatism*>& GetRecords() const { return records; }
    GameList<Province*>& GetAlerts() { return alerts; }

private:
    void ClearRecords();

    SeparatismLevel* firstLevel = nullptr;
    Nation* playerNation = nullptr;
    GameList<ProvinceSeparatism*> records;
    GameList<Province*> alerts;
};
} // namespace Game
