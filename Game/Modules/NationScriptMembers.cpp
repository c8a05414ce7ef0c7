// The nation script module's by-name table: its values (read-only members), its actions (members whose
// setter performs the action with the argument form their getter answers) and its conditions and the
// province rule hooks (queries with a text and an expected answer).

#include "Game/Data/Keys.h"
#include "Game/Modules/ActionParameter.h"
#include "Game/Modules/DateCondition.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationScriptModule.h"
#include "Game/Rules/Provinces/ProvinceRuleHooks.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
namespace Names = Keys::ScriptMember;

// The callbacks in both tables receive the base type, because a table entry knows a module only as
// a NationModule. This helper gives them back the script module whose own methods they call.
NationScriptModule& ScriptOf(NationModule& module)
{
    // The cast makes no run-time check, so these tables may only be applied to a module that
    // really is a NationScriptModule. GetMemberTable at the end of the file keeps to this, being
    // an override of that very class.
    return static_cast<NationScriptModule&>(module);
}

// ---- Argument forms ----

MemberValue ScriptReadsZero(NationModule&)
{
    // This zero is no state of the nation. It shows that the action takes an int, which the setter
    // may read or ignore: SelectMapAnchor uses the written number, while BreakAway and both rule
    // list steps run whatever number is written.
    return MemberValue::Int(0);
}

MemberValue ScriptReadsTrue(NationModule&)
{
    // The one action of this form, kDissolveOwnBloc, ignores the written value, so writing false
    // dissolves the bloc just as writing true does.
    return MemberValue::Bool(true);
}

MemberValue ScriptReadsFloatZero(NationModule&)
{
    return MemberValue::Float(0.0f);
}

MemberValue ScriptReadsEmptyText(NationModule&)
{
    // Being local to the function, the text is made at the first read and not during the program's
    // static initialisation. Later reads hand out the same String, so a caller must not change its
    // contents: the const fixes only the pointer.
    static scriptrt::String* const empty = scriptrt::StringNew("");
    return MemberValue::Text(empty);
}

// The form is a template argument because a getter in the table is given nothing but the module.
// Each F therefore yields a function of its own, whose address fits the table.
template <ActionParameter::Form F> MemberValue ScriptReadsRecord(NationModule&)
{
    return MemberValue::Object(ActionParameter::Shared(F));
}

// The written parameter; null for another object, and for a set ignore flag where the action reads it.
const ActionParameter* ScriptRecord(const MemberValue& value, bool honoursIgnore)
{
    const ActionParameter* parameter = ActionParameter::Of(value.object);
    // The null test comes first, so the flag is read only from a real record. With honoursIgnore
    // false a record passes even when its flag is set: kAnnex written with the flag still runs,
    // while kClaim written with it stops here.
    return parameter != nullptr && !(honoursIgnore && parameter->ignore) ? parameter : nullptr;
}

// A record action: the member runs `Action` with the written parameter.
template <void (NationScriptModule::*Action)(const ActionParameter&), bool HonoursIgnore>
void ScriptRunRecord(NationModule& module, const MemberValue& value)
{
    // A null from ScriptRecord ends the write silently, so the action itself can take its
    // parameter by reference and need not test it. The method is fixed at compile time for each
    // row; only the module it runs on comes from the call.
    if (const ActionParameter* parameter = ScriptRecord(value, HonoursIgnore))
        (ScriptOf(module).*Action)(*parameter);
}

// The same for actions that are static methods. A plain function pointer is a different type from
// a pointer to a member, so these rows cannot go through ScriptRunRecord, and the module is left
// unnamed because the action does not get it.
template <void (*Action)(const ActionParameter&), bool HonoursIgnore>
void ScriptRunStaticRecord(NationModule&, const MemberValue& value)
{
    if (const ActionParameter* parameter = ScriptRecord(value, HonoursIgnore))
        Action(*parameter);
}

// An action whose subject is not in the game yet: writing it does nothing.
void ScriptNoSubjectYet(NationModule&, const MemberValue&) {}

// The two constants exist so that a table row says in words whether the ignore flag stops its
// action, where a bare true or false would not.
constexpr bool kHonoursIgnore = true;
// The action still receives the record with its flag and may give it a meaning of its own.
// ScaleProvinceEconomy does: with the flag set and an amount of -4, a value of 16 becomes 4.
// Changing such a row to kHonoursIgnore would stop the write before the action could read the
// flag.
constexpr bool kIgnoresFlag = false;
using Form = ActionParameter::Form;

// Each row gives the name, the type, the getter, the setter and the flags; a null setter makes the
// member read-only. In an action row the type, the form the getter answers and the field the
// setter reads have to agree: a Text row answers the empty text and reads v.text, an Object row
// answers a record form and goes through ScriptRecord. A new record action also needs a decision
// on whether the ignore flag stops it.
const ModuleMember kNationScriptMembers[] = {
    // Values: read-only.
    {Names::kIsPlayer, MemberType::Bool,
     [](NationModule& m) { return MemberValue::Bool(ScriptOf(m).IsPlayerNation()); }, nullptr, kMemberPlain},
    {Names::kDefinitionName, MemberType::Text,
     [](NationModule& m) { return MemberValue::Text(ScriptOf(m).GetDefinitionName()); }, nullptr, kMemberPlain},
    {Names::kBlocMemberCount, MemberType::Int,
     [](NationModule& m) { return MemberValue::Int(ScriptOf(m).GetBlocMemberCount()); }, nullptr, kMemberPlain},
    {Names::kInRuleList, MemberType::Bool,
     [](NationModule& m) { return MemberValue::Bool(ScriptOf(m).IsInRuleList()); }, nullptr, kMemberPlain},
    {Names::kTierCategory, MemberType::Int,
     [](NationModule& m) { return MemberValue::Int(ScriptOf(m).GetTierCategory()); }, nullptr, kMemberPlain},
    {Names::kAtWar, MemberType::Bool, [](NationModule& m) { return MemberValue::Bool(ScriptOf(m).IsAtWar()); }, nullptr,
     kMemberPlain},
    {Names::kInActiveWar, MemberType::Bool,
     [](NationModule& m) { return MemberValue::Bool(ScriptOf(m).IsInActiveWar()); }, nullptr, kMemberPlain},
    {Names::kSetupFlag, MemberType::Bool, [](NationModule& m) { return MemberValue::Bool(ScriptOf(m).GetSetupFlag()); },
     nullptr, kMemberPlain},
    {Names::kHasRebelNation, MemberType::Bool,
     [](NationModule& m) { return MemberValue::Bool(ScriptOf(m).HasRebelNation()); }, nullptr, kMemberPlain},
    {Names::kHasBloc, MemberType::Bool, [](NationModule& m) { return MemberValue::Bool(ScriptOf(m).HasBloc()); },
     nullptr, kMemberPlain},
    {Names::kFavouredInWar, MemberType::Bool,
     [](NationModule& m) { return MemberValue::Bool(ScriptOf(m).IsFavouredInWar()); }, nullptr, kMemberPlain},
    {Names::kLeadsBloc, MemberType::Bool, [](NationModule& m) { return MemberValue::Bool(ScriptOf(m).LeadsBloc()); },
     nullptr, kMemberPlain},
    {Names::kTierGlobalValue, MemberType::Float,
     [](NationModule& m) { return MemberValue::Float(ScriptOf(m).GetTierGlobalValue()); }, nullptr, kMemberPlain},
    {Names::kHasWeightedProvince, MemberType::Bool,
     [](NationModule& m) { return MemberValue::Bool(ScriptOf(m).HasWeightedProvince()); }, nullptr, kMemberPlain},
    {Names::kProvinceWeightTotal, MemberType::Int,
     [](NationModule& m) { return MemberValue::Int(ScriptOf(m).GetProvinceWeightTotal()); }, nullptr, kMemberPlain},
    {Names::kHasOpenGoals, MemberType::Bool,
     [](NationModule& m) { return MemberValue::Bool(ScriptOf(m).HasOpenGoals()); }, nullptr, kMemberPlain},
    {Names::kHasOriginNation, MemberType::Bool,
     [](NationModule& m) { return MemberValue::Bool(ScriptOf(m).HasOriginNation()); }, nullptr, kMemberPlain},

    // Actions, in declaration order.
    {Names::kDissolveOwnBloc, MemberType::Bool, &ScriptReadsTrue,
     [](NationModule& m, const MemberValue&) { ScriptOf(m).DissolveOwnBloc(); }, kMemberPlain},
    {Names::kLeaveBloc, MemberType::Object, &ScriptReadsRecord<Form::Basic>,
     &ScriptRunStaticRecord<&NationScriptModule::MakeLeaveBloc, kIgnoresFlag>, kMemberPlain},
    {Names::kAcceptCulture, MemberType::Object, &ScriptReadsRecord<Form::Basic>,
     &ScriptRunRecord<&NationScriptModule::AcceptCulture, kHonoursIgnore>, kMemberPlain},
    {Names::kClaim, MemberType::Object, &ScriptReadsRecord<Form::Text>,
     &ScriptRunRecord<&NationScriptModule::Claim, kHonoursIgnore>, kMemberPlain},
    {Names::kDropClaim, MemberType::Object, &ScriptReadsRecord<Form::Text>,
     &ScriptRunRecord<&NationScriptModule::DropClaim, kHonoursIgnore>, kMemberPlain},
    {Names::kDropClaimOf, MemberType::Object, &ScriptReadsRecord<Form::Text>,
     &ScriptRunRecord<&NationScriptModule::DropClaimOf, kHonoursIgnore>, kMemberPlain},
    {Names::kClaimOwn, MemberType::Object, &ScriptReadsRecord<Form::Basic>,
     [](NationModule& m, const MemberValue& v)
     {
         // AddClaim takes a key and not a record, so the lambda unpacks the record that the
         // template would have passed on whole. Only the key is used, which makes the claim one of
         // this module's own nation, whereas kClaim can address another nation through its second
         // text.
         if (const ActionParameter* p = ScriptRecord(v, kHonoursIgnore))
             ScriptOf(m).AddClaim(p->GetKey());
     },
     kMemberPlain},
    {Names::kTakeProvince, MemberType::Object, &ScriptReadsRecord<Form::Text>,
     &ScriptRunRecord<&NationScriptModule::TakeProvinceByRecord, kIgnoresFlag>, kMemberPlain},
    {Names::kRecordPact, MemberType::Object, &ScriptReadsRecord<Form::Text>,
     &ScriptRunRecord<&NationScriptModule::RecordPact, kHonoursIgnore>, kMemberPlain},
    {Names::kAnnexWhole, MemberType::Object, &ScriptReadsRecord<Form::Text>,
     &ScriptRunRecord<&NationScriptModule::AnnexWhole, kIgnoresFlag>, kMemberPlain},
    {Names::kRaiseBlocScore, MemberType::Object, &ScriptReadsRecord<Form::Float>,
     &ScriptRunStaticRecord<&NationScriptModule::RaiseBlocScore, kIgnoresFlag>, kMemberPlain},
    {Names::kTakeProvinceWithCamera, MemberType::Text, &ScriptReadsEmptyText,
     [](NationModule& m, const MemberValue& v) { ScriptOf(m).TakeProvinceByKey(v.text, true); }, kMemberPlain},
    {Names::kTakeProvinceByKey, MemberType::Text, &ScriptReadsEmptyText,
     [](NationModule& m, const MemberValue& v) { ScriptOf(m).TakeProvinceByKey(v.text, false); }, kMemberPlain},
    {Names::kAnnex, MemberType::Object, &ScriptReadsRecord<Form::Basic>,
     &ScriptRunRecord<&NationScriptModule::Annex, kIgnoresFlag>, kMemberPlain},
    {Names::kTakeNamedProvince, MemberType::Object, &ScriptReadsRecord<Form::Text>,
     &ScriptRunRecord<&NationScriptModule::TakeNamedProvince, kIgnoresFlag>, kMemberPlain},
    {Names::kRuleListStep, MemberType::Int, &ScriptReadsZero,
     [](NationModule&, const MemberValue&) { NationScriptModule::RunRuleListStep(false); }, kMemberPlain},
    {Names::kRuleListStepWithPlayer, MemberType::Int, &ScriptReadsZero,
     [](NationModule&, const MemberValue&) { NationScriptModule::RunRuleListStep(true); }, kMemberPlain},
    {Names::kTakeBorderProvince, MemberType::Object, &ScriptReadsRecord<Form::Basic>,
     &ScriptRunRecord<&NationScriptModule::TakeBorderProvince, kIgnoresFlag>, kMemberPlain},
    {Names::kAssimilate, MemberType::Object, &ScriptReadsRecord<Form::Basic>,
     &ScriptRunRecord<&NationScriptModule::Assimilate, kHonoursIgnore>, kMemberPlain},
    {Names::kBreakAway, MemberType::Int, &ScriptReadsZero,
     [](NationModule& m, const MemberValue&) { ScriptOf(m).BreakAway(); }, kMemberPlain},
    {Names::kSelectMapAnchor, MemberType::Int, &ScriptReadsZero,
     [](NationModule&, const MemberValue& v) { NationScriptModule::SelectMapAnchor(v.intValue); }, kMemberPlain},
    {Names::kSetProvinceCulture, MemberType::Object, &ScriptReadsRecord<Form::Text>,
     &ScriptRunStaticRecord<&NationScriptModule::SetProvinceCulture, kHonoursIgnore>, kMemberPlain},
    {Names::kRandomEventOfTwo, MemberType::Object, &ScriptReadsRecord<Form::TextAndInt>,
     &ScriptRunRecord<&NationScriptModule::TriggerRandomEventOfTwo, kIgnoresFlag>, kMemberPlain},
    {Names::kClaimBorderProvince, MemberType::Object, &ScriptReadsRecord<Form::Basic>,
     [](NationModule& m, const MemberValue& v)
     {
         // The record counts only by being there without its ignore flag. ClaimBorderProvince
         // takes no argument, so the key may be any text, but a value holding no record claims
         // nothing.
         if (ScriptRecord(v, kHonoursIgnore) != nullptr)
             ScriptOf(m).ClaimBorderProvince();
     },
     kMemberPlain},
    {Names::kStartEventAfter, MemberType::Object, &ScriptReadsRecord<Form::Int>,
     &ScriptRunStaticRecord<&NationScriptModule::StartEventAfter, kHonoursIgnore>, kMemberPlain},
    {Names::kTriggerEventFor, MemberType::Object, &ScriptReadsRecord<Form::TextAndInt>,
     &ScriptRunStaticRecord<&NationScriptModule::TriggerEventForNamed, kHonoursIgnore>, kMemberPlain},
    {Names::kSwitchSetup, MemberType::Text, &ScriptReadsEmptyText,
     [](NationModule& m, const MemberValue& v) { ScriptOf(m).SwitchSetup(v.text); }, kMemberPlain},
    {Names::kSetColour, MemberType::Text, &ScriptReadsEmptyText,
     [](NationModule& m, const MemberValue& v) { ScriptOf(m).SetColour(v.text); }, kMemberPlain},
    {Names::kRename, MemberType::Text, &ScriptReadsEmptyText,
     [](NationModule& m, const MemberValue& v) { ScriptOf(m).Rename(v.text); }, kMemberPlain},
    {Names::kReinforceRebels, MemberType::Float, &ScriptReadsFloatZero,
     [](NationModule& m, const MemberValue& v) { ScriptOf(m).ReinforceRebels(v.floatValue); }, kMemberPlain},
    {Names::kFocusedClaimsFromPlayer, MemberType::Text, &ScriptReadsEmptyText,
     [](NationModule&, const MemberValue&) { NationScriptModule::FocusedClaimsFromPlayer(); }, kMemberPlain},
    {Names::kAdoptCulture, MemberType::Text, &ScriptReadsEmptyText,
     [](NationModule& m, const MemberValue& v) { ScriptOf(m).AdoptCulture(v.text); }, kMemberPlain},
    {Names::kQueueDatedMessage, MemberType::Text, &ScriptReadsEmptyText,
     [](NationModule& m, const MemberValue& v) { ScriptOf(m).QueueDatedMessage(v.text, false); }, kMemberPlain},
    {Names::kQueueDatedMessageWindow, MemberType::Text, &ScriptReadsEmptyText,
     [](NationModule& m, const MemberValue& v) { ScriptOf(m).QueueDatedMessage(v.text, true); }, kMemberPlain},
    // A35: nation definitions keep no scenario set-up to apply again yet.
    {Names::kReapplySetup, MemberType::Int, &ScriptReadsZero, &ScriptNoSubjectYet, kMemberPlain},
    {Names::kAddToCounter, MemberType::Object, &ScriptReadsRecord<Form::Int>,
     &ScriptRunRecord<&NationScriptModule::AddToCounter, kIgnoresFlag>, kMemberPlain},
    // The flag does not stop A37: it turns the multiplication into a division.
    {Names::kScaleProvinceEconomy, MemberType::Object, &ScriptReadsRecord<Form::Float>,
     &ScriptRunStaticRecord<&NationScriptModule::ScaleProvinceEconomy, kIgnoresFlag>, kMemberPlain},
    {Names::kAddToWarSideA, MemberType::Object, &ScriptReadsRecord<Form::Text>,
     [](NationModule&, const MemberValue& v)
     {
         // The side is a second argument that the record templates have no place for, hence the
         // lambda. This row and the next differ only in that argument: false here, true there.
         if (const ActionParameter* p = ScriptRecord(v, kIgnoresFlag))
             NationScriptModule::AddToWarSide(*p, false);
     },
     kMemberPlain},
    {Names::kAddToWarSideB, MemberType::Object, &ScriptReadsRecord<Form::Text>,
     [](NationModule&, const MemberValue& v)
     {
         // As in the row above, a set ignore flag does not stop the action; it reaches
         // AddToWarSide inside the record.
         if (const ActionParameter* p = ScriptRecord(v, kIgnoresFlag))
             NationScriptModule::AddToWarSide(*p, true);
     },
     kMemberPlain},
    {Names::kPostNotification, MemberType::Text, &ScriptReadsEmptyText,
     [](NationModule&, const MemberValue& v) { NationScriptModule::PostNotification(v.text); }, kMemberPlain},
    {Names::kDismissNotification, MemberType::Text, &ScriptReadsEmptyText,
     [](NationModule&, const MemberValue& v) { NationScriptModule::DismissNotification(v.text); }, kMemberPlain},
    // A42: the nation scenarios whose goals it marks are not in the game yet.
    {Names::kMarkGoalsReached, MemberType::Text, &ScriptReadsEmptyText, &ScriptNoSubjectYet, kMemberPlain},
    {Names::kStartContest, MemberType::Text, &ScriptReadsEmptyText,
     [](NationModule&, const MemberValue& v) { NationScriptModule::StartContest(v.text, false); }, kMemberPlain},
    {Names::kStartContestShown, MemberType::Text, &ScriptReadsEmptyText,
     [](NationModule&, const MemberValue& v) { NationScriptModule::StartContest(v.text, true); }, kMemberPlain},
    {Names::kStartProgram, MemberType::Text, &ScriptReadsEmptyText,
     [](NationModule&, const MemberValue& v) { NationScriptModule::StartProgram(v.text); }, kMemberPlain},
};

// Wraps the plain bool of a condition in the value type that a query returns. The type has to
// match the kQueryResultBool given in the rows below.
MemberValue ScriptAnswer(bool answer)
{
    return MemberValue::Bool(answer);
}

// The hooks' counterpart: the nation the condition's argument names (the actor is the module's nation).
Nation* ScriptCounterpart(const QueryArguments& a)
{
    // The name is looked up at each call and nothing is kept here. A hook thus takes its nations
    // from two places: the acting one from the module, the other one from the condition's
    // argument.
    return FindNationNamed(a.ArgumentText());
}

// The rows differ in what they do with a.flag. Where it is passed to a condition it is the
// expected answer, and the method makes the comparison itself: OwnsProvince asked about a province
// of another nation answers true when the flag is false. Conditions such as HasOpenGoal,
// LacksAnyProvince, NoneIsPlayer and the date condition are not given the flag, so at this level
// they answer the same for either expectation. The rows of the second form also read a.text, and
// one of them a.number.
const ModuleQuery kNationScriptQueries[] = {
    {Names::kHasProvinceWithoutBuilding, QueryForm::First, kQueryResultBool,
     [](NationModule& m, const QueryArguments& a)
     { return ScriptAnswer(ScriptOf(m).HasProvinceWithoutBuilding(a.ArgumentText())); }},
    {Names::kNationExists, QueryForm::First, kQueryResultBool,
     [](NationModule&, const QueryArguments& a)
     { return ScriptAnswer(NationScriptModule::NationExists(a.ArgumentText(), a.flag)); }},
    {Names::kIsItemCompleted, QueryForm::First, kQueryResultBool,
     [](NationModule& m, const QueryArguments& a)
     { return ScriptAnswer(ScriptOf(m).IsItemCompleted(a.ArgumentText(), a.flag)); }},
    {Names::kIsEventFlagged, QueryForm::First, kQueryResultBool,
     [](NationModule&, const QueryArguments& a)
     { return ScriptAnswer(NationScriptModule::IsEventFlagged(a.ArgumentText(), a.flag)); }},
    {Names::kClaimsProvince, QueryForm::First, kQueryResultBool,
     [](NationModule& m, const QueryArguments& a)
     { return ScriptAnswer(ScriptOf(m).ClaimsProvince(a.ArgumentText(), a.flag)); }},
    {Names::kIsGoalReached, QueryForm::First, kQueryResultBool,
     [](NationModule&, const QueryArguments& a)
     { return ScriptAnswer(NationScriptModule::IsGoalReached(a.ArgumentText(), a.flag)); }},
    {Names::kHasOpenGoal, QueryForm::First, kQueryResultBool,
     [](NationModule&, const QueryArguments& a)
     { return ScriptAnswer(NationScriptModule::HasOpenGoal(a.ArgumentText())); }},
    {Names::kLacksAnyProvince, QueryForm::First, kQueryResultBool,
     [](NationModule& m, const QueryArguments& a)
     { return ScriptAnswer(ScriptOf(m).LacksAnyProvince(a.ArgumentText())); }},
    {Names::kNoneIsPlayer, QueryForm::First, kQueryResultBool,
     [](NationModule&, const QueryArguments& a)
     { return ScriptAnswer(NationScriptModule::NoneIsPlayer(a.ArgumentText())); }},
    {Names::kWarSideHoldsProvinces, QueryForm::First, kQueryResultBool,
     [](NationModule&, const QueryArguments& a)
     { return ScriptAnswer(NationScriptModule::WarSideHoldsProvinces(a.ArgumentText(), a.flag)); }},
    {Names::kOwnsProvince, QueryForm::First, kQueryResultBool,
     [](NationModule& m, const QueryArguments& a)
     { return ScriptAnswer(ScriptOf(m).OwnsProvince(a.ArgumentText(), a.flag)); }},
    {Names::kDateCondition, QueryForm::First, kQueryResultBool,
     [](NationModule&, const QueryArguments& a) { return ScriptAnswer(DateCondition::Evaluate(a.ArgumentText())); }},
    // The province rule hooks: the text is the province key, the number the factor.
    {Names::kHookAddClaim, QueryForm::Second, kQueryResultBool,
     [](NationModule& m, const QueryArguments& a)
     { return ScriptAnswer(ProvinceRuleHooks::AddClaim(m.GetNation(), a.text)); }},
    {Names::kHookAddRandomClaim, QueryForm::Second, kQueryResultBool,
     [](NationModule& m, const QueryArguments& a)
     {
         // Here the flag is handed on as an argument of the hook; it is not an expected answer to
         // compare the result with.
         ProvinceRuleHooks::AddRandomClaim(m.GetNation(), ScriptCounterpart(a), a.flag);
         // The answer is true whatever the hook did, so it tells the caller that the hook was run
         // and not that a claim was made. The same holds for the scaling and the culture hooks
         // below.
         return ScriptAnswer(true);
     }},
    {Names::kHookScaleProvinceEconomy, QueryForm::Second, kQueryResultBool,
     [](NationModule& m, const QueryArguments& a)
     {
         // The one hook that takes a number. The argument text names the other nation, a.text the
         // province and a.number the factor, so swapping the two texts would look up a nation by a
         // province key.
         ProvinceRuleHooks::ScaleProvinceEconomy(m.GetNation(), ScriptCounterpart(a), a.text, a.flag, a.number);
         return ScriptAnswer(true);
     }},
    {Names::kHookConvertProvinceCulture, QueryForm::Second, kQueryResultBool,
     [](NationModule& m, const QueryArguments& a)
     {
         // The arguments follow the scaling hook's order, without the factor.
         ProvinceRuleHooks::ConvertProvinceCulture(m.GetNation(), ScriptCounterpart(a), a.text, a.flag);
         return ScriptAnswer(true);
     }},
    {Names::kHookFindProvince, QueryForm::Second, kQueryResultBool,
     [](NationModule& m, const QueryArguments& a)
     {
         // Only whether a province was found reaches the caller; which one it was is dropped. A
         // null result is the answer false.
         return ScriptAnswer(ProvinceRuleHooks::FindProvince(m.GetNation(), ScriptCounterpart(a), a.text, a.flag) !=
                             nullptr);
     }},
};

// Ties this module's members and queries to the table of the base class. It stands after both
// arrays because it refers to them, and it gets the base table through a function call when it is
// initialised, so that function must be able to answer by then.
const ModuleMemberTable kNationScriptMemberTable{kNationScriptMembers, &NationModule::MemberTable(),
                                                 kNationScriptQueries};
} // namespace

// The tables live in an unnamed namespace, and this override is how other code reaches them. All
// script modules share the one constant table: what belongs to a single nation comes in through
// the module argument of each callback, so the rows must hold no state of a nation.
const ModuleMemberTable& NationScriptModule::GetMemberTable() const
{
    return kNationScriptMemberTable;
}
} // namespace Game
