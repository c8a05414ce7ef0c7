#pragma once

// What a province is worth to a nation, from 0 up to a maximum: its share of its owner's realm and of
// the owner's two economic totals, how well it fits the nation's definition, and whether it is the
// owner's capital or lies enclosed by the owner's land. The war manager holds one (scene data); wars
// price claimed provinces with it and the computer nations' war conduct reads it. Main thread only.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;
class Province;

class ProvinceScoreRules : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProvinceScoreRules)
public:
    static ProvinceScoreRules* New();

    // Designer weights, in this order.
    int32_t maxScore = 100;                // the result never exceeds it
    int32_t realmShareWeight = 20;         // times 1 / the owner's province count
    int32_t firstSizeWeight = 20;          // times economic value / the owner's economy module (kind 8)
    int32_t secondSizeWeight = 20;         // times second value / the owner's kind-3 module
    int32_t foreignTraitWeight = 10;       // the nation's definition does not claim the province
    int32_t foreignEntryWeight = 5;        // the nation's definition lists no culture like the province's
    int32_t foreignCivilisationWeight = 5; // the nation's definition lacks the province's civilisation
    int32_t sharedTraitWeight = 5;         // the nation's definition claims the province
    int32_t capitalWeight = 70;            // the province is its owner's capital
    int32_t enclosureWeight = 5;           // every neighbour belongs to the owner

    int32_t GetMaxScore() const { return maxScore; }
    int32_t GetRealmShareWeight() const { return realmShareWeight; }
    int32_t GetFirstSizeWeight() const { return firstSizeWeight; }
    int32_t GetSecondSizeWeight() const { return secondSizeWeight; }
    int32_t GetForeignTraitWeight() const { return foreignTraitWeight; }
    int32_t GetForeignEntryWeight() const { return foreignEntryWeight; }
    int32_t GetForeignCivilisationWeight() const { return foreignCivilisationWeight; }
    int32_t GetSharedTraitWeight() const { return sharedTraitWeight; }
    int32_t GetCapitalWeight() const { return capitalWeight; }
    int32_t GetEnclosureWeight() const { return enclosureWeight; }

    // The score of the province for the nation, within [0, maxScore]; 0 for no province or an unowned
    // one. The three ratio terms are divided in single precision and each truncated toward zero before
    // the sum; a ratio whose divisor is 0 or missing, or that is not finite, counts 0.
    int32_t ComputeScore(const Province* province, const Nation* nation) const;

    // The terms that are 0 or their weight. The first four ask the nation's definition about the
    // province's record (a missing nation, definition or record counts as not listed), the last two
    // the province's owner.
    int32_t GetForeignEntryTerm(const Nation* nation, const Province* province) const;
    int32_t GetForeignTraitTerm(const Nation* nation, const Province* province) const;
    int32_t GetForeignCivilisationTerm(const Nation* nation, const Province* province) const;
    int32_t GetSharedTraitTerm(const Nation* nation, const Province* province) const;
    // The weight when the owner's capital view is the province's own view (and it has one).
    int32_t GetCapitalTerm(const Nation* owner, const Province* province) const;
    // (also called ProvinceScoring::GetEnclosureBonus) The weight when every neighbour view of the
    // province's view is alive and has a province the owner owns, also for no neighbours; 0 without the
    // province or its view, and as soon as one neighbour is missing, has no province or one that is
    // unowned or another nation's.
    int32_t GetEnclosureTerm(const Nation* owner, const Province* province) const;
};
} // namespace Game
