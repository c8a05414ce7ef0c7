#pragma once

// Small province rules that act on one of two nations (an actor and a counterpart): claiming provinces,
// scaling a province's economy, converting a province's culture and finding a province by key. No game
// code calls them directly: scenario data reaches them by name through the nation script module's
// queries (Keys::ScriptMember), with the argument lists below.

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;
class Province;

class ProvinceRuleHooks
{
public:
    static scriptrt::String* EmptyText();
    // Halves to the even integer.
    static int32_t Round(float value);
    // The actor when the flag is set or there is no counterpart, else the counterpart.
    static Nation* ChooseSubject(Nation* actor, Nation* counterpart, bool actorFirst);
    // The nation's definition claims the registered province of the key (its relations toward the
    // owner follow). True without a nation or when it claims the key already; false for a key the world
    // index does not know.
    static bool AddClaim(Nation* nation, scriptrt::String* provinceKey);
    // The claimant (the counterpart when reversed, else the actor) claims one of the other nation's
    // provinces facing it that it does not claim yet, drawn uniformly; no draw when there is none.
    static void AddRandomClaim(Nation* actor, Nation* counterpart, bool reversed);
    // The subject's province of the key: its economy x factor, rounded half to even.
    static void ScaleProvinceEconomy(Nation* actor, Nation* counterpart, scriptrt::String* provinceKey, bool actorFirst,
                                     float factor);
    // The subject's province of the key takes the subject's first culture.
    static void ConvertProvinceCulture(Nation* actor, Nation* counterpart, scriptrt::String* provinceKey,
                                       bool actorFirst);
    static Province* FindProvince(Nation* actor, Nation* counterpart, scriptrt::String* provinceKey, bool actorFirst);
};

// Holds for a province whose definition key is the held province's.
class SameProvincePredicate
{
public:
    explicit SameProvincePredicate(const Province* held) : m_Held(held) {}
    bool operator()(const Province* province) const;

private:
    const Province* m_Held;
};
} // namespace Game
