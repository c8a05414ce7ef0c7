// Control of running tweens from outside: pause (the component disabled, what is left of its delay
// kept), resume (enabled again: the enable hook goes on), stop (disposed) and count, by object, by
// object and its descendants, by a type filter, by name, or over the whole registry.
//
// A type filter matches a tween whose type followed by its method begins with the filter, ignoring
// letter case: "move" every move, "moveto" the moves to a point, "" every tween. A name matches by
// exact text, letter case counting; a null name matches the tweens without one.

#include <cstddef>
#include <cstdint>

#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenRegistry.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::GameObject;

size_t ControlTextLength(const scriptrt::String* text)
{
    return text == nullptr ? 0 : static_cast<size_t>(text->Length());
}

// The i-th character of type followed by method; an absent part counts as empty.
char16_t CombinedNameAt(const scriptrt::String* type, const scriptrt::String* method, size_t i)
{
    const size_t typeLength = ControlTextLength(type);
    return i < typeLength ? type->Chars()[i] : method->Chars()[i - typeLength];
}

// A null filter is the null-reference error, raised at the first comparison.
bool MatchesTypeFilter(const scriptrt::String* type, const scriptrt::String* method, const scriptrt::String* filter)
{
    if (filter == nullptr)
        VantoEngine::RaiseNullReference();
    const size_t length = ControlTextLength(filter);
    if (ControlTextLength(type) + ControlTextLength(method) < length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (scriptrt::CharToUpperInvariant(CombinedNameAt(type, method, i)) !=
            scriptrt::CharToUpperInvariant(filter->Chars()[i]))
            return false;
    return true;
}

GameObject& ControlTarget(GameObject* target)
{
    if (target == nullptr)
        VantoEngine::RaiseNullReference();
    return *target;
}

// The object's tweens in component order, those already disposed left out (their destruction is still
// to come this frame); each that the filter matches when `filtered`.
template <class Action> void EachTweenOf(GameObject* target, const scriptrt::String* filter, bool filtered, Action act)
{
    scriptrt::TypedArray<TweenEngine*>* tweens = ControlTarget(target).GetComponents<TweenEngine>();
    for (size_t i = 0; i < tweens->Length(); ++i)
    {
        TweenEngine* tween = (*tweens)[i];
        if (tween != nullptr && !tween->isDisposed &&
            (!filtered || MatchesTypeFilter(tween->type, tween->method, filter)))
            act(*tween);
    }
}

// The object, then, when asked, each child's object recursively, parent before children.
template <class Operation> void WithChildren(GameObject* target, bool includeChildren, Operation operation)
{
    operation(target);
    if (!includeChildren)
        return;
    VantoEngine::Transform* transform = ControlTarget(target).get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        WithChildren(transform->GetChild(i)->get_gameObject(), true, operation);
}

// Runs the operation on the target of every registry entry, in registry order; the targets are copied
// first, since disposals remove entries.
template <class Operation> void EachRegistryTarget(Operation operation)
{
    scriptrt::List<scriptrt::Hashtable*>& tables = TweenRegistry::Tables();
    scriptrt::TypedArray<GameObject*>& targets = *scriptrt::NewArray<GameObject*>(static_cast<size_t>(tables.Count()));
    for (int32_t i = 0; i < tables.Count(); ++i)
        targets[static_cast<size_t>(i)] = TweenArguments::ReadGameObject(tables[i], TweenKey::Target);
    for (size_t i = 0; i < targets.Length(); ++i)
        operation(targets[i]);
}

void ResumeTween(TweenEngine& tween)
{
    tween.set_enabled(true);
}

void DisposeControlled(TweenEngine& tween)
{
    tween.DisposeTween();
}
} // namespace

// ---- Pause -------------------------------------------------------------------------------------------------

void TweenEngine::Pause(GameObject* target)
{
    EachTweenOf(target, nullptr, false, [](TweenEngine& tween) { tween.PauseTween(); });
}

void TweenEngine::Pause(GameObject* target, bool includeChildren)
{
    WithChildren(target, includeChildren, [](GameObject* each) { Pause(each); });
}

void TweenEngine::Pause(GameObject* target, scriptrt::String* type)
{
    EachTweenOf(target, type, true, [](TweenEngine& tween) { tween.PauseTween(); });
}

void TweenEngine::Pause(GameObject* target, scriptrt::String* type, bool includeChildren)
{
    WithChildren(target, includeChildren, [type](GameObject* each) { Pause(each, type); });
}

// Once per entry: an object with two tweens is paused twice.
void TweenEngine::PauseAll()
{
    EachRegistryTarget([](GameObject* target) { Pause(target); });
}

void TweenEngine::PauseAllOfType(scriptrt::String* type)
{
    EachRegistryTarget([type](GameObject* target) { Pause(target, type); });
}

// ---- Resume ------------------------------------------------------------------------------------------------

void TweenEngine::Resume(GameObject* target)
{
    EachTweenOf(target, nullptr, false, &ResumeTween);
}

void TweenEngine::Resume(GameObject* target, bool includeChildren)
{
    WithChildren(target, includeChildren, [](GameObject* each) { Resume(each); });
}

void TweenEngine::Resume(GameObject* target, scriptrt::String* type)
{
    EachTweenOf(target, type, true, &ResumeTween);
}

void TweenEngine::Resume(GameObject* target, scriptrt::String* type, bool includeChildren)
{
    WithChildren(target, includeChildren, [type](GameObject* each) { Resume(each, type); });
}

// Once per entry, as PauseAll.
void TweenEngine::ResumeAll()
{
    EachRegistryTarget([](GameObject* target) { Resume(target); });
}

void TweenEngine::ResumeAllOfType(scriptrt::String* type)
{
    EachRegistryTarget([type](GameObject* target) { Resume(target, type); });
}

// ---- Stop --------------------------------------------------------------------------------------------------

void TweenEngine::Stop(GameObject* target)
{
    EachTweenOf(target, nullptr, false, &DisposeControlled);
}

void TweenEngine::Stop(GameObject* target, bool includeChildren)
{
    WithChildren(target, includeChildren, [](GameObject* each) { Stop(each); });
}

void TweenEngine::Stop(GameObject* target, scriptrt::String* type)
{
    EachTweenOf(target, type, true, &DisposeControlled);
}

void TweenEngine::Stop(GameObject* target, scriptrt::String* type, bool includeChildren)
{
    WithChildren(target, includeChildren, [type](GameObject* each) { Stop(each, type); });
}

void TweenEngine::StopAll()
{
    EachRegistryTarget([](GameObject* target) { Stop(target); });
    TweenRegistry::Tables().Clear();
}

void TweenEngine::StopAllOfType(scriptrt::String* type)
{
    EachRegistryTarget([type](GameObject* target) { Stop(target, type); });
}

void TweenEngine::StopNamed(GameObject* target, scriptrt::String* tweenName)
{
    EachTweenOf(target, nullptr, false,
                [tweenName](TweenEngine& tween)
                {
                    if (scriptrt::StringEquals(tween.name, tweenName))
                        tween.DisposeTween();
                });
}

void TweenEngine::StopNamed(GameObject* target, scriptrt::String* tweenName, bool includeChildren)
{
    WithChildren(target, includeChildren, [tweenName](GameObject* each) { StopNamed(each, tweenName); });
}

void TweenEngine::StopAllNamed(scriptrt::String* tweenName)
{
    EachRegistryTarget([tweenName](GameObject* target) { StopNamed(target, tweenName); });
}

// ---- Count -------------------------------------------------------------------------------------------------

int32_t TweenEngine::CountAll()
{
    return TweenRegistry::Tables().Count();
}

int32_t TweenEngine::CountAllOfType(scriptrt::String* type)
{
    scriptrt::List<scriptrt::Hashtable*>& tables = TweenRegistry::Tables();
    int32_t count = 0;
    for (int32_t i = 0; i < tables.Count(); ++i)
        count += MatchesTypeFilter(TweenArguments::ReadText(tables[i], TweenKey::Type),
                                   TweenArguments::ReadText(tables[i], TweenKey::Method), type)
                     ? 1
                     : 0;
    return count;
}

int32_t TweenEngine::Count(GameObject* target)
{
    int32_t count = 0;
    EachTweenOf(target, nullptr, false, [&count](TweenEngine&) { ++count; });
    return count;
}

int32_t TweenEngine::Count(GameObject* target, scriptrt::String* type)
{
    int32_t count = 0;
    EachTweenOf(target, type, true, [&count](TweenEngine&) { ++count; });
    return count;
}
} // namespace Game
