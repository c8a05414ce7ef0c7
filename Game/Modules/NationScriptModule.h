#pragma once

// A nation's script module (kind 22): the catalogue of named values, conditions and actions through
// which scenario data and action definitions act on a nation. Nothing calls them directly; they are
// reached by name through the module's member table (NationScriptMembers.cpp): a value is read, an
// action is performed by writing its member, a condition is a query with the condition's text and
// expected answer. A name that matches no nation makes an action do nothing and a condition answer its
// fallback. Its own state is the two per-unit upkeep rates the nation's state set multiplies its upkeep
// units by; only the first is saved.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Modules/NationModule.h"

namespace Game
{
class ActionParameter;
class NamedDefinition;
class Province;

class NationScriptModule : public NationModule
{
    SCRIPTRT_MANAGED_CLASS(NationScriptModule)
public:
    static constexpr int32_t kKind = 22;

    static NationScriptModule* New(int32_t kind, Nation* owner);
    static NationScriptModule* Of(NationModule* module) { return NationModule::As<NationScriptModule>(module); }

    float rateA = 1.0f; // saved
    float rateB = 1.0f; // not saved: the scenario's default stands after a load

    float GetRateA() const { return rateA; }
    void SetRateA(float value) { rateA = value; }
    float GetRateB() const { return rateB; }
    void SetRateB(float value) { rateB = value; }
    // The separators a list of province keys is split at (condition C8): one text.
    scriptrt::TypedArray<scriptrt::String*>* GetListSeparators();

    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
    const ModuleMemberTable& GetMemberTable() const override;

    // ---- Values (read-only; V1..V17) ----
    bool IsPlayerNation() const;
    scriptrt::String* GetDefinitionName() const;
    int32_t GetBlocMemberCount() const;
    bool IsInRuleList() const;
    int32_t GetTierCategory() const;
    bool IsAtWar() const;
    bool IsInActiveWar() const;
    bool GetSetupFlag() const;
    bool HasRebelNation() const;
    bool HasBloc() const;
    bool IsFavouredInWar() const;
    bool LeadsBloc() const;
    float GetTierGlobalValue() const;
    bool HasWeightedProvince() const;
    int32_t GetProvinceWeightTotal() const;
    bool HasOpenGoals() const;
    bool HasOriginNation() const;

    // ---- Conditions (C1..C12) ----
    bool HasProvinceWithoutBuilding(const scriptrt::String* buildingKey) const;
    static bool NationExists(const scriptrt::String* name, bool expected);
    bool IsItemCompleted(const scriptrt::String* key, bool expected) const;
    static bool IsEventFlagged(const scriptrt::String* key, bool expected);
    bool ClaimsProvince(const scriptrt::String* key, bool expected) const;
    static bool HasOpenGoal(const scriptrt::String* key);
    // The player's goal of the key completed, as expected; otherwise, while missions play with their
    // manager and tracker, the mission of the key completed as expected, or else the expected answer for
    // a key a slot has taken out of its candidates (false for any other).
    static bool IsGoalReached(const scriptrt::String* key, bool expected);
    bool LacksAnyProvince(const scriptrt::String* keys);
    static bool NoneIsPlayer(const scriptrt::String* names);
    bool OwnsProvince(const scriptrt::String* key, bool expected) const;
    // C10: whether the session's war-side record (province campaign) of the key holds a province, as
    // expected; a missing record answers the negation of the expected value.
    static bool WarSideHoldsProvinces(const scriptrt::String* recordKey, bool expected);

    // ---- Actions (A1..A42); each does nothing when what it acts on is missing. Those whose subjects are
    // not in the game yet (A35, A42) do nothing in the member table; A33 and A34 say so. ----
    void DissolveOwnBloc();
    static void MakeLeaveBloc(const ActionParameter& parameter);
    void AcceptCulture(const ActionParameter& parameter);
    void Claim(const ActionParameter& parameter);
    void DropClaim(const ActionParameter& parameter);
    void DropClaimOf(const ActionParameter& parameter);
    void TakeProvinceByRecord(const ActionParameter& parameter);
    void RecordPact(const ActionParameter& parameter);
    static void RaiseBlocScore(const ActionParameter& parameter);
    void AnnexWhole(const ActionParameter& parameter);
    void TakeProvinceByKey(scriptrt::String* key, bool moveCamera);
    void Annex(const ActionParameter& parameter);
    void TakeNamedProvince(const ActionParameter& parameter);
    static void RunRuleListStep(bool withPlayer);
    void TakeBorderProvince(const ActionParameter& parameter);
    void Assimilate(const ActionParameter& parameter);
    void BreakAway();
    static void SelectMapAnchor(int32_t anchor);
    static void SetProvinceCulture(const ActionParameter& parameter);
    void TriggerRandomEventOfTwo(const ActionParameter& parameter);
    void ClaimBorderProvince();
    static void StartEventAfter(const ActionParameter& parameter);
    static void TriggerEventForNamed(const ActionParameter& parameter);
    void SetColour(scriptrt::String* text);
    void Rename(scriptrt::String* name);
    // A27: the current scenario's keyed object under the trimmed key becomes the definition's set-up
    // reference and the key the nation's set-up key; nothing when the scenario keeps no object there.
    void SwitchSetup(scriptrt::String* key);
    void ReinforceRebels(float factor);
    static void FocusedClaimsFromPlayer();
    void AdoptCulture(scriptrt::String* name);
    void AddToCounter(const ActionParameter& parameter);
    static void ScaleProvinceEconomy(const ActionParameter& parameter);
    // A38 (side false), A39 (side true): the session's war-side record (province campaign) named by the
    // second text takes the province of the key text, or one drawn from the nation it names.
    static void AddToWarSide(const ActionParameter& parameter, bool side);
    // A33 (no window), A34 (with its window): this game has no dated messages (no definition of one, no
    // saved list), so nothing is queued; a warning names the trimmed key, once for each key and form that
    // this nation's data writes.
    void QueueDatedMessage(scriptrt::String* key, bool openWindow);
    static void PostNotification(scriptrt::String* key);
    static void DismissNotification(scriptrt::String* key);
    // The contest of the template with the trimmed id starts for every nation (its panel opened when
    // `showPanel`); the program with the trimmed key starts. An unknown name starts nothing.
    static void StartContest(scriptrt::String* contestId, bool showPanel);
    static void StartProgram(scriptrt::String* programKey);

    // The shared steps of the actions.
    void AddClaim(scriptrt::String* key);
    void RemoveClaim(scriptrt::String* key);
    void AddCulture(scriptrt::String* name);
    // The event by key for the named nation (the player's without a name); an empty key names the event by
    // the nation name instead and targets the player.
    static void TriggerEventFor(scriptrt::String* eventKey, scriptrt::String* nationName, int32_t delay);

private:
    // The culture's entry and the culture appended, provinces and culture relations refreshed; the
    // player's separatism records too when asked.
    void AcceptNewCulture(NamedDefinition* culture, bool refreshProvinceManager);
    // The step on the nation the key text names with the second text when both are there, else on this
    // nation with the key text.
    void ApplyToAddressee(const ActionParameter& parameter, void (NationScriptModule::*step)(scriptrt::String* key));
    // The owner of the province hands it to this nation (logged), and keeps a claim on it.
    void TakeFromOwner(Province* province);

    scriptrt::TypedArray<scriptrt::String*>* listSeparators = nullptr;
    // The dated messages already warned of, each its form's mark and key (not saved).
    GameList<scriptrt::String*> reportedMessages;
};
} // namespace Game
