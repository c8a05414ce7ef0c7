// The HUD's separatism button: a holder that stays awake with the button below it, hidden until some
// province has separatism.

#include <vector>

#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Provinces/ProvincesBuilder.h"
#include "Game/UI/Provinces/ProvincesTheme.h"
#include "Game/UI/Provinces/SeparatismButton.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"

namespace Game::Authoring
{
void ProvincesBuilder::BuildSeparatismButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                             std::vector<VantoEngine::Sprite*>& icons)
{
    const float size = Theme::kSeparatismButtonSize;
    VantoEngine::GameObject* holder = RectObject("SeparatismButton", hudCanvas);
    // Both axes keep to their far end, so the button stays at its distance from the top right
    // corner.
    PlaceAnchored(holder, Theme::SeparatismButtonRect(), {Keep::End, Keep::End});
    auto* watcher = holder->AddComponent<SeparatismButton>();
    VantoEngine::UI::Button* button =
        PushButton("Button", holder->get_transform(), {0.0f, 0.0f, size, size}, Theme::kToggleOffColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    Bind(button, watcher, "OnClick");
    const float inset = Theme::kToggleIconInset;
    // emplace_back returns the element it has just added, so the sprite is listed in `icons` and
    // shown here in one step.
    VantoEngine::UI::Image* picture =
        Panel("Icon", button->get_transform(), {inset, inset, size - 2.0f * inset, size - 2.0f * inset},
              Theme::kTextColour, icons.emplace_back(IconSprite(Icon::Culture)));
    // The picture lies over the button, and without raycasts it leaves the tap to the button's own
    // image.
    picture->set_raycastTarget(false);
    // This must be the child and not the holder: a watcher that switched off its own object would
    // get no more updates and could not show the button again.
    watcher->buttonObject = button->get_gameObject();
    // The watcher's first Update shows it if there are records by then.
    button->get_gameObject()->SetActive(false);
}
} // namespace Game::Authoring
