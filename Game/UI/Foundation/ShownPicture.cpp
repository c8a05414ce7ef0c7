/*
 * Sets a widget's texture and its object's active state together, so the two cannot disagree after
 * a call.
 */
#include "Game/UI/Foundation/ShownPicture.h"

#include "Packages/WidgetKit/KitTexture.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Texture.h"

namespace Game
{
void ShowPicture(WidgetKit::KitTexture* widget, scriptrt::ManagedObject* picture)
{
    if (!VantoEngine::IsAlive(widget))
        return;
    // A null picture and an object that is not a texture both give null here, so either hides the
    // widget.
    auto* texture = dynamic_cast<VantoEngine::Texture*>(picture);
    widget->set_mainTexture(texture);
    widget->get_gameObject()->SetActive(VantoEngine::IsAlive(texture));
}
} // namespace Game
