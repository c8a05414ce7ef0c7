// The handlers a tween calls by name: "on_start" when it starts running, "on_update" after each step
// (a value tween's current value is its argument), "on_complete" when it reaches its end. Each handler
// key names a method of the receiver's behaviours; the receiver is the object under the handler key
// joined with "target" (the tween's own object when absent) and the argument the value under the
// handler key joined with "_params". The copies a colour tween hands to children ("is_child") call
// nothing. A name that no behaviour of the receiver has is reported once per tween and handler; the
// tween goes on. A handler not named by text, or a receiver that is not a game object, is reported and
// stops the tween.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenEngine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
struct TweenHandlerKeys
{
    TweenKey handler;
    TweenKey receiver;
    TweenKey argument;
};

constexpr TweenHandlerKeys kTweenHandlerKeys[] = {
    {TweenKey::OnStart, TweenKey::OnStartTarget, TweenKey::OnStartParams},
    {TweenKey::OnUpdate, TweenKey::OnUpdateTarget, TweenKey::OnUpdateParams},
    {TweenKey::OnComplete, TweenKey::OnCompleteTarget, TweenKey::OnCompleteParams},
};
static_assert(std::size(kTweenHandlerKeys) == static_cast<size_t>(TweenMessage::Count));

// Whether a behaviour of the object has an instance method of the name, as the message finds it.
bool ReceiverHasHandler(VantoEngine::GameObject* receiver, const std::string& name)
{
    scriptrt::TypedArray<VantoEngine::NovaBehaviour*>* behaviours =
        receiver->GetComponents<VantoEngine::NovaBehaviour>();
    for (size_t i = 0; i < behaviours->Length(); ++i)
        if (VantoEngine::NovaBehaviour* behaviour = (*behaviours)[i];
            behaviour != nullptr &&
            scriptrt::ClassGetInstanceMethod(scriptrt::ObjectGetClass(behaviour), name.c_str()) != nullptr)
            return true;
    return false;
}
} // namespace

namespace
{
void ResolveFrameArguments(TweenEngine& tween)
{
    scriptrt::Hashtable* table = tween.arguments;
    tween.resolvedVersion = table->version;
    tween.facesTarget = TweenArguments::Contains(table, TweenKey::LookTarget);
    tween.handlerBits = 0;
    if (TweenArguments::Contains(table, TweenKey::IsChild))
        return;
    for (size_t i = 0; i < std::size(kTweenHandlerKeys); ++i)
        if (TweenArguments::Contains(table, kTweenHandlerKeys[i].handler))
            tween.handlerBits |= static_cast<int32_t>(1u << i);
}

// Tweens are main-thread only, so the main thread's count of dictionary writes covers their tables.
void RefreshFrameArguments(TweenEngine& tween)
{
    const uint64_t writes = scriptrt::GenericDictionary::WritesOnThisThread();
    if (tween.resolvedAtWrites == writes)
        return;
    if (tween.resolvedVersion != tween.arguments->version)
        ResolveFrameArguments(tween);
    tween.resolvedAtWrites = writes;
}
} // namespace

bool TweenEngine::NamesHandler(TweenMessage message)
{
    if (arguments == nullptr)
        return false;
    RefreshFrameArguments(*this);
    return (handlerBits & static_cast<int32_t>(1u << static_cast<uint32_t>(message))) != 0;
}

bool TweenEngine::FacesTarget()
{
    if (arguments == nullptr)
        return false;
    RefreshFrameArguments(*this);
    return facesTarget;
}

bool TweenEngine::SendHandlerMessage(TweenMessage message)
{
    if (!NamesHandler(message))
        return true;
    const TweenHandlerKeys& keys = kTweenHandlerKeys[static_cast<size_t>(message)];
    scriptrt::ManagedObject* handler = TweenArguments::Find(arguments, keys.handler);
    if (handler == nullptr || scriptrt::ObjectGetClass(handler) != scriptrt::ClassFor<scriptrt::String*>())
    {
        GameLog::Error(std::string(Keys::kTweenHandlerNotTextText) + TweenKeyText(keys.handler) + "\" holds " +
                       TweenArguments::ValueKindName(handler) + ".");
        DisposeTween();
        return false;
    }
    // A receiver of the wrong kind would raise on every step, or at the completion leave the tween
    // registered for good: it is reported and the tween stopped, as a handler not named by text.
    scriptrt::ManagedObject* given = TweenArguments::Find(arguments, keys.receiver);
    if (given != nullptr &&
        !scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(given), VantoEngine::GameObject::StaticClass(), false))
    {
        GameLog::Error(std::string(Keys::kTweenHandlerReceiverText) + TweenKeyText(keys.receiver) + "\" holds " +
                       TweenArguments::ValueKindName(given) + ".");
        DisposeTween();
        return false;
    }
    auto* receiver = given != nullptr ? static_cast<VantoEngine::GameObject*>(given) : get_gameObject();
    if (!VantoEngine::IsAlive(receiver))
        return IsStillRunnable();
    const std::string name = scriptrt::StringToUTF8(static_cast<scriptrt::String*>(handler));
    if (!ReceiverHasHandler(receiver, name))
    {
        const auto bit = static_cast<int32_t>(1u << static_cast<uint32_t>(message));
        if ((reportedMissingHandlers & bit) == 0)
        {
            reportedMissingHandlers |= bit;
            GameLog::Error(std::string(Keys::kTweenHandlerMissingText) + name + "\" of \"" +
                           TweenKeyText(keys.handler) + "\"; the tween goes on without it.");
        }
        return true;
    }
    receiver->SendMessage(static_cast<scriptrt::String*>(handler), TweenArguments::Find(arguments, keys.argument),
                          VantoEngine::SendMessageOptions::DontRequireReceiver);
    return IsStillRunnable();
}
} // namespace Game
