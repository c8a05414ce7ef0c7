/*
 * Polls the toggle on each Update call and copies its state onto the target, so no listener has to
 * be attached or removed.
 */
#include "Game/UI/Title/ToggleActiveMirror.h"

#include "Game/Model/Base/Checked.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Toggle.h"

namespace Game
{
void ToggleActiveMirror::Refresh()
{
    VantoEngine::GameObject& target = Checked::Ref(mirrorTarget, "the mirrored object");
    const bool on = Checked::Ref(mirrorToggle, "the mirrored toggle").get_isOn();
    // The comparison uses the object's own flag, so a target that already matches gets no
    // SetActive call even under an inactive parent.
    if (target.get_activeSelf() != on)
        target.SetActive(on);
}

SCRIPTRT_CLASS(ToggleActiveMirror, "Game.dll", "Game", "ToggleActiveMirror", VantoEngine::NovaBehaviour)
{
    c.AddField("mirrorTarget", &ToggleActiveMirror::mirrorTarget);
    c.AddField("mirrorToggle", &ToggleActiveMirror::mirrorToggle);
    c.AddMethod<&ToggleActiveMirror::Update>("Update");
}
} // namespace Game
