/*
 * Shows a list of sprites as a row of pooled images: images are made from the prefab on demand,
 * kept for later calls and only switched off when a shorter list comes. The effect row keeps its
 * own list of sprites, which grows with each effect list added, and hands it whole to the base row
 * after each change. Its icons come from the current session's module templates, found by the
 * effect's kind and then its key.
 */
#include "Game/UI/Foundation/IconRow.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
void IconRow::Show(const GameList<VantoEngine::Sprite*>& shown)
{
    for (size_t i = 0; i < shown.size(); ++i)
    {
        // The index never gets past the image count, because each pass adds the one image it
        // lacks: with two images and three sprites, only the pass for i = 2 makes one.
        if (i == images.size())
        {
            // Without a prefab the row ends at the images it has; all of them are in use by then,
            // so none is left to hide.
            if (!VantoEngine::IsAlive(imagePrefab))
                return;
            auto* made = VantoEngine::Object::Instantiate(imagePrefab, get_transform(), false);
            made->get_transform()->set_localScale(VantoEngine::Vector3::get_one());
            images.push_back(made);
        }
        VantoEngine::UI::Image* image = images[i];
        // A destroyed image keeps its place in the list, so its sprite is skipped rather than
        // moved on to the next image.
        if (!VantoEngine::IsAlive(image))
            continue;
        image->get_gameObject()->SetActive(true);
        image->set_sprite(shown[i]);
    }
    for (size_t i = shown.size(); i < images.size(); ++i)
        if (VantoEngine::IsAlive(images[i]))
            images[i]->get_gameObject()->SetActive(false);
}

void EffectIconRow::Clear()
{
    icons.clear();
    Show(icons);
}

void EffectIconRow::AddAll(scriptrt::List<NationActionDefinition*>* effects)
{
    // A null list adds nothing, but the row is still shown again below.
    for (int32_t i = 0; effects != nullptr && i < effects->Count(); ++i)
        if (const NationActionDefinition* effect = (*effects)[i])
            icons.push_back(IconOf(effect));
    Show(icons);
}

VantoEngine::Sprite* EffectIconRow::IconOf(const NationActionDefinition* effect)
{
    const GameSession* session = GameSession::GetCurrent();
    const NationModuleTemplates* templates = session != nullptr ? session->GetModuleTemplates() : nullptr;
    const NationModule* module =
        templates != nullptr && effect != nullptr ? templates->FindTemplate(effect->kind) : nullptr;
    const ModuleFieldInfo* field = module != nullptr ? module->FindFieldInfo(effect->key) : nullptr;
    return field != nullptr ? VantoEngine::TryCast<VantoEngine::Sprite>(field->picture) : nullptr;
}

SCRIPTRT_CLASS(IconRow, "Game.dll", "Game", "IconRow", VantoEngine::NovaBehaviour)
{
    c.AddField("imagePrefab", &IconRow::imagePrefab);
}

SCRIPTRT_CLASS(EffectIconRow, "Game.dll", "Game", "EffectIconRow", IconRow) {}
} // namespace Game
