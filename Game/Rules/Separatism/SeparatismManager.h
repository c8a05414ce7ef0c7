#pragma once

// Separatism of the player's nation: the scenario's manager links its designer levels into a chain
// and keeps one record per province of the player's nation whose culture the nation does not share,
// following the nation's province events, advances every record once a day (time group 0) and keeps
// the alert list of provinces whose level reached the threshold, with the one notification that points
// the player at them. A record whose last level runs out again starts a rebellion in its province when
// the player has none running. A rebellion in the player's nation resets every record. Without two
// levels separatism is off: no record is made. As the session's province manager it also keeps the
// province level records (ProvinceLevelRecords), made with the separatism records. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class Nation;
class Province;
class ProvinceLevel;
class ProvinceLevelRecords;
class ProvinceSeparatism;
class SeparatismLevel;
class SeparatismNotification;
class SeparatismSaveData;
class StateHash;

class SeparatismManager : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(SeparatismManager)
public:
    static constexpr int32_t kTimeGroup = 0;

    // ---- Settings (scene data) ----
    scriptrt::List<SeparatismLevel*>* levels = nullptr;
    int32_t alertThreshold = 1; // a record at this level index or above puts its province on the alerts
    float moneyEconomyFactor = 1.0f;
    float moneyPopulationFactor = 1.0f;
    float secondEconomyFactor = 1.0f;
    float secondPopulationFactor = 1.0f;
    float civilisationCostMultiplier = 2.0f;
    float civilisationDurationMultiplier = 2.0f;
    int32_t baseConversionDays = 10;
    float conversionModifier = 0.1f; // a province's stability term while its conversion runs
    // The separatism window's popup texts: conversion title, foreign-civilisation note, cancel title.
    scriptrt::String* textKey1 = nullptr;
    scriptrt::String* textKey2 = nullptr;
    scriptrt::String* textKey3 = nullptr;
    scriptrt::String* textKey4 = nullptr; // the conversion-completed format: province, culture
    // The province levels' chain, in order, and the keys of the provinces that start at its first level.
    scriptrt::List<ProvinceLevel*>* provinceLevels = nullptr;
    scriptrt::List<scriptrt::String*>* levelProvinces = nullptr;

    void Awake();
    void OnDestroy();
    // A new game (false) or before a saved game's records (true): the levels linked, the notification
    // made (done), the records made over the player's provinces, the player's events followed and the
    // manager on the clock's daily group.
    virtual void Init(bool loading);
    // Before the session destroys the manager: the records and the alerts dropped, off the clock.
    virtual void Shutdown();
    // The daily step: nothing while the player's rebellion runs; each record's day, and a last level
    // run out starts a rebellion there.
    virtual void OnDay();
    void Tick() override { OnDay(); }
    // After the player's nation accepted a culture: every province of the nation tested again.
    virtual void ReevaluateProvinces();
    // The player nation's events.
    virtual void OnProvinceCultureChanged(Province* province);
    virtual void OnProvinceGained(Province* province);
    virtual void OnProvinceLost(Province* province);

    // ---- Levels ----
    void LinkLevels();
    // The first level with the id, or null.
    SeparatismLevel* FindLevel(const scriptrt::String* id) const;

    // ---- Records and alerts ----
    void RebuildRecords();
    bool IsSeparatistProvince(const Province* province) const;
    // A new record at the first level (not added); null without a first level or a session.
    ProvinceSeparatism* CreateRecord(Province* province);
    ProvinceSeparatism* FindRecord(const Province* province) const;
    ProvinceSeparatism* FindRecord(const scriptrt::String* provinceKey) const;
    void RemoveRecord(const Province* province);
    void RemoveRecord(const scriptrt::String* provinceKey);
    ProvinceSeparatism* GetOrAddRecord(Province* province);
    // Adds the province to the alerts (once) or removes it, then shows the notification again when
    // alerts exist.
    void SetAlert(Province* province, bool remove);
    int32_t IndexOfAlert(const Province* province) const;
    void RefreshNotification();
    // Every record back at the first level with its full countdown; the alerts cleared.
    void ResetAllRecords();

    // ---- Player operations ----
    int32_t GetCalmAllCost() const;
    // Each record calmed and paid in turn, when the treasury covers the whole cost.
    void CalmAll();
    SeparatismLevel* GetHighestLevel() const;
    // The full calm cost of every record at the highest level.
    int32_t GetCalmHighestCost() const;
    // Every record at the highest level calmed fully, when the player's treasury covers the whole cost.
    void CalmHighest();

    // The record's province rises against its owner; the alerts cleared.
    void StartRebellionIn(ProvinceSeparatism* record);

    // ---- Nation events ----
    void SubscribeToPlayer();
    void Unsubscribe();

    // ---- Saving ----
    // After Init(true): the loaded records replace the current ones; those without province or level
    // are left out.
    void ApplySaveData(SeparatismSaveData& data);
    // The records in list order: province key, level id, countdown, conversion.
    void AddToStateHash(StateHash& hash) const;

    float GetConversionModifier() const { return conversionModifier; }
    SeparatismLevel* GetFirstLevel() const { return firstLevel; }
    Nation* GetPlayerNation() const { return playerNation; }
    const GameList<ProvinceSeparatism*>& GetRecords() const { return records; }
    // Null before Init and after Shutdown.
    ProvinceLevelRecords* GetLevelRecords() const { return levelRecords; }
    GameList<Province*>& GetAlerts() { return alerts; }
    SeparatismNotification* GetNotification() const { return notification; }
    scriptrt::String* GetConversionCompletedText() const { return text4; }
    // The separatism window's popup texts: the conversion question's title, the note on a province of
    // another civilisation, the cancel question's title.
    scriptrt::String* GetConversionTitle() const { return text1; }
    scriptrt::String* GetForeignNote() const { return text2; }
    scriptrt::String* GetCancelTitle() const { return text3; }

private:
    void Setup();
    void ClearRecords();
    void LeaveClock();

    SeparatismLevel* firstLevel = nullptr;
    Nation* playerNation = nullptr;
    GameList<ProvinceSeparatism*> records;
    GameList<Province*> alerts;
    SeparatismNotification* notification = nullptr;
    ProvinceLevelRecords* levelRecords = nullptr;
    scriptrt::String* text1 = nullptr;
    scriptrt::String* text2 = nullptr;
    scriptrt::String* text3 = nullptr;
    scriptrt::String* text4 = nullptr;
};
} // namespace Game
