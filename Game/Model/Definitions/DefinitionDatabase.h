#pragma once

// The scenario's designer definitions in seven lists, and for each list an array of its entries'
// names in list order that the designer-facing selection lists read (kept in step by SyncNames1..7).

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class DefinitionRecord;

class DefinitionDatabase : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(DefinitionDatabase)
public:
    using RecordList = scriptrt::List<DefinitionRecord*>;
    using NameArray = scriptrt::TypedArray<scriptrt::String*>;

    static constexpr int32_t kListCount = 7;

    // The seven definition lists, in their order.
    RecordList* provinces = nullptr;
    RecordList* civilisations = nullptr;
    RecordList* namedDefinitions = nullptr;
    RecordList* attributesA = nullptr;
    RecordList* attributesB = nullptr;
    RecordList* attributesC = nullptr;
    RecordList* unitTypes = nullptr; // the stock definitions
    // The name arrays, one per list; each starts with one empty slot.
    NameArray* nameArrays[kListCount] = {};

    // The lists start empty and each name array with one empty slot, unless scene data filled them.
    void Awake();

    // Resize the array to its list's count (leading entries kept), copy each entry's name, answer it.
    NameArray* SyncNames1(); // from provinces
    NameArray* SyncNames2(); // from namedDefinitions
    NameArray* SyncNames3(); // from attributesA
    NameArray* SyncNames4(); // from attributesC
    NameArray* SyncNames5(); // from attributesB
    NameArray* SyncNames6(); // from unitTypes
    NameArray* SyncNames7(); // from civilisations

private:
    NameArray* SyncNames(int32_t array, RecordList* list);
};
} // namespace Game
