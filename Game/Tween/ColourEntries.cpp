// The colour entries: tint and alpha to and from, on an object and, unless "include_children" is
// false, on each of its descendants (one tween per object, the children's copies marked "is_child");
// the from forms set the start colour at once and tween back to the present one. The screen-fade
// entries are the tint entries on the screen-fade object, which must exist.

#include "Game/Data/Keys.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenColourHolder.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenEntrySteps.h"
#include "Game/Tween/TweenTargetRules.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::Color;
using VantoEngine::GameObject;
using ColourEntry = void (*)(GameObject*, scriptrt::Hashtable*);

scriptrt::Hashtable* ShallowTableCopy(scriptrt::Hashtable* table)
{
    auto* copy = static_cast<scriptrt::Hashtable*>(scriptrt::ObjectNew(scriptrt::Hashtable::StaticClass()));
    for (int32_t i = 0; i < table->Count(); ++i)
        copy->AddEntry(table->keySlots->At<scriptrt::ManagedObject*>(static_cast<size_t>(i)),
                       table->valueSlots->At<scriptrt::ManagedObject*>(static_cast<size_t>(i)), true);
    return copy;
}

// The same entry on every direct child, with a copy of the table as the caller gave it; each child's
// call goes on to its own children, so the whole subtree gets one tween per object.
void RepeatOnChildren(GameObject* target, scriptrt::Hashtable* table, ColourEntry entry)
{
    if (target == nullptr)
        VantoEngine::RaiseNullReference();
    if (TweenArguments::Contains(table, TweenKey::IncludeChildren) &&
        !TweenArguments::ReadBool(table, TweenKey::IncludeChildren, true))
        return;
    VantoEngine::Transform* transform = target->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
    {
        scriptrt::Hashtable* copy = ShallowTableCopy(table);
        TweenArguments::Store(copy, TweenKey::IsChild, TweenArguments::Box(true));
        entry(transform->GetChild(i)->get_gameObject(), copy);
    }
}

// "amount" (else "alpha") becomes the start alpha and leaves the table.
void TakeStartAlpha(scriptrt::Hashtable* table, Color& start)
{
    for (TweenKey key : {TweenKey::Amount, TweenKey::Alpha})
    {
        if (!TweenArguments::Contains(table, key))
            continue;
        start.a = TweenArguments::ReadFloat(table, key, start.a);
        table->RemoveEntry(TweenKeyString(key));
        return;
    }
}

// The screen-fade object, or null after the error when there is none.
GameObject* LiveFaderOrReport()
{
    if (VantoEngine::Object::op_Implicit(TweenEngine::screenFadeObject))
        return TweenEngine::screenFadeObject;
    GameLog::Error(Keys::kTweenWithoutScreenFadeText);
    return nullptr;
}

scriptrt::Hashtable* ColourPairs(TweenKey key, scriptrt::ManagedObject* value, float time)
{
    return TweenArguments::PairTable(
        {TweenKeyString(key), value, TweenKeyString(TweenKey::Time), TweenArguments::Box(time)});
}
} // namespace

void TweenEngine::TintFrom(GameObject* target, scriptrt::Hashtable* given)
{
    scriptrt::Hashtable* table = NormalizeArgs(given);
    RepeatOnChildren(target, table, &TintFrom);
    DefaultTweenEntryEase(table);
    const TweenColourHolder holder = FindTweenColourHolder(target);
    const Color present = ReadMainColour(holder);
    Color start = ReadTweenColourKeys(table, present);
    TakeStartAlpha(table, start);
    WriteMainColour(holder, start);
    TweenArguments::StoreValue(table, TweenKey::Color, present);
    LaunchTweenEntry(target, table, "color", "to");
}

void TweenEngine::TintFrom(GameObject* target, Color colour, float time)
{
    TintFrom(target, ColourPairs(TweenKey::Color, TweenArguments::Box(colour), time));
}

void TweenEngine::TintTo(GameObject* target, scriptrt::Hashtable* given)
{
    scriptrt::Hashtable* table = NormalizeArgs(given);
    RepeatOnChildren(target, table, &TintTo);
    DefaultTweenEntryEase(table);
    LaunchTweenEntry(target, table, "color", "to");
}

void TweenEngine::TintTo(GameObject* target, Color colour, float time)
{
    TintTo(target, ColourPairs(TweenKey::Color, TweenArguments::Box(colour), time));
}

void TweenEngine::AlphaFrom(GameObject* target, scriptrt::Hashtable* table)
{
    TintFrom(target, table);
}

void TweenEngine::AlphaFrom(GameObject* target, float alpha, float time)
{
    TintFrom(target, ColourPairs(TweenKey::Alpha, TweenArguments::Box(alpha), time));
}

void TweenEngine::AlphaTo(GameObject* target, scriptrt::Hashtable* table)
{
    TintTo(target, table);
}

void TweenEngine::AlphaTo(GameObject* target, float alpha, float time)
{
    TintTo(target, ColourPairs(TweenKey::Alpha, TweenArguments::Box(alpha), time));
}

void TweenEngine::ScreenFadeFrom(scriptrt::Hashtable* table)
{
    if (GameObject* fader = LiveFaderOrReport())
        TintFrom(fader, table);
}

void TweenEngine::ScreenFadeFrom(float amount, float time)
{
    if (LiveFaderOrReport() != nullptr)
        ScreenFadeFrom(ColourPairs(TweenKey::Amount, TweenArguments::Box(amount), time));
}

void TweenEngine::ScreenFadeTo(scriptrt::Hashtable* table)
{
    if (GameObject* fader = LiveFaderOrReport())
        TintTo(fader, table);
}

void TweenEngine::ScreenFadeTo(float amount, float time)
{
    if (LiveFaderOrReport() != nullptr)
        ScreenFadeTo(ColourPairs(TweenKey::Amount, TweenArguments::Box(amount), time));
}
} // namespace Game
