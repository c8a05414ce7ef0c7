/*
 * Turns a tween's loosely typed hashtable into checked C++ values and back. A read finds the entry
 * by the key's runtime string and compares the class of what it holds with the class asked for
 * before it touches the data. Readers with a fallback ask for the entry's slot, which keeps an
 * absent key apart from a stored null; readers built on Find see null for both. A mismatch ends in
 * RaiseWrongKind, which does not return, so code after a check can rely on the class, while
 * ReadEnumValue warns and carries on. Stores box the value and end in Store.
 */
#include "Game/Tween/TweenArguments.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/JoinedText.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Tween/TweenEngine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/VirtualCallSite.h"

namespace Game::TweenArguments
{
namespace
{
// The parameter count of 1 selects the virtual Equals of System.Object; the static method of the
// same name takes two.
const scriptrt::Method* TweenObjectEqualsMethod()
{
    return scriptrt::ClassGetMethodFromName(scriptrt::CoreClass("System", "Object"), "Equals", 1);
}
scriptrt::VirtualCallSite s_TweenValueEquals(&TweenObjectEqualsMethod);

// "{0}", "{1}", ... of `form` replaced by the parts in order.
std::string FillTweenText(const char* form, std::initializer_list<std::string> parts)
{
    std::string text = form;
    size_t index = 0;
    for (const std::string& part : parts)
    {
        const std::string marker = PlaceholderMark(static_cast<int64_t>(index++));
        // Fills the first occurrence of a mark only, and leaves out a part whose mark the form
        // lacks, so a form may use fewer parts than it is given.
        const size_t at = text.find(marker);
        if (at != std::string::npos)
            text.replace(at, marker.size(), part);
    }
    return text;
}

// The value of a present key read as a boxed `T`, or the invalid-cast error.
template <class T> T UnboxTweenArgument(TweenKey key, scriptrt::ManagedObject* value)
{
    scriptrt::Class* expected = scriptrt::ClassFor<T>();
    // The classes must be identical, with no numeric conversion: a boxed integer 2 under a key
    // read as a float raises instead of becoming 2.0.
    if (value == nullptr || scriptrt::ObjectGetClass(value) != expected)
        RaiseWrongKind(key, expected, value);
    T result;
    std::memcpy(&result, scriptrt::ObjectUnbox(value), sizeof(T));
    return result;
}

// Reads as many bytes as the enumeration stores, taken from the element size of its class, and
// extends the sign: a one-byte -1 comes out as -1, not 255.
int64_t TweenEnumUnbox(scriptrt::ManagedObject* boxed)
{
    const void* data = scriptrt::ObjectUnbox(boxed);
    switch (scriptrt::ClassArrayElementSize(scriptrt::ObjectGetClass(boxed)))
    {
    case 1:
        return *static_cast<const int8_t*>(data);
    case 2:
        return *static_cast<const int16_t*>(data);
    case 8:
        return *static_cast<const int64_t*>(data);
    default:
        return *static_cast<const int32_t*>(data);
    }
}

// Folds both sides to upper case unit by unit, so "QUADIN" matches "QuadIn". The length test comes
// first and keeps the index inside the text; an empty text matches no named member.
bool TweenMemberNameMatches(const std::string& name, const scriptrt::String* text)
{
    if (static_cast<size_t>(text->Length()) != name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
    {
        const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(name[i]));
        if (scriptrt::CharToUpperInvariant(unit) != scriptrt::CharToUpperInvariant(text->Chars()[i]))
            return false;
    }
    return true;
}

// Members are the literal fields. Without the flag test, the instance field that holds an
// enumeration's value could be matched by its name.
const scriptrt::Field* TweenEnumMember(const scriptrt::Class* enumClass, const scriptrt::String* text)
{
    for (const scriptrt::Field* field : enumClass->fields)
        if ((field->flags & scriptrt::kFieldLiteral) != 0 && TweenMemberNameMatches(field->name, text))
            return field;
    return nullptr;
}

// Takes the first member with the value in field order, or the digits of the number when no member
// has it, so a warning can name its fallback either way.
std::string TweenEnumMemberName(const scriptrt::Class* enumClass, int64_t value)
{
    for (const scriptrt::Field* field : enumClass->fields)
        if ((field->flags & scriptrt::kFieldLiteral) != 0 && field->literalValue == value)
            return field->name;
    return std::to_string(value);
}
} // namespace

std::string KindName(const scriptrt::Class* klass)
{
    char* name = scriptrt::TypeGetName(scriptrt::ClassGetType(const_cast<scriptrt::Class*>(klass)));
    std::string text = name;
    // The runtime's buffer is freed only after its text has been copied.
    scriptrt::FreeText(name);
    return text;
}

std::string ValueKindName(scriptrt::ManagedObject* value)
{
    return value == nullptr ? std::string("null") : KindName(scriptrt::ObjectGetClass(value));
}

void RaiseWrongKind(TweenKey key, const scriptrt::Class* expected, scriptrt::ManagedObject* found)
{
    const std::string message =
        FillTweenText(Keys::kTweenArgumentKindText, {TweenKeyText(key), KindName(expected), ValueKindName(found)});
    // The message goes in as an argument of "%s", because a percent sign in it would be read as a
    // conversion if it were the format itself.
    scriptrt::RaiseCoreException("InvalidCastException", "%s", message.c_str());
}

scriptrt::ManagedObject* Find(scriptrt::Hashtable* table, TweenKey key)
{
    return table->Get(TweenKeyString(key));
}

// FindValue gives the address of the entry's slot, which is there even when the slot holds null;
// Find could not tell that case from an absent key.
bool Contains(scriptrt::Hashtable* table, TweenKey key)
{
    return table->FindValue(TweenKeyString(key)) != nullptr;
}

scriptrt::String* ReadText(scriptrt::Hashtable* table, TweenKey key)
{
    scriptrt::ManagedObject* value = Find(table, key);
    if (value != nullptr && scriptrt::ObjectGetClass(value) != scriptrt::ClassFor<scriptrt::String*>())
        RaiseWrongKind(key, scriptrt::ClassFor<scriptrt::String*>(), value);
    return static_cast<scriptrt::String*>(value);
}

VantoEngine::GameObject* ReadGameObject(scriptrt::Hashtable* table, TweenKey key)
{
    return ReadObject<VantoEngine::GameObject>(table, key);
}

scriptrt::ManagedObject* ReadObject(scriptrt::Hashtable* table, TweenKey key, scriptrt::Class* expected)
{
    scriptrt::ManagedObject* value = Find(table, key);
    // Null has no class to ask, so it passes through. The false leaves interfaces out of the test.
    if (value != nullptr && !scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(value), expected, false))
        RaiseWrongKind(key, expected, value);
    return value;
}

// An absent key reaches the check as null, so it raises just as a stored null does; callers need
// to know that the key is there.
VantoEngine::Vector3 ReadVector3(scriptrt::Hashtable* table, TweenKey key)
{
    return UnboxTweenArgument<VantoEngine::Vector3>(key, Find(table, key));
}

const void* UnboxExactly(scriptrt::Hashtable* table, TweenKey key, scriptrt::Class* expected)
{
    scriptrt::ManagedObject* value = Find(table, key);
    if (value == nullptr || scriptrt::ObjectGetClass(value) != expected)
        RaiseWrongKind(key, expected, value);
    // Points into the boxed object, so the data must be copied while the box is alive, as
    // ReadValue does at once.
    return scriptrt::ObjectUnbox(value);
}

float ReadFloat(scriptrt::Hashtable* table, TweenKey key, float fallback)
{
    void* slot = table->FindValue(TweenKeyString(key));
    // The fallback covers a missing key only: a key that holds null has a slot, and its null
    // raises.
    return slot == nullptr ? fallback : UnboxTweenArgument<float>(key, *static_cast<scriptrt::ManagedObject**>(slot));
}

bool ReadBool(scriptrt::Hashtable* table, TweenKey key, bool fallback)
{
    void* slot = table->FindValue(TweenKeyString(key));
    return slot == nullptr ? fallback : UnboxTweenArgument<bool>(key, *static_cast<scriptrt::ManagedObject**>(slot));
}

// Replacing matters for steps that store the same key each frame, as StepMoveAlongPath does with
// its look target.
void Store(scriptrt::Hashtable* table, TweenKey key, scriptrt::ManagedObject* value)
{
    table->AddEntry(TweenKeyString(key), value, true);
}

void StoreFloat(scriptrt::Hashtable* table, TweenKey key, float value)
{
    Store(table, key, scriptrt::ValueBox(scriptrt::ClassFor<float>(), &value));
}

void StoreVector3(scriptrt::Hashtable* table, TweenKey key, const VantoEngine::Vector3& value)
{
    StoreBoxed(table, key, VantoEngine::Vector3::StaticClass(), &value);
}

void StoreBoxed(scriptrt::Hashtable* table, TweenKey key, scriptrt::Class* kind, const void* value)
{
    Store(table, key, BoxOfKind(kind, value));
}

scriptrt::ManagedObject* BoxOfKind(scriptrt::Class* kind, const void* value)
{
    return scriptrt::ValueBox(kind, value);
}

// Keeps the order of the items, since MakeArgs tells keys from values by position: four items make
// two entries.
scriptrt::Hashtable* PairTable(std::initializer_list<scriptrt::ManagedObject*> items)
{
    scriptrt::TypedArray<scriptrt::ManagedObject*>* list = scriptrt::NewArray<scriptrt::ManagedObject*>(items.size());
    size_t at = 0;
    for (scriptrt::ManagedObject* item : items)
        (*list)[at++] = item;
    return TweenEngine::MakeArgs(list);
}

int64_t ReadEnumValue(scriptrt::Hashtable* table, TweenKey key, scriptrt::Class* enumClass, int64_t absent,
                      int64_t unreadable)
{
    void* slot = table->FindValue(TweenKeyString(key));
    if (slot == nullptr)
        return absent;
    scriptrt::ManagedObject* value = *static_cast<scriptrt::ManagedObject**>(slot);
    // The class must be this very enumeration; a member of another one is unreadable even if its
    // number would fit.
    if (value != nullptr && scriptrt::ObjectGetClass(value) == enumClass)
        return TweenEnumUnbox(value);
    // Worked out once here because both warnings below name the member that is used instead.
    const std::string fallbackName = TweenEnumMemberName(enumClass, unreadable);
    if (value != nullptr && scriptrt::ObjectGetClass(value) == scriptrt::ClassFor<scriptrt::String*>())
    {
        auto* text = static_cast<scriptrt::String*>(value);
        if (const scriptrt::Field* member = TweenEnumMember(enumClass, text))
            return member->literalValue;
        GameLog::Warning(FillTweenText(Keys::kTweenUnknownMemberText, {TweenKeyText(key), scriptrt::StringToUTF8(text),
                                                                       enumClass->name, fallbackName}));
        return unreadable;
    }
    GameLog::Warning(FillTweenText(Keys::kTweenNotAMemberText,
                                   {TweenKeyText(key), ValueKindName(value), enumClass->name, fallbackName}));
    return unreadable;
}

bool ValuesEqual(scriptrt::ManagedObject* a, scriptrt::ManagedObject* b)
{
    // The call below dispatches on the class of `a`, so it needs an object there. With a null on
    // either side, only two nulls are equal.
    if (a == nullptr || b == nullptr)
        return a == b;
    return s_TweenValueEquals.Call<bool, scriptrt::ManagedObject*>(a, b);
}
} // namespace Game::TweenArguments
