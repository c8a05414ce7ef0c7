/*
 * Picks the one component of an object that carries its colour, then reads or writes that colour
 * through the result. FindTweenColourHolder fills at most one field of the holder, and
 * ReadMainColour and WriteMainColour test the fields in the same order, so both reach the same
 * component. The search is done once by the caller; the other two work only from the holder they
 * are given.
 */
#include "Game/Tween/TweenColourHolder.h"

#include "Game/Model/Base/Checked.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/IMGUI/GUIElement.h"

namespace Game
{
TweenColourHolder FindTweenColourHolder(VantoEngine::GameObject* object)
{
    if (object == nullptr)
        VantoEngine::RaiseNullReference();
    TweenColourHolder holder;
    // Each later lookup runs only if the earlier ones found nothing alive, so an object with both
    // a GUI text and a light yields the text.
    if (auto* texture = object->GetComponent<VantoEngine::GUITexture>(); VantoEngine::IsAlive(texture))
        holder.texture = texture;
    else if (auto* text = object->GetComponent<VantoEngine::GUIText>(); VantoEngine::IsAlive(text))
        holder.text = text;
    else if (auto* renderer = object->GetComponent<VantoEngine::Renderer>(); VantoEngine::IsAlive(renderer))
        holder.renderer = renderer;
    else if (auto* light = object->GetComponent<VantoEngine::Light>(); VantoEngine::IsAlive(light))
        holder.light = light;
    return holder;
}

VantoEngine::Color ReadMainColour(const TweenColourHolder& holder)
{
    // Only null is tested here; whether the component was alive was settled when the holder was
    // filled.
    if (holder.texture != nullptr)
        return holder.texture->get_color();
    if (holder.text != nullptr)
        return Checked::Ref(holder.text->get_material(), "The GUI text's material").get_color();
    if (holder.renderer != nullptr)
        return Checked::Ref(holder.renderer->get_material(), "The renderer's material").get_color();
    if (holder.light != nullptr)
        return holder.light->get_color();
    return VantoEngine::Color{0.0f, 0.0f, 0.0f, 0.0f};
}

void WriteMainColour(const TweenColourHolder& holder, const VantoEngine::Color& colour)
{
    if (holder.texture != nullptr)
        holder.texture->set_color(colour);
    else if (holder.text != nullptr)
        Checked::Ref(holder.text->get_material(), "The GUI text's material").set_color(colour);
    else if (holder.renderer != nullptr)
        Checked::Ref(holder.renderer->get_material(), "The renderer's material").set_color(colour);
    else if (holder.light != nullptr)
        holder.light->set_color(colour);
}
} // namespace Game
