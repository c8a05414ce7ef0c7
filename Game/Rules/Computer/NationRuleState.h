#pragma once

// What a saved game keeps of the computer nations' rules: per controller its nation's index (and whether
// it is a rebel nation) and, per
// rule in list order, the kind and the rule's own numbers, fractions and candidate lists. How many of
// each a kind keeps is fixed by the kind, so the record carries no lengths, except for a kind whose
// numbers are one per war it follows: those come after their count. A rule without state keeps none.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class ItemPlannerCandidate;
class StateHash;

class NationRuleState : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationRuleState)
public:
    static NationRuleState* New(int32_t kind);

    using CandidateList = scriptrt::List<ItemPlannerCandidate*>;
    // The numbers, fractions and candidate lists the kind keeps.
    struct Layout
    {
        int32_t numbers = 0;
        int32_t fractions = 0;
        int32_t candidateLists = 0;
        // The numbers are as many as the rule has, written after their count.
        bool countedNumbers = false;
    };
    static Layout LayoutOf(int32_t kind);

    int32_t kind = 0;
    GameList<int32_t> numbers;
    GameList<float> fractions;
    GameList<CandidateList*> candidateLists;

    void Write(BinaryWriter& writer) const;
    // Null, with the reader failed, for a kind outside the rule kinds or a short layout.
    static NationRuleState* Read(BinaryReader& reader);
    void AddToStateHash(StateHash& hash) const;
};

class ControllerState : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ControllerState)
public:
    static ControllerState* New(int32_t nationIndex, bool rebel = false);

    // Rebel nations count their indices apart from the others, so the index alone names two nations.
    int32_t nationIndex = -1;
    bool rebel = false;
    GameList<NationRuleState*> rules; // the first list's, then the second's

    void Write(BinaryWriter& writer) const;
    static ControllerState* Read(BinaryReader& reader);
};
} // namespace Game
