#pragma once

// The records of a secession chain: a province on its way to secession (SecessionRecord), the event
// templates the chain builds its events from, the items each new rebel nation starts with, and the
// chain's saved state (one entry of body record 4).

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class NationActionDefinition;
class Province;
class SecessionChain;
class TextTable;

class SecessionRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SecessionRecord)
public:
    static SecessionRecord* New(Province* province, bool warFlag, SecessionChain* chain, scriptrt::String* chainKey);

    Province* province = nullptr;
    float progress = 0.0f; // 0 to 100 and beyond
    bool decided = false;  // a nation chose to fight the separatists
    bool warFlag = false;  // carried into the secession war's front
    SecessionChain* chain = nullptr;
    scriptrt::String* chainKey = nullptr;
    // The province key of a saved record, until the chain finds the province again.
    scriptrt::String* savedProvinceKey = nullptr;

    Province* GetProvince() const { return province; }
    bool IsFinished() const { return decided || progress >= 100.0f; }
};

class SecessionEventTemplate : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SecessionEventTemplate)
public:
    static SecessionEventTemplate* New();

    scriptrt::String* titleText = nullptr;
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* descriptionText = nullptr;
    scriptrt::String* descriptionKey = nullptr;
    scriptrt::String* optionText = nullptr;
    scriptrt::String* optionKey = nullptr;
    scriptrt::ManagedObject* valueA = nullptr;
    scriptrt::ManagedObject* valueB = nullptr;
    scriptrt::ManagedObject* picture = nullptr;
    int32_t durationDays = 0;
    scriptrt::List<NationActionDefinition*>* actions = nullptr;

    // Each text from its key through the table (the key itself without one).
    void LoadTexts(TextTable* table);
};

class SecessionStartingItem : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SecessionStartingItem)
public:
    scriptrt::String* itemKey = nullptr;
    int32_t minimum = 0;
    int32_t maximum = 0;
};

class SecessionSaveData : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SecessionSaveData)
public:
    static SecessionSaveData* New();

    GameList<SecessionRecord*> records;
    scriptrt::String* key = nullptr;
    bool active = false;
    int32_t unrestCounter = 0;
    int32_t periodCounter = 0;
    bool offeredOnce = false;
    bool offerPending = false;

    // Key, active, the two counters, offered once, offer pending, then per record its province key,
    // progress, decided, war flag and chain key.
    void Write(BinaryWriter& writer) const;
    // Null when it cannot be read (a count past the bytes left, a text that fails).
    static SecessionSaveData* Read(BinaryReader& reader);

    // Body record 4: the chains in list order (a count of 0 without any).
    static void WriteAll(BinaryWriter& writer, const GameList<SecessionChain*>& chains);
    // Null when the record cannot be read.
    static bool ReadAll(BinaryReader& reader, GameList<SecessionSaveData*>& out);
};
} // namespace Game
