/*
 * Keeps a nation module's limits, display settings and stat lines, and lets other code read and
 * change its members by name. Construct fills the lists and texts and registers the module with a
 * living owner; Initialize then adds the stats and calls OnCreated, and CopyFrom takes settings
 * over from a template. Access by name goes through a table that pairs a name and type with a
 * getter and a setter, and ApplyModifier uses it to carry out an action's change. WriteBinary and
 * ReadBinary must keep the same field order, and AddToStateHash adds a smaller set of the same
 * fields.
 */
#include "Game/Modules/NationModule.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ActionEffectLine.h"
#include "Game/Modules/ActionParameter.h"
#include "Game/Modules/ModuleFormat.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Modules/NationActionRecord.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The getters below wrap one field in a MemberValue whose type must agree with the type in the
// member's table row, because ApplyModifier picks the part of the value to read from the row.
MemberValue NationModuleGetHasMinimum(NationModule& module)
{
    return MemberValue::Bool(module.hasMinimum);
}
// The setters below read one part of the value without looking at its type. Their callers here
// make sure of it first: SetFieldValue compares the types, and the modifier methods build a value
// of the row's type.
void NationModuleSetHasMinimum(NationModule& module, const MemberValue& value)
{
    module.hasMinimum = value.boolValue;
}
MemberValue NationModuleGetMinimum(NationModule& module)
{
    return MemberValue::Float(module.minimum);
}
void NationModuleSetMinimum(NationModule& module, const MemberValue& value)
{
    module.minimum = value.floatValue;
}
MemberValue NationModuleGetHasMaximum(NationModule& module)
{
    return MemberValue::Bool(module.hasMaximum);
}
void NationModuleSetHasMaximum(NationModule& module, const MemberValue& value)
{
    module.hasMaximum = value.boolValue;
}
MemberValue NationModuleGetMaximum(NationModule& module)
{
    return MemberValue::Float(module.maximum);
}
void NationModuleSetMaximum(NationModule& module, const MemberValue& value)
{
    module.maximum = value.floatValue;
}
MemberValue NationModuleGetDecimals(NationModule& module)
{
    return MemberValue::Int(module.decimals);
}
void NationModuleSetDecimals(NationModule& module, const MemberValue& value)
{
    module.decimals = value.intValue;
}
MemberValue NationModuleGetAuxiliaryText(NationModule& module)
{
    return MemberValue::Text(module.auxiliaryText);
}
void NationModuleSetAuxiliaryText(NationModule& module, const MemberValue& value)
{
    module.auxiliaryText = value.text;
}
MemberValue NationModuleGetPicture(NationModule& module)
{
    return MemberValue::Object(module.picture);
}
void NationModuleSetPicture(NationModule& module, const MemberValue& value)
{
    // The cast does no check at run time, so the class has to be settled before the call;
    // ApplyModifier asks NationModuleObjectFits for that. A null object is stored as null.
    module.picture = static_cast<VantoEngine::Object*>(value.object);
}

// The names are the lookup keys for actions and scripts, so renaming one makes a lookup under the
// old name find nothing, and the callers here then do nothing or return an empty answer.
const ModuleMember kNationModuleMembers[] = {
    {"hasMinimum", MemberType::Bool, &NationModuleGetHasMinimum, &NationModuleSetHasMinimum, kMemberPlain},
    {"minimum", MemberType::Float, &NationModuleGetMinimum, &NationModuleSetMinimum, kMemberPlain},
    {"hasMaximum", MemberType::Bool, &NationModuleGetHasMaximum, &NationModuleSetHasMaximum, kMemberPlain},
    {"maximum", MemberType::Float, &NationModuleGetMaximum, &NationModuleSetMaximum, kMemberPlain},
    {"decimals", MemberType::Int, &NationModuleGetDecimals, &NationModuleSetDecimals, kMemberDisplay},
    {"auxiliaryText", MemberType::Text, &NationModuleGetAuxiliaryText, &NationModuleSetAuxiliaryText, kMemberDisplay},
    {"picture", MemberType::Object, &NationModuleGetPicture, &NationModuleSetPicture, kMemberDisplay},
};
const ModuleMemberTable kNationModuleMemberTable{kNationModuleMembers, nullptr};

// Texts are immutable, so every module starts with the one empty text (a static: the collector
// keeps it).
scriptrt::String* NationModuleEmptyText()
{
    static scriptrt::String* const empty = scriptrt::StringNew("");
    return empty;
}

// The class of object a member of type Object takes.
scriptrt::String* NationModuleTextOf(scriptrt::ManagedObject* object)
{
    // Null and an object of another class both give null, which lets ApplyModifier fall back to
    // the key text with a single test.
    if (object == nullptr || scriptrt::ObjectGetClass(object) != scriptrt::ClassOf<scriptrt::String*>::Get())
        return nullptr;
    return static_cast<scriptrt::String*>(object);
}

bool NationModuleObjectFits(const scriptrt::ManagedObject* object)
{
    // The null test must come first, as the class is read from the object itself.
    return object != nullptr &&
           scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(object), VantoEngine::Object::StaticClass(), false);
}
} // namespace

NationModule* NationModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    // Allocation and setup are separate steps: the lists and texts are only put in place by
    // Construct, so a module should not be handed out between the two.
    auto* module = static_cast<NationModule*>(scriptrt::ObjectNew(StaticClass()));
    module->Construct(moduleKind, moduleOwner);
    return module;
}

NationModule* NationModule::NewDefault()
{
    auto* module = static_cast<NationModule*>(scriptrt::ObjectNew(StaticClass()));
    // Kind 0 has to pass the IsModuleKind assertion in Construct. With no owner given, the module
    // belongs to no nation.
    module->Construct(0, nullptr);
    return module;
}

// Registration comes last, so that the nation receives a module whose lists, texts, kind and owner
// are already set. The stats list is still empty at that point; Initialize fills it.
void NationModule::Construct(int32_t moduleKind, Nation* moduleOwner)
{
    fieldInfos = scriptrt::List<ModuleFieldInfo*>::New();
    keyedValues = scriptrt::List<ModuleKeyedValue*>::New();
    stats = scriptrt::List<ModuleStat*>::New();
    displayName = NationModuleEmptyText();
    nameKey = NationModuleEmptyText();
    valueText = NationModuleEmptyText();
    auxiliaryText = NationModuleEmptyText();
    GAME_ASSERT(IsModuleKind(moduleKind));
    kind = moduleKind;
    owner = moduleOwner;
    // The owner pointer is kept even when the nation is not alive; only the registration is
    // skipped.
    if (Nation::IsAlive(moduleOwner))
        moduleOwner->RegisterModule(this);
}

void NationModule::SetLineValue(ModuleStat* line, float value)
{
    if (line != nullptr)
        line->Store(value);
}

ModuleDescription* NationModule::GetDescription()
{
    // Made on first use and kept in the field, so later calls return the same object.
    // DescribeAction, by contrast, makes a new one per call.
    if (description == nullptr)
        description = static_cast<ModuleDescription*>(scriptrt::ObjectNew(ModuleDescription::StaticClass()));
    return description;
}

// Appends to whatever stats already holds, so it is meant to run once per module; a second run
// would add a second set of lines with the same indexes.
void NationModule::Initialize()
{
    const std::span<const char* const> names = GetStatNamesType();
    if (stats == nullptr)
        stats = scriptrt::List<ModuleStat*>::New();
    for (size_t i = 0; i < names.size(); ++i)
    {
        // The index given to the stat is also its place in the list when the list starts empty.
        // CopyFrom relies on these places when it pairs stats of two modules.
        ModuleStat* stat = ModuleStat::New(static_cast<int32_t>(i), this);
        stat->SetName(scriptrt::StringNew(names[i]));
        stats->Add(stat);
    }
    try
    {
        // Runs after the stats exist, so OnCreated can use them. A managed exception from it ends
        // up as a warning in the log and the module stays in use with its stats; other C++
        // exceptions pass through.
        OnCreated();
    }
    catch (const scriptrt::ManagedException& failure)
    {
        auto* exception = static_cast<scriptrt::Exception*>(failure.Object());
        const std::string text = "Module of kind " + std::to_string(kind) +
                                 " failed in OnCreated: " + scriptrt::StringToUTF8(exception->GetMessage()) + "\n" +
                                 scriptrt::StringToUTF8(exception->GetStackTrace());
        VantoEngine::Debug::LogWarning(scriptrt::StringNew(text.c_str()));
    }
}

// Copies settings, not identity: kind and owner stay as they are, and so do the value and
// auxiliary texts. The lists made by Construct must exist, because the entries are appended to
// them.
void NationModule::CopyFrom(const NationModule* from)
{
    // Copying a module onto itself would walk lists it appends to.
    if (from == nullptr || from == this)
        return;
    // A template from data may leave its name unset; texts are never null.
    displayName = from->displayName != nullptr ? from->displayName : NationModuleEmptyText();
    picture = from->picture;
    secondPicture = from->secondPicture;
    decimals = from->decimals;
    valueType = from->valueType;
    hasMinimum = from->hasMinimum;
    minimum = from->minimum;
    hasMaximum = from->hasMaximum;
    maximum = from->maximum;
    displayMode = from->displayMode;
    // Same kind, same stat names: the lists line up; a template from data may hold fewer.
    const int32_t sharedStats =
        from->stats == nullptr || stats == nullptr ? 0 : std::min(from->stats->Count(), stats->Count());
    // Only the common front part is paired. With two stats in the template and three here, the
    // first two take over its display settings and the third keeps its own.
    for (int32_t i = 0; i < sharedStats; ++i)
    {
        ModuleStat* source = (*from->stats)[i];
        // Either list may hold a null entry; such a pair is skipped without shifting the ones
        // after it.
        if (source != nullptr && (*stats)[i] != nullptr)
            (*stats)[i]->CopyDisplaySettings(*source);
    }
    // The entries are added by pointer, so both modules share the same objects and a change to one
    // shows in both. Entries already here stay in front and win in FindFieldInfo, which returns
    // the first match.
    for (int32_t i = 0; from->fieldInfos != nullptr && i < from->fieldInfos->Count(); ++i)
        fieldInfos->Add((*from->fieldInfos)[i]);
    // Shared and appended in the same way as the field infos; FindKeyedValue also returns the
    // first match.
    for (int32_t i = 0; from->keyedValues != nullptr && i < from->keyedValues->Count(); ++i)
        keyedValues->Add((*from->keyedValues)[i]);
}

// Builds a new list per call that holds at least one name. The default name exists only in this
// answer: Initialize reads GetStatNamesType directly and makes no stat for it.
scriptrt::List<scriptrt::String*>* NationModule::GetStatNames() const
{
    auto* names = scriptrt::List<scriptrt::String*>::New();
    const std::span<const char* const> declared = GetStatNamesType();
    if (declared.empty())
        names->Add(scriptrt::StringNew(Keys::kDefaultStatName));
    for (const char* name : declared)
        names->Add(scriptrt::StringNew(name));
    return names;
}

// With this empty answer Initialize adds no stats and GetStatNames gives the default name.
std::span<const char* const> NationModule::GetStatNamesType() const
{
    return {};
}

// A linear search that passes over null entries and returns the first match, so the order of the
// list decides between equal keys. Null means that no entry has the key.
ModuleFieldInfo* NationModule::FindFieldInfo(const scriptrt::String* key) const
{
    for (int32_t i = 0; fieldInfos != nullptr && i < fieldInfos->Count(); ++i)
    {
        ModuleFieldInfo* info = (*fieldInfos)[i];
        if (info != nullptr && scriptrt::StringEquals(info->key, key))
            return info;
    }
    return nullptr;
}

// Returns null when there is no action or when its key matches no field info, so callers must be
// ready for that.
ModuleDescription* NationModule::DescribeAction(const NationActionDefinition* action, bool negate, Nation* nation,
                                                bool applied)
{
    // These two arguments play no part in this answer; the casts only keep the compiler from
    // warning about them.
    static_cast<void>(nation);
    static_cast<void>(applied);
    const ModuleFieldInfo* info = action != nullptr ? FindFieldInfo(action->key) : nullptr;
    if (info == nullptr)
        return nullptr;
    auto* made = static_cast<ModuleDescription*>(scriptrt::ObjectNew(ModuleDescription::StaticClass()));
    // A missing or empty field name falls back to the name of the module, so the title is not left
    // blank while the module has a name.
    made->title = info->displayName != nullptr && info->displayName->Length() > 0 ? info->displayName : displayName;
    made->picture = info->picture;
    // The field info formats the effect itself; the module's own displayMode and decimals are not
    // passed in.
    made->effectText = info->FormatEffect(action->operation, negate, action->amount);
    return made;
}

ModuleKeyedValue* NationModule::FindKeyedValue(const scriptrt::String* key) const
{
    for (int32_t i = 0; keyedValues != nullptr && i < keyedValues->Count(); ++i)
    {
        ModuleKeyedValue* value = (*keyedValues)[i];
        if (value != nullptr && scriptrt::StringEquals(value->key, key))
            return value;
    }
    return nullptr;
}

MemberValue NationModule::GetFieldValue(const scriptrt::String* fieldName)
{
    const ModuleMember* member = GetMemberTable().Find(fieldName);
    return member == nullptr ? MemberValue{} : member->get(*this);
}

MemberType NationModule::GetFieldType(const scriptrt::String* fieldName) const
{
    const ModuleMember* member = GetMemberTable().Find(fieldName);
    return member == nullptr ? MemberType::None : member->type;
}

// Does nothing for an unknown name, a member without a setter or a value of another type. There is
// no conversion: an Int value 3 for "minimum", which is a Float member, leaves it unchanged.
void NationModule::SetFieldValue(const MemberValue& value, const scriptrt::String* fieldName)
{
    const ModuleMember* member = GetMemberTable().Find(fieldName);
    if (member != nullptr && member->set != nullptr && member->type == value.type)
        member->set(*this, value);
}

// Types other than Int and Float count as 0. An Int beyond 16777216 may lose its last digits, as
// 16777217 becomes 16777216 in a float.
float NationModule::GetValueNumber()
{
    const MemberValue number = GetValueObject();
    if (number.type == MemberType::Int)
        return static_cast<float>(number.intValue);
    return number.type == MemberType::Float ? number.floatValue : 0.0f;
}

// The cases are tried in order: an action parameter, then a fitting object, then a plain value by
// member type. Unknown names and members without a setter are ignored.
void NationModule::ApplyModifier(int32_t operation, const scriptrt::String* fieldName, scriptrt::String* text,
                                 scriptrt::ManagedObject* object, float amount)
{
    const ModuleMember* member = GetMemberTable().Find(fieldName);
    if (member == nullptr || member->set == nullptr)
        return;
    // A scenario action: a new parameter of the form the member answers, for the key text, performs it.
    // A definition's extra value that is a text is the action's second text; without one the key text
    // serves as both.
    if (text != nullptr && member->type == MemberType::Object)
        if (const ActionParameter* form = ActionParameter::Of(member->get(*this).object))
        {
            // The form comes from the parameter the member holds now, so the new one replaces it
            // with the same form and only the texts and amount differ.
            scriptrt::String* second = NationModuleTextOf(object);
            member->set(*this, MemberValue::Object(
                                   ActionParameter::New(form->form, text, amount, second != nullptr ? second : text)));
            return;
        }
    // An object that does not fit is not stored: an Object member then reaches the default case
    // below and keeps its value, while members of other types go on to use the amount or text.
    if (object != nullptr && member->type == MemberType::Object && NationModuleObjectFits(object))
    {
        member->set(*this, MemberValue::Object(object));
        return;
    }
    const MemberValue current = member->get(*this);
    switch (member->type)
    {
    case MemberType::Bool:
        // The operation is ignored here: an amount of 0 gives false and any other, such as -1,
        // gives true.
        member->set(*this, MemberValue::Bool(amount != 0.0f));
        break;
    case MemberType::Int:
    {
        // In double, as the combination is exact there for every int32 and float amount.
        const double base = current.intValue;
        // An operation that is neither add nor multiply replaces the value. From a base of 10,
        // adding 2.5 gives 12.5, which half-even rounding stores as 12; replacing with 2.5 stores
        // 2.
        const double combined = operation == kModifierAdd        ? base + amount
                                : operation == kModifierMultiply ? base * amount
                                                                 : static_cast<double>(amount);
        member->set(*this, MemberValue::Int(RoundHalfEvenToInt32(combined)));
        break;
    }
    case MemberType::Float:
        member->set(*this, MemberValue::Float(CombineFloat(current.floatValue, operation, amount)));
        break;
    case MemberType::Text:
        // A text replaces the old one whatever the operation and amount are; without a text the
        // member keeps what it has.
        if (text != nullptr)
            member->set(*this, MemberValue::Text(text));
        break;
    default:
        break;
    }
}

// Answers only for the members RestoreModifiedValue can write: Int or Float with a setter. Both
// types fit exactly in a double, so a value read here can be given back there without loss.
MemberValue NationModule::GetModifiedValue(const scriptrt::String* fieldName)
{
    const ModuleMember* member = GetMemberTable().Find(fieldName);
    if (member == nullptr || member->set == nullptr ||
        (member->type != MemberType::Int && member->type != MemberType::Float))
        return {};
    return member->get(*this);
}

void NationModule::RestoreModifiedValue(const scriptrt::String* fieldName, double value)
{
    const ModuleMember* member = GetMemberTable().Find(fieldName);
    if (member == nullptr || member->set == nullptr)
        return;
    if (member->type == MemberType::Int)
        member->set(*this, MemberValue::Int(RoundHalfEvenToInt32(value)));
    else if (member->type == MemberType::Float)
    {
        // Past the float range the conversion is undefined; the nearest float is the largest one.
        constexpr double largest = std::numeric_limits<float>::max();
        // A value of 1e300, for instance, is stored as the largest float, about 3.4e38, and -1e300
        // as its negative.
        member->set(*this, MemberValue::Float(static_cast<float>(std::clamp(value, -largest, largest))));
    }
}

NationActionRecord* NationModule::CreateActionRecord(NationActionDefinition* definition, Nation* nation)
{
    return NationActionRecord::New(this, definition, nation);
}

void NationModule::RemoveActionRecord(NationActionRecord* record)
{
    if (record == nullptr)
        return;
    // Compares pointers, so it removes this very record and not another one for the same
    // definition. The end test is needed because erasing the end iterator is undefined.
    const auto found = std::find(actionRecords.begin(), actionRecords.end(), record);
    if (found != actionRecords.end())
        actionRecords.erase(found);
}

void NationModule::RemoveActionRecordOf(const NationActionDefinition* definition)
{
    if (definition == nullptr)
        return;
    // Searches from the back, so of several records with the same definition the last in the list
    // goes. Removing A from A, B, A leaves A, B.
    const auto found = std::find_if(actionRecords.rbegin(), actionRecords.rend(),
                                    [&](const NationActionRecord* record)
                                    { return record != nullptr && record->definition == definition; });
    // The base of a reverse iterator points one element past the one it names, so it is moved on
    // by one first. For a match at index 2 of three, base() alone would be the end, while the
    // advanced one gives index 2.
    if (found != actionRecords.rend())
        actionRecords.erase(std::next(found).base());
}

// Ignores the field name and hands the amount back unchanged.
float NationModule::GetResultingValue(const scriptrt::String*, float amount)
{
    return amount;
}

// Gives the bloc only when the owner is its leader; a missing owner, no bloc or membership under
// another leader all give null.
Bloc* NationModule::GetLedBloc() const
{
    Bloc* bloc = owner != nullptr ? owner->GetBloc() : nullptr;
    return bloc != nullptr && bloc->GetLeader() == owner ? bloc : nullptr;
}

// An exact, case-sensitive comparison of the UTF-8 text; a missing definition or key counts as no
// match.
bool NationModule::NamesField(const NationActionDefinition* definition, const char* fieldName)
{
    return definition != nullptr && definition->key != nullptr && scriptrt::StringToUTF8(definition->key) == fieldName;
}

scriptrt::String* NationModule::GetNumberFormat() const
{
    return NumberFormat(decimals);
}

scriptrt::String* NationModule::FormatEffect(int32_t operation, bool negate, float amount) const
{
    return FormatEffectText(displayMode, decimals, operation, negate, amount);
}

// Going through uint32 keeps the low 32 bits: 2147483647 plus 1 gives -2147483648, and 65536 times
// 65536 gives 0. Any other operation returns the amount. ApplyModifier does not come through here;
// it combines Int members in double.
int32_t NationModule::CombineInt(int32_t base, int32_t operation, int32_t amount)
{
    // Wrapping as the two's-complement arithmetic of the saved values does; never undefined.
    if (operation == kModifierAdd)
        return static_cast<int32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(amount));
    if (operation == kModifierMultiply)
        return static_cast<int32_t>(static_cast<uint32_t>(base) * static_cast<uint32_t>(amount));
    return amount;
}

float NationModule::CombineFloat(float base, int32_t operation, float amount)
{
    if (operation == kModifierAdd)
        return base + amount;
    if (operation == kModifierMultiply)
        return base * amount;
    // Any other operation replaces the base with the amount, the same rule as in CombineInt.
    return amount;
}

// This order is the record format, so a field added or moved here needs the same change in
// ReadBinary. Names, pictures, stats and the owner are not part of the record.
void NationModule::WriteBinary(BinaryWriter& writer)
{
    writer.WriteInt32(kind);
    writer.WriteBool(hasMinimum);
    writer.WriteFloat(minimum);
    writer.WriteBool(hasMaximum);
    writer.WriteFloat(maximum);
    writer.WriteInt32(displayMode);
    writer.WriteInt32(decimals);
    writer.WriteInt32(valueType);
    writer.WriteText(valueText);
    writer.WriteText(auxiliaryText);
}

// Marking the reader failed does not stop the method, so the fields below are still assigned; the
// caller learns of a wrong kind from the reader, not from a return value.
void NationModule::ReadBinary(BinaryReader& reader)
{
    // A module's kind is fixed when it is made (its holder files it under that kind): a record of
    // another kind fails the read and the module keeps its own.
    if (reader.ReadInt32() != kind)
        reader.MarkFailed();
    hasMinimum = reader.ReadBool();
    minimum = reader.ReadFloat();
    hasMaximum = reader.ReadBool();
    maximum = reader.ReadFloat();
    displayMode = reader.ReadInt32();
    decimals = reader.ReadInt32();
    valueType = reader.ReadInt32();
    valueText = reader.ReadText();
    auxiliaryText = reader.ReadText();
}

// Leaves out displayMode, decimals and valueText, although WriteBinary saves them. Two modules
// that differ only in those add the same values to the hash.
void NationModule::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(kind);
    hash.AddBool(hasMinimum);
    hash.AddFloat(minimum);
    hash.AddBool(hasMaximum);
    hash.AddFloat(maximum);
    hash.AddInt(valueType);
    hash.AddText(auxiliaryText);
}

const ModuleMemberTable& NationModule::GetMemberTable() const
{
    return kNationModuleMemberTable;
}

// Returns the same table as GetMemberTable but needs no module instance.
const ModuleMemberTable& NationModule::MemberTable()
{
    return kNationModuleMemberTable;
}

// Ties the script-side field names to the C++ fields, so a renamed C++ field can keep its string
// and scripts still find it.
SCRIPTRT_CLASS(NationModule, "Game.dll", "Game", "NationModule", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("fieldInfos", &NationModule::fieldInfos);
    c.AddField("keyedValues", &NationModule::keyedValues);
    c.AddField("displayOrder", &NationModule::displayOrder);
    c.AddField("displayName", &NationModule::displayName);
    c.AddField("nameKey", &NationModule::nameKey);
    c.AddField("picture", &NationModule::picture);
    c.AddField("secondPicture", &NationModule::secondPicture);
    c.AddField("hasMinimum", &NationModule::hasMinimum);
    c.AddField("minimum", &NationModule::minimum);
    c.AddField("hasMaximum", &NationModule::hasMaximum);
    c.AddField("maximum", &NationModule::maximum);
    c.AddField("displayMode", &NationModule::displayMode);
    c.AddField("decimals", &NationModule::decimals);
    c.AddField("valueType", &NationModule::valueType);
    c.AddField("kind", &NationModule::kind);
    c.AddField("debugOnly", &NationModule::debugOnly);
    // Fields with this flag stay visible to scripts but out of the runtime's serialization. The
    // two texts are carried by WriteBinary and ReadBinary instead.
    c.AddField("valueText", &NationModule::valueText, scriptrt::kFieldPublicNotSerialized);
    c.AddField("auxiliaryText", &NationModule::auxiliaryText, scriptrt::kFieldPublicNotSerialized);
    c.AddField("owner", &NationModule::owner, scriptrt::kFieldPublicNotSerialized);
    c.AddField("description", &NationModule::description, scriptrt::kFieldPublicNotSerialized);
    c.AddField("stats", &NationModule::stats);
    c.AddField("actionEffects", &NationModule::actionEffects, scriptrt::kFieldPublicNotSerialized);
}
} // namespace Game
