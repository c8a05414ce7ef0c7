/*
 * Forwards a call the script runtime can make by name to a stored plain function pointer, and
 * creates text records through that same runtime.
 */
#include "Game/Rules/Components/CallbackRelay.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void CallbackRelay::Invoke()
{
    if (m_Callback != nullptr)
        m_Callback(m_Context);
}

TextRecord* TextRecord::New()
{
    auto* record = static_cast<TextRecord*>(scriptrt::ObjectNew(StaticClass()));
    // Replaces the null default, so a record made here starts with an empty string.
    record->text = scriptrt::StringNew("");
    return record;
}

SCRIPTRT_CLASS(CallbackRelay, "Game.dll", "Game", "CallbackRelay", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&CallbackRelay::Invoke>("Invoke");
}

SCRIPTRT_CLASS(TextRecord, "Game.dll", "Game", "TextRecord", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("text", &TextRecord::text);
}
} // namespace Game
