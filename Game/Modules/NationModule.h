#pragma once

// The base of every per-nation state module: its kind and owner, display data (name, pictures, order,
// number formatting, optional bounds), displayed stat lines, named members that action definitions
// change by name, and its saved binary form. Modules are plain managed records, created through
// NationModuleRegistry (which runs Initialize) and registered at their owner nation by the
// constructor; holders keep them for the whole game.

#include <cstdint>
#include <span>

#include "Game/Model/Base/GameList.h"
#include "Game/Modules/ModuleMembers.h"
#include "Game/Modules/ModuleRecords.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
class Object;
}

namespace Game
{
class ActionEffectLine;
class BinaryReader;
class Bloc;
class Province;
class BinaryWriter;
class Nation;
class NationActionDefinition;
class NationActionRecord;
class NationModuleEffect;
class StateHash;

class NationModule : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationModule)
public:
    // A module of the kind for the owner, registered at the owner unless it is null or destroyed. Its
    // lists are empty and its texts the empty text; Initialize has not run.
    static NationModule* New(int32_t kind, Nation* owner);
    // `module` as one of class T (or derived); null for null and for a module of another class. The
    // module classes' Of: the rules ask it many times a day, so T's class record is looked up once.
    template <class T> static T* As(NationModule* module)
    {
        static scriptrt::Class* const klass = T::StaticClass();
        if (module == nullptr || !scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(module), klass, false))
            return nullptr;
        return static_cast<T*>(module);
    }
    // The default form: for templates and for records ReadBinary fills.
    static NationModule* NewDefault();

    // Designer data (templates carry it; CopyFrom passes most of it on).
    scriptrt::List<ModuleFieldInfo*>* fieldInfos = nullptr;
    scriptrt::List<ModuleKeyedValue*>* keyedValues = nullptr;
    int32_t displayOrder = 0;
    scriptrt::String* displayName = nullptr; // from nameKey through the text table at start
    scriptrt::String* nameKey = nullptr;
    VantoEngine::Object* picture = nullptr;
    VantoEngine::Object* secondPicture = nullptr;
    bool hasMinimum = false; // the value modules clamp to minimum when set
    float minimum = 0.0f;
    bool hasMaximum = false;
    float maximum = 0.0f;
    int32_t displayMode = 0; // ValueDisplayMode
    int32_t decimals = 0;
    int32_t valueType = 0; // ModuleValueType; set by the value modules' constructors
    int32_t kind = 0;      // fixed at construction
    bool debugOnly = false;
    scriptrt::String* valueText = nullptr; // rewritten by the value modules whenever the value changes
    scriptrt::String* auxiliaryText = nullptr;
    Nation* owner = nullptr; // null for prototypes and templates
    ModuleDescription* description = nullptr;
    scriptrt::List<ModuleStat*>* stats = nullptr;
    GameList<NationActionRecord*> actionRecords; // running actions (runtime only)
    // The lines the panels show of the actions now changing the module (runtime only).
    scriptrt::List<ActionEffectLine*>* actionEffects = nullptr;

    int32_t GetKind() const { return kind; }
    Nation* GetNation() const { return owner; }
    void SetNation(Nation* nation) { owner = nation; } // does not register
    ModuleDescription* GetDescription();
    // What the screens list of the module: its stat lines, and the effect lines its refresh builds
    // (none for a kind without effects).
    scriptrt::List<ModuleStat*>* GetEntries() const { return stats; }
    // The stat lines as one span, read once: a refresh storing several lines indexes them without a
    // bounds check per line (storing a line never changes the list).
    std::span<ModuleStat* const> GetStatLines() const
    {
        if (stats == nullptr || stats->size == 0)
            return {};
        return {&stats->items->At<ModuleStat*>(0), static_cast<size_t>(stats->size)};
    }
    // Stores the value in the line (formatting it only when it changed); nothing for a missing line.
    static void SetLineValue(ModuleStat* line, float value);
    virtual scriptrt::List<NationModuleEffect*>* GetEffects() { return nullptr; }
    // The action effect lines; null until the first is filed.
    scriptrt::List<ActionEffectLine*>* GetActionEffects() const { return actionEffects; }
    // Whether the line is shown for the nation and province: every line is (no kind hides any); a
    // module with its own rule overrides this.
    virtual bool ShowsEffect(const ActionEffectLine* line, const Nation* nation, const Province* province) const
    {
        static_cast<void>(line);
        static_cast<void>(nation);
        static_cast<void>(province);
        return true;
    }

    // Builds the stat lines (one per stat name when the kind has stat names), then OnCreated, whose
    // failure is logged as a warning with the kind, message and stack trace; creation goes on.
    void Initialize();
    // Copies the template's display data, stat display settings and shares its field infos and keyed
    // values; not the kind, name key, display order, debug flag, texts or owner. Null does nothing.
    void CopyFrom(const NationModule* from);

    // The names of the kind's stat lines (text-table keys); one default name when the kind has none.
    scriptrt::List<scriptrt::String*>* GetStatNames() const;
    ModuleFieldInfo* FindFieldInfo(const scriptrt::String* key) const;
    // Shown only to a developer build (the screens' hidden rule).
    bool IsHidden() const { return debugOnly; }
    // The screens' words for an action of this kind toward the nation (`negate`: its undoing): the
    // field info of the action's key gives the title (the module's name when it has none), the
    // picture and the formatted effect. None when the key names no field info.
    virtual ModuleDescription* DescribeAction(const NationActionDefinition* action, bool negate, Nation* nation,
                                              bool applied);
    ModuleKeyedValue* FindKeyedValue(const scriptrt::String* key) const;

    // Named members (see ModuleMembers.h): None / nothing for a name the module does not have.
    MemberValue GetFieldValue(const scriptrt::String* fieldName);
    MemberType GetFieldType(const scriptrt::String* fieldName) const;
    void SetFieldValue(const MemberValue& value, const scriptrt::String* fieldName);

    // Running actions filed with the module by action definitions.
    GameList<NationActionRecord*>& GetActionRecords() { return actionRecords; }
    // A new record of the definition for this module (the caller files it where it belongs).
    NationActionRecord* CreateActionRecord(NationActionDefinition* definition, Nation* nation);
    // Removes the record's first entry; null or a record not filed does nothing.
    void RemoveActionRecord(NationActionRecord* record);
    // Removes the last entry made from the definition, searching from the end.
    void RemoveActionRecordOf(const NationActionDefinition* definition);

    // The owner's bloc when the owner is its leader; none otherwise.
    Bloc* GetLedBloc() const;
    // The definition names the field.
    static bool NamesField(const NationActionDefinition* definition, const char* fieldName);

    scriptrt::String* GetNumberFormat() const;
    scriptrt::String* FormatEffect(int32_t operation, bool negate, float amount) const;

    // base + amount (operation 0), base x amount (1), the amount (any other).
    static int32_t CombineInt(int32_t base, int32_t operation, int32_t amount);
    static float CombineFloat(float base, int32_t operation, float amount);
    // Store the value into the stat when one is given; answer the value unchanged. Inline, as the stat's
    // test of an unchanged number is.
    static float TrackFloat(ModuleStat* stat, float value)
    {
        if (stat != nullptr)
            stat->Store(value);
        return value;
    }
    static int32_t TrackInt(ModuleStat* stat, int32_t value)
    {
        if (stat != nullptr)
            stat->Store(static_cast<float>(value));
        return value;
    }

    // The stat names of the class (declaration order); empty when the kind has no stat lines.
    virtual std::span<const char* const> GetStatNamesType() const;
    // Changes a named member by an action's operation and amount: a matching object is stored as is;
    // booleans become amount != 0; integers take the combined value rounded half to even; floats the
    // combined value; texts the given text when there is one. Unknown names do nothing.
    virtual void ApplyModifier(int32_t operation, const scriptrt::String* fieldName, scriptrt::String* text,
                               scriptrt::ManagedObject* object, float amount);
    // The number ApplyModifier changes for the field name (Int or Float; None when it changes none),
    // and its exact restoration: action definitions read it around an application and write back
    // what ending the action leaves.
    virtual MemberValue GetModifiedValue(const scriptrt::String* fieldName);
    virtual void RestoreModifiedValue(const scriptrt::String* fieldName, double value);
    // Whether an action may change the field the definition names here (panels offer only those).
    virtual bool IsAvailable(const NationActionDefinition* definition)
    {
        static_cast<void>(definition);
        return true;
    }
    // The number an action amount stands for in the named field, for effect texts.
    virtual float GetResultingValue(const scriptrt::String* fieldName, float amount);
    virtual void OnDay() {}
    // The steps and figures a nation's day and month ask of its modules; a module class overrides those
    // it has (the defaults do nothing and answer 0 or false).
    virtual void OnMonth() {}
    virtual void Refresh() {}
    // A component's reset: its reset amount added to its value.
    virtual void ResetComponent() {}
    virtual void UpdateRate() {}
    virtual float GetRate() { return 0.0f; }
    virtual int32_t GetMonthlyIncome() { return 0; }
    virtual int32_t GetMonthlyExpense() { return 0; }
    virtual float GetMonthlyScore() { return 0.0f; }
    virtual int32_t GetSecondaryValue() { return 0; }
    // The module's own test (a budget that affords, a capability that meets the current entry).
    virtual bool IsSatisfied() { return false; }
    // The item module's tier from the nation's ranking band.
    virtual void SetTier(int32_t tier) { static_cast<void>(tier); }
    // The relations module's (kind 19) two bonuses: added to every relation of the nation, and to the
    // module-bonus factor of each of its pairs.
    virtual float GetRelationBonus() const { return 0.0f; }
    virtual float GetPairBonus() const { return 0.0f; }
    virtual void OnValueChanged() {}
    virtual void OnTextChanged() {}
    virtual MemberValue GetValueObject() { return {}; }
    // The value of a value module as a float; 0 for a module without a number.
    float GetValueNumber();
    virtual void OnCreated() {}
    // The ten saved base values; overrides write and read theirs after the base's. A stored kind
    // outside 0..28 fails the reader.
    virtual void WriteBinary(BinaryWriter& writer);
    virtual void ReadBinary(BinaryReader& reader);
    virtual void AddToStateHash(StateHash& hash) const;
    virtual const ModuleMemberTable& GetMemberTable() const;

    static const ModuleMemberTable& MemberTable();

protected:
    // Lists empty and texts empty, as every constructor leaves them; then kind, owner and registration.
    void Construct(int32_t moduleKind, Nation* moduleOwner);
};
} // namespace Game
