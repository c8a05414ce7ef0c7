/*
 * Fills one pooled icon row from a line's sprite name, picture and hover text.
 */
#include "Game/UI/Nation/ModuleEffectRow.h"

#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
void ModuleEffectRow::Show(scriptrt::String* name, VantoEngine::Object* picture, scriptrt::String* hoverText)
{
    iconName = name;
    // The picture comes as a plain object and is used only if it is a sprite; otherwise the icon
    // keeps its previous one, while the name and hover text still change.
    if (auto* sprite = VantoEngine::TryCast<VantoEngine::Sprite>(picture);
        sprite != nullptr && VantoEngine::IsAlive(icon))
        icon->set_sprite(sprite);
    SetTooltipText(hoverText);
}

SCRIPTRT_CLASS(ModuleEffectRow, "Game.dll", "Game", "ModuleEffectRow", NationComponent)
{
    using Self = ModuleEffectRow;
    c.AddField("icon", &Self::icon);
    c.AddField("layoutBehaviour", &Self::layoutBehaviour);
}
} // namespace Game
