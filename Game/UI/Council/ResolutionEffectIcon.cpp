/*
 * Shows a resolution's card lines as icons from a pool that the caller owns. FillEffectIcons makes
 * the icons that are missing, has Show fill one per line and hides the rest. Show also keeps the
 * text for SetUp, so the tooltip is right whichever of the two runs first.
 */
#include "Game/UI/Council/ResolutionEffectIcon.h"

#include "Game/Rules/Council/Resolution.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void ResolutionEffectIcon::SetUp()
{
    NationComponent::SetUp();
    // Null only while the icon has not been shown yet, as Show stores a string even for a missing
    // line.
    if (shownText != nullptr)
        SetTooltipText(shownText);
}

void ResolutionEffectIcon::Show(const ResolutionInfoLine* line)
{
    scriptrt::String* text = line != nullptr && line->Text != nullptr ? line->Text : scriptrt::StringNew("");
    shownText = text;
    // Without a line the sprite is set to none, so a reused icon does not keep its earlier
    // picture.
    if (image != nullptr)
        image->set_sprite(line != nullptr ? VantoEngine::TryCast<VantoEngine::Sprite>(line->Icon) : nullptr);
    if (textLabel != nullptr)
        textLabel->set_text(text);
    SetTooltipText(text);
}

void ResolutionEffectIcon::FillEffectIcons(const scriptrt::List<ResolutionInfoLine*>* lines,
                                           GameList<ResolutionEffectIcon*>& icons, ResolutionEffectIcon* prefab,
                                           VantoEngine::GameObject* parent)
{
    const int32_t count = lines != nullptr ? lines->Count() : 0;
    // Without a prefab or a live parent the icons already made are still filled: 2 icons for 5
    // lines show the first 2 lines.
    if (prefab != nullptr && VantoEngine::IsAlive(parent))
        while (static_cast<int32_t>(icons.size()) < count)
        {
            ResolutionEffectIcon* icon = VantoEngine::Object::Instantiate(prefab, parent->get_transform(), false);
            icon->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
            icons.push_back(icon);
        }
    for (size_t j = 0; j < icons.size(); ++j)
    {
        const bool shown = static_cast<int32_t>(j) < count;
        // A null list counts 0, so lines is not null here. The const is cast away only to index
        // the list; nothing in it is changed.
        if (shown)
            icons[j]->Show((*const_cast<scriptrt::List<ResolutionInfoLine*>*>(lines))[static_cast<int32_t>(j)]);
        SetActiveIfChanged(icons[j]->get_gameObject(), shown);
    }
}

SCRIPTRT_CLASS(ResolutionEffectIcon, "Game.dll", "Game", "ResolutionEffectIcon", NationComponent)
{
    c.AddField("image", &ResolutionEffectIcon::image);
    c.AddField("textLabel", &ResolutionEffectIcon::textLabel);
}
} // namespace Game
