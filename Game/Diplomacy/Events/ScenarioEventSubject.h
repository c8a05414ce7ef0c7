#pragma once

// What a scenario event is about, shown in its window above the options: a nation (its name and flag,
// with its relation to the event's nation when the event asks for details) or an item record (its
// name and icon, with the icons of its effects).

#include <cstdint>

#include "Shims/ScriptRuntime/ManagedObject.h"

namespace Game
{
class ItemNode;
class Nation;

class ScenarioEventSubject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioEventSubject)
public:
    static constexpr int32_t kNation = 0;
    static constexpr int32_t kRecord = 1;

    static ScenarioEventSubject* OfNation(Nation* nation);
    static ScenarioEventSubject* OfRecord(ItemNode* record);

    int32_t kind = kNation;
    Nation* nation = nullptr;
    ItemNode* record = nullptr;

    int32_t GetKind() const { return kind; }
    Nation* GetNation() const { return nation; }
    ItemNode* GetRecord() const { return record; }
};
} // namespace Game
