/*
 * Gives scenario scripts, stat screens and the relations code one nation's relation figures.
 * Scripts come in through two tables: members that are set to an amount, or to a parameter holding
 * a nation name and an amount, and named queries that return a number or a truth value. Changes to
 * a pair or a bloc are passed on to the session's relations manager or bloc manager, while
 * relationBonus and sharedTerm are kept in the module itself. Missing nations, blocs or managers
 * are not errors: an action then does nothing and a query gives a fixed answer.
 */
#include "Game/Modules/RelationStandingModule.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Relations/NationRelationsPair.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/ActionParameter.h"
#include "Game/Modules/KindTwentyOneModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationActionRecord.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A null nation gives null, so callers can pass in the result of a failed name lookup and test
// just the module.
RelationStandingModule* RelationStandingOf(const Nation* nation)
{
    return nation != nullptr ? RelationStandingModule::Of(nation->GetKind19Module()) : nullptr;
}

// The bloc manager's refresh of the member pairs of `nation`'s bloc: the same-bloc term, or (second)
// the bloc-effect term, each with the amount and no keep flag.
bool RefreshBlocRelations(const Nation* nation, float amount, bool second)
{
    Bloc* bloc = nation != nullptr ? nation->GetBloc() : nullptr;
    BlocManager* blocs = GetSessionBlocManager();
    // Both the bloc and the session's bloc manager are needed; with either missing nothing changes
    // and the event action reports false.
    if (bloc == nullptr || blocs == nullptr)
        return false;
    if (second)
        blocs->AddMemberRelationBonus(*bloc, false, amount);
    else
        blocs->RefreshMemberRelations(*bloc, false, amount);
    // True means that the refresh was requested, not that a pair's relation actually moved.
    return true;
}

// The cast is unchecked. It relies on this table being handed out by RelationStandingModule's own
// GetMemberTable, so the entries must not be attached to another module class.
const RelationStandingModule& StandingOf(NationModule& module)
{
    return static_cast<const RelationStandingModule&>(module);
}

// The two float queries can return -100 for a missing nation, so a script's test such as "below
// 20" succeeds when the nation does not exist.
const ModuleQuery kRelationStandingQueries[] = {
    {"GetRelationWith", QueryForm::First, kQueryResultFloat,
     [](NationModule& m, const QueryArguments& a)
     { return MemberValue::Float(StandingOf(m).GetRelationWith(a.ArgumentText())); }},
    {"GetRelationWithPlayer", QueryForm::First, kQueryResultFloat,
     [](NationModule& m, const QueryArguments&) { return MemberValue::Float(StandingOf(m).GetRelationWithPlayer()); }},
    {"HasStateFlagFor", QueryForm::First, kQueryResultBool,
     [](NationModule& m, const QueryArguments& a)
     { return MemberValue::Bool(StandingOf(m).HasStateFlagFor(a.ArgumentText(), a.flag)); }},
    {"IsInOwnBloc", QueryForm::First, kQueryResultBool,
     [](NationModule& m, const QueryArguments& a)
     { return MemberValue::Bool(StandingOf(m).IsInOwnBloc(a.ArgumentText(), a.flag)); }},
};
// The writable twin of StandingOf, for the setters that act on behalf of the module's owner.
RelationStandingModule& StandingAt(NationModule& module)
{
    return static_cast<RelationStandingModule&>(module);
}

// A float-form parameter written to the action's member: its key text names the nation.
const ActionParameter* FloatParameter(const MemberValue& value)
{
    // Null makes the setters below do nothing; it covers an object that yields no parameter as
    // well as a parameter marked to be ignored.
    const ActionParameter* parameter = ActionParameter::Of(value.object);
    return parameter != nullptr && !parameter->ignore ? parameter : nullptr;
}

// The getter does not look at the module: the object is chosen by form, not by nation, so it must
// not be taken for this nation's state.
MemberValue SharedFloatParameter(NationModule&)
{
    return MemberValue::Object(ActionParameter::Shared(ActionParameter::Form::Float));
}

// The setters take an amount to add, not a new total. Because the member reads 0, a script that
// reads it, adds 5 and writes it back still delivers 5.
MemberValue NoAmount(NationModule&)
{
    return MemberValue::Float(0.0f);
}

// The action names ConcernsNation tells apart: a relation with the action's other nation, and the
// bloc relations of the owner's bloc, of the other nation's bloc and of the bloc of the nation the
// action's text names.
constexpr const char* kChangeRelationWith = "ChangeRelationWith";
// All four constants serve twice, as member names in the table below and as the definition keys
// ConcernsNation compares, so both uses must keep the same spelling.
constexpr const char* kChangeOwnBlocRelations = "ChangeOwnBlocRelations";
constexpr const char* kChangeBlocSecondTermOf = "ChangeBlocSecondTermOf";
constexpr const char* kChangeBlocRelationsOf = "ChangeBlocRelationsOf";

// The scenario actions by name: the plain-amount ones are float members that read 0, the others take
// a float-form parameter naming the nation.
const ModuleMember kRelationStandingMembers[] = {
    {"AddPlayerSharedTerm", MemberType::Float, &NoAmount,
     [](NationModule&, const MemberValue& v) { RelationStandingModule::AddPlayerSharedTerm(v.floatValue); },
     kMemberPlain},
    {kChangeOwnBlocRelations, MemberType::Float, &NoAmount,
     [](NationModule& m, const MemberValue& v) { StandingAt(m).ChangeOwnBlocRelations(v.floatValue); }, kMemberPlain},
    {"AddRelationBonus", MemberType::Object, &SharedFloatParameter,
     [](NationModule&, const MemberValue& v)
     {
         // The module the member is set on plays no part here; the parameter's text alone picks
         // the nation whose bonus grows.
         if (const ActionParameter* p = FloatParameter(v))
             RelationStandingModule::AddRelationBonus(p->keyText, p->floatAmount);
     },
     kMemberPlain},
    {kChangeRelationWith, MemberType::Object, &SharedFloatParameter,
     [](NationModule& m, const MemberValue& v)
     {
         // Here the module does matter: its owner is one side of the pair and the named nation the
         // other.
         if (const ActionParameter* p = FloatParameter(v))
             StandingAt(m).ChangeRelationWith(p->keyText, p->floatAmount);
     },
     kMemberPlain},
    {kChangeBlocRelationsOf, MemberType::Object, &SharedFloatParameter,
     [](NationModule&, const MemberValue& v)
     {
         // The bool result is dropped, so the script gets no sign that the name matched no nation
         // or that the nation has no bloc.
         if (const ActionParameter* p = FloatParameter(v))
             RelationStandingModule::ChangeBlocRelationsOf(p->keyText, p->floatAmount);
     },
     kMemberPlain},
    {kChangeBlocSecondTermOf, MemberType::Object, &SharedFloatParameter,
     [](NationModule&, const MemberValue& v)
     {
         if (const ActionParameter* p = FloatParameter(v))
             RelationStandingModule::ChangeBlocSecondTermOf(p->keyText, p->floatAmount);
     },
     kMemberPlain},
};
const ModuleMemberTable kRelationStandingMemberTable{kRelationStandingMembers, &FloatValueModule::MemberTable(),
                                                     kRelationStandingQueries};

// The breakdown's lines after the neutral base, each showing one factor of the pair record; the line
// between the last of them and the shared term's line stays unused.
struct BreakdownLine
{
    // Position in the module's stats list, which has to agree with the order of the names from
    // GetStatNamesType.
    int32_t index;
    RelationFactor factor;
};
constexpr BreakdownLine kBreakdownLines[] = {
    {1, RelationFactor::SharedTrait},   {2, RelationFactor::SharedCivilisation},
    {3, RelationFactor::Claims},        {4, RelationFactor::Reserved2},
    {5, RelationFactor::StageContrast}, {6, RelationFactor::HighLevel},
    {7, RelationFactor::SameBloc},      {8, RelationFactor::Reserved8},
    {9, RelationFactor::WarEnemies},    {10, RelationFactor::WarAllies},
    {11, RelationFactor::Attitude},     {12, RelationFactor::RivalBlocLeaders},
    {13, RelationFactor::ParentNation}, {14, RelationFactor::Scenario},
    {15, RelationFactor::Seceded},      {16, RelationFactor::BlocLeadership},
};
constexpr int32_t kSharedTermLine = 18;
} // namespace

RelationStandingModule* RelationStandingModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    // ObjectNew yields the bare object; ConstructFloat has to follow before use, as it receives
    // the kind and the owner.
    auto* module = static_cast<RelationStandingModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructFloat(moduleKind, moduleOwner);
    return module;
}

float RelationStandingModule::GetValue()
{
    const Nation* focused = GetSessionFocusedNation();
    const NationRelations* relations = GetSessionRelations();
    const NationRelationsPair* record =
        relations != nullptr && owner != nullptr ? relations->FindPairRecord(owner, focused) : nullptr;
    // Leaving here skips every stat line, so the lines still hold the amounts of the last nation
    // that had a record.
    if (record == nullptr)
        return 0.0f;
    // A missing or too short stats list turns into a null stat instead of a read past the end, and
    // the amount is still handed to TrackFloat.
    const auto line = [this](int32_t index, float amount)
    { return TrackFloat(stats != nullptr && index < stats->Count() ? (*stats)[index] : nullptr, amount); };
    line(0, kNeutralRelation);
    for (const auto& [index, factor] : kBreakdownLines)
        line(index, record->GetFactor(factor));
    // The result is this line's amount and not the sum of the breakdown: a base of 50, a same-bloc
    // factor of 10 and a shared term of 3 give 3, not 63.
    return line(kSharedTermLine, record->GetFactor(RelationFactor::ModuleBonus));
}

MemberValue RelationStandingModule::GetValueObject()
{
    // Reads the stored number directly, because GetValue changes with the map focus and would make
    // rules depend on what the player looks at.
    return MemberValue::Float(Value);
}

void RelationStandingModule::AddPlayerSharedTerm(float amount)
{
    // The amount goes to the session's player nation, whichever nation's module the script
    // addressed. It adds up without a limit here and reaches relations through GetPairBonus.
    if (RelationStandingModule* module = RelationStandingOf(GetSessionPlayerNation()))
        module->sharedTerm += amount;
}

void RelationStandingModule::AddRelationBonus(const scriptrt::String* nationName, float amount)
{
    // Repeated calls add up, so 5 followed by -2 leaves 3; no range is enforced at this point.
    if (RelationStandingModule* module = RelationStandingOf(FindNationNamed(nationName)))
        module->relationBonus += amount;
}

bool RelationStandingModule::ChangeRelationWith(const scriptrt::String* nationName, float amount)
{
    const Nation* other = FindNationNamed(nationName);
    NationRelations* relations = GetSessionRelations();
    if (owner == nullptr || other == nullptr || relations == nullptr)
        return false;
    // The change is kept in the manager's pair record, not in the module of either nation.
    relations->AddAccumulated(owner, other, amount);
    return true;
}

bool RelationStandingModule::ChangeOwnBlocRelations(float amount)
{
    // A null owner needs no check here, since the helper turns it into false.
    return RefreshBlocRelations(owner, amount, false);
}

bool RelationStandingModule::ChangeBlocRelationsOf(const scriptrt::String* nationName, float amount)
{
    // Static because the name alone decides the bloc; a failed lookup passes null to the helper,
    // which answers false.
    return RefreshBlocRelations(FindNationNamed(nationName), amount, false);
}

bool RelationStandingModule::ChangeBlocSecondTermOf(const scriptrt::String* nationName, float amount)
{
    return RefreshBlocRelations(FindNationNamed(nationName), amount, true);
}

float RelationStandingModule::GetRelation(const Nation* a, const Nation* b)
{
    // Tested before the manager is asked. The 0 differs from the -100 that the by-name queries use
    // for a nation they cannot find.
    if (a == nullptr || b == nullptr)
        return 0.0f;
    if (const NationRelations* relations = GetSessionRelations())
        return relations->GetRelation(a, b);
    const RelationStandingModule* first = RelationStandingOf(a);
    const RelationStandingModule* second = RelationStandingOf(b);
    const float bonuses =
        (first != nullptr ? first->relationBonus : 0.0f) + (second != nullptr ? second->relationBonus : 0.0f);
    // Bonuses of 30 and 35 make 50 + 65 = 115, cut to 100; bonuses of -30 and -25 make -5, raised
    // to 0. A nation without the module counts as 0.
    return std::clamp(kNeutralRelation + bonuses, 0.0f, 100.0f);
}

float RelationStandingModule::GetRelationWith(const scriptrt::String* nationName) const
{
    const Nation* other = FindNationNamed(nationName);
    // The lookup is tested here because GetRelation would turn a missing nation into 0. A missing
    // owner still gives 0, not -100.
    return other != nullptr ? GetRelation(owner, other) : kNoNationRelation;
}

float RelationStandingModule::GetRelationWithPlayer() const
{
    const Nation* player = GetSessionPlayerNation();
    return player != nullptr ? GetRelation(owner, player) : kNoNationRelation;
}

bool RelationStandingModule::HasStateFlagFor(const scriptrt::String* nationName, bool expected) const
{
    // Each missing step, be it owner, state set or kind-21 module, leaves the flag clear instead
    // of failing.
    const NationStateSet* states = owner != nullptr ? owner->GetStateSet() : nullptr;
    const KindTwentyOneModule* flags = states != nullptr ? KindTwentyOneModule::Of(states->GetKind21Module()) : nullptr;
    const bool flag = flags != nullptr && flags->HasFlagFor(FindNationNamed(nationName));
    // Since a missing module reads as a clear flag, asking with expected = false answers true in
    // that case.
    return flag == expected;
}

bool RelationStandingModule::ConcernsNation(const NationActionRecord* record, const Nation* nation)
{
    const Nation* player = GetSessionPlayerNation();
    const NationActionDefinition* definition = record != nullptr ? record->definition : nullptr;
    // Excluding the player first spares the later branches that check. Without a player nation the
    // comparison excludes nobody, because a null nation has already been turned away.
    if (definition == nullptr || nation == nullptr || nation == player)
        return false;
    // A definition without a key matches none of the four names and ends in the last branch, which
    // answers true.
    const std::string key = definition->key != nullptr ? scriptrt::StringToUTF8(definition->key) : std::string();
    if (key == kChangeRelationWith)
        return record->otherNation == nation;
    // From here on the nation itself no longer counts: the bloc actions are judged by the player's
    // membership, so one record gets the same answer for each nation that passed the checks above.
    const Nation* subject = nullptr;
    if (key == kChangeOwnBlocRelations)
        subject = definition->actsOnTarget || record->module == nullptr ? nullptr : record->module->GetNation();
    else if (key == kChangeBlocSecondTermOf)
        subject = record->otherNation;
    else if (key == kChangeBlocRelationsOf)
        subject = record->text != nullptr && record->text->Length() > 0 ? FindNationNamed(record->text) : nullptr;
    else
        return true;
    // An action whose subject could not be determined, or whose subject is in no bloc, concerns
    // nobody.
    const Bloc* bloc = subject != nullptr ? subject->GetBloc() : nullptr;
    return bloc != nullptr && player != nullptr && bloc->HasMember(player);
}

bool RelationStandingModule::IsInOwnBloc(const scriptrt::String* nationName, bool negate) const
{
    const Bloc* bloc = owner != nullptr ? owner->GetBloc() : nullptr;
    // No bloc counts as "not a member", which is false when asked plainly and true when asked
    // negated.
    if (bloc == nullptr)
        return negate;
    const bool found =
        std::any_of(bloc->GetMembers().begin(), bloc->GetMembers().end(),
                    [nationName](const Nation* member)
                    {
                        const NationDefinition* definition = member != nullptr ? member->GetDefinition() : nullptr;
                        // The text is compared with the definition's key and not looked up, so it
                        // is not trimmed here.
                        return definition != nullptr && scriptrt::StringEquals(definition->key, nationName);
                    });
    // The inequality applies the negation: a member found with negate set gives false, one not
    // found with negate set gives true.
    return found != negate;
}

void RelationStandingModule::WriteBinary(BinaryWriter& writer)
{
    // Calls NationModule's writer rather than the float base's and then writes the number itself.
    // Readers depend on this order.
    NationModule::WriteBinary(writer);
    writer.WriteFloat(Value);
}

const ModuleMemberTable& RelationStandingModule::GetMemberTable() const
{
    return kRelationStandingMemberTable;
}

std::span<const char* const> RelationStandingModule::GetStatNamesType() const
{
    return Keys::kRelationStandingStatNames;
}

// No fields are registered here, so relationBonus and sharedTerm stay out of it, in line with
// their not being saved.
SCRIPTRT_CLASS(RelationStandingModule, "Game.dll", "Game", "RelationStandingModule", FloatValueModule)
{
    c.Serializable();
}
} // namespace Game
