// The three operations every tween passes through on its way in: a table from a key/value list, the
// normalised table (lower-case keys, single-precision numbers), and the launch that enters the table
// into the registry and adds the component that runs it.

#include <cstdint>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenRegistry.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace Game
{
namespace
{
scriptrt::Hashtable* NewTweenTable()
{
    return static_cast<scriptrt::Hashtable*>(scriptrt::ObjectNew(scriptrt::Hashtable::StaticClass()));
}

// A 32-bit whole number or a double as the single-precision number the engine reads; null for any
// other value, which stays as it is.
scriptrt::ManagedObject* TweenSingleOf(scriptrt::ManagedObject* value)
{
    const scriptrt::Class* kind = scriptrt::ObjectGetClass(value);
    float single = 0.0f;
    if (kind == scriptrt::ClassFor<int32_t>())
        single = static_cast<float>(*static_cast<const int32_t*>(scriptrt::ObjectUnbox(value)));
    else if (kind == scriptrt::ClassFor<double>())
        single = static_cast<float>(*static_cast<const double*>(scriptrt::ObjectUnbox(value)));
    else
        return nullptr;
    return scriptrt::ValueBox(scriptrt::ClassFor<float>(), &single);
}

// The key's text (its ToString) in lower case.
scriptrt::String* TweenLowerKey(scriptrt::ManagedObject* key)
{
    if (scriptrt::ObjectGetClass(key) == scriptrt::ClassFor<scriptrt::String*>())
        return scriptrt::StringToLower(static_cast<scriptrt::String*>(key));
    std::u16string text;
    scriptrt::AppendFormattedValue(text, key, u"");
    return scriptrt::StringToLower(scriptrt::StringNewUTF16(text.data(), text.size()));
}
} // namespace

scriptrt::Hashtable* TweenEngine::MakeArgs(scriptrt::TypedArray<scriptrt::ManagedObject*>* list)
{
    if (list == nullptr)
        VantoEngine::RaiseNullReference();
    if (list->Length() % 2 != 0)
    {
        GameLog::Error(std::string(Keys::kTweenArgumentsNotInPairsText) + std::to_string(list->Length()) + ".");
        return nullptr;
    }
    scriptrt::Hashtable* table = NewTweenTable();
    for (size_t i = 0; i + 1 < list->Length(); i += 2)
        table->Add((*list)[i], (*list)[i + 1]);
    return table;
}

scriptrt::Hashtable* TweenEngine::NormalizeArgs(scriptrt::Hashtable* table)
{
    if (table == nullptr)
        VantoEngine::RaiseNullReference();
    // Replacing a value keeps the entries where they are, so the walk may change them as it goes.
    for (int32_t i = 0; i < table->Count(); ++i)
    {
        auto& value = table->valueSlots->At<scriptrt::ManagedObject*>(static_cast<size_t>(i));
        if (value != nullptr)
            if (scriptrt::ManagedObject* single = TweenSingleOf(value))
                value = single;
    }
    scriptrt::Hashtable* normalized = NewTweenTable();
    for (int32_t i = 0; i < table->Count(); ++i)
    {
        scriptrt::ManagedObject* key = table->keySlots->At<scriptrt::ManagedObject*>(static_cast<size_t>(i));
        normalized->Add(TweenLowerKey(key), table->valueSlots->At<scriptrt::ManagedObject*>(static_cast<size_t>(i)));
    }
    return normalized;
}

TweenEngine* TweenEngine::Launch(VantoEngine::GameObject* target, scriptrt::Hashtable* table)
{
    // A destroyed object counts as none: its add would fail with the table already entered, which would
    // then stay in the registry for good.
    if (!VantoEngine::IsAlive(target) || table == nullptr)
        VantoEngine::RaiseNullReference();
    if (!TweenArguments::Contains(table, TweenKey::Id))
        TweenArguments::Store(table, TweenKey::Id, GenerateId());
    if (!TweenArguments::Contains(table, TweenKey::Target))
        TweenArguments::Store(table, TweenKey::Target, target);
    // In front before the component exists: its wake-up, inside the add, takes the newest table of its
    // object.
    TweenRegistry::AddNewest(table);
    return target->AddComponent<TweenEngine>();
}
} // namespace Game
