#pragma once

// Typed reads from a tween's named-argument table. A value of another kind than the one read (null
// included, where a value is read) raises the runtime's invalid-cast error naming the key, the kind
// read and the kind found. Enumeration arguments take the enumeration's value itself or a member's
// name in any letter case; anything else logs one warning and gives the fallback.

#include <cstdint>

#include "Game/Tween/TweenKeys.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GameObject;
}

namespace Game::TweenArguments
{
// Whether the key is in the table, whatever its value (null included).
bool Contains(scriptrt::Hashtable* table, TweenKey key);
// The value under the key; null when absent.
scriptrt::ManagedObject* Find(scriptrt::Hashtable* table, TweenKey key);

// Null when absent; the key holding null reads as null too.
scriptrt::String* ReadText(scriptrt::Hashtable* table, TweenKey key);
VantoEngine::GameObject* ReadGameObject(scriptrt::Hashtable* table, TweenKey key);
// `fallback` when absent.
float ReadFloat(scriptrt::Hashtable* table, TweenKey key, float fallback);
bool ReadBool(scriptrt::Hashtable* table, TweenKey key, bool fallback);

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
