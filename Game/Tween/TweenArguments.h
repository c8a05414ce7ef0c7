#pragma once

// Typed reads from a tween's named-argument table. A value of another kind than the one read (null
// included, where a value is read) raises the runtime's invalid-cast error naming the key, the kind
// read and the kind found. Enumeration arguments take the enumeration's value itself or a member's
// name in any letter case; anything else logs one warning and gives the fallback.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "Game/Tween/TweenKeys.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GameObject;
struct Vector3;
} // namespace VantoEngine

namespace Game::TweenArguments
{
// The invalid-cast error for the value found under the key where a value of `expected` is read.
[[noreturn]] void RaiseWrongKind(TweenKey key, const scriptrt::Class* expected, scriptrt::ManagedObject* found);

// The name of the value's kind ("VantoEngine.Vector3"), "null" for none.
std::string ValueKindName(scriptrt::ManagedObject* value);

// Whether the key is in the table, whatever its value (null included).
bool Contains(scriptrt::Hashtable* table, TweenKey key);
// The value under the key; null when absent.
scriptrt::ManagedObject* Find(scriptrt::Hashtable* table, TweenKey key);

// Null when absent; the key holding null reads as null too.
scriptrt::String* ReadText(scriptrt::Hashtable* table, TweenKey key);
VantoEngine::GameObject* ReadGameObject(scriptrt::Hashtable* table, TweenKey key);
// An object of `expected` or a class derived from it.
scriptrt::ManagedObject* ReadObject(scriptrt::Hashtable* table, TweenKey key, scriptrt::Class* expected);
template <class T> T* ReadObject(scriptrt::Hashtable* table, TweenKey key)
{
    return static_cast<T*>(ReadObject(table, key, T::StaticClass()));
}
// The 3-vector of a present key (null is of the wrong kind too).
VantoEngine::Vector3 ReadVector3(scriptrt::Hashtable* table, TweenKey key);
// The unboxed data of a present key whose value is exactly of `expected`, or the invalid-cast error.
const void* UnboxExactly(scriptrt::Hashtable* table, TweenKey key, scriptrt::Class* expected);
// A value type of a present key (a float, a 2-vector, a colour, a rectangle ...), read exactly.
template <class T> T ReadValue(scriptrt::Hashtable* table, TweenKey key)
{
    T result;
    std::memcpy(&result, UnboxExactly(table, key, scriptrt::ClassFor<T>()), sizeof(T));
    return result;
}
// `fallback` when absent.
float ReadFloat(scriptrt::Hashtable* table, TweenKey key, float fallback);
bool ReadBool(scriptrt::Hashtable* table, TweenKey key, bool fallback);

// Sets the key (replacing a present value) to the boxed value.
void Store(scriptrt::Hashtable* table, TweenKey key, scriptrt::ManagedObject* value);
void StoreFloat(scriptrt::Hashtable* table, TweenKey key, float value);
void StoreVector3(scriptrt::Hashtable* table, TweenKey key, const VantoEngine::Vector3& value);
void StoreBoxed(scriptrt::Hashtable* table, TweenKey key, scriptrt::Class* kind, const void* value);
scriptrt::ManagedObject* BoxOfKind(scriptrt::Class* kind, const void* value);
// A value type boxed, as tables hold it.
template <class T> scriptrt::ManagedObject* Box(const T& value)
{
    return BoxOfKind(scriptrt::ClassFor<T>(), &value);
}
// The table of a positional form: keys and values in turn, through TweenEngine::MakeArgs.
scriptrt::Hashtable* PairTable(std::initializer_list<scriptrt::ManagedObject*> items);
template <class T> void StoreValue(scriptrt::Hashtable* table, TweenKey key, const T& value)
{
    StoreBoxed(table, key, scriptrt::ClassFor<T>(), &value);
}

// The member of `enumClass` under the key: `absent` when the key is absent, `unreadable` (after the
// warning) when the value is neither of the enumeration nor the name of one of its members.
int64_t ReadEnumValue(scriptrt::Hashtable* table, TweenKey key, scriptrt::Class* enumClass, int64_t absent,
                      int64_t unreadable);
template <class E> E ReadEnum(scriptrt::Hashtable* table, TweenKey key, E absent, E unreadable)
{
    return static_cast<E>(ReadEnumValue(table, key, scriptrt::ClassFor<E>(), static_cast<int64_t>(absent),
                                        static_cast<int64_t>(unreadable)));
}

// The runtime's value equality (Object.Equals): numbers, vectors, colours and text by value, other
// objects and arrays by identity; two nulls are equal.
bool ValuesEqual(scriptrt::ManagedObject* a, scriptrt::ManagedObject* b);
} // namespace Game::TweenArguments
