/*
 * Fills one item of the card window with the texts and icon handed to it. A line goes through the
 * same caption and icon step as an extra and then adds its detail, so a change to that step
 * reaches both kinds.
 */
#include "Game/UI/Hud/InfoLineItem.h"

#include "Packages/TextMesh/MeshText.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void InfoLineItem::SetUpLine(scriptrt::String* caption, VantoEngine::Sprite* icon, scriptrt::String* detail)
{
    SetUpExtra(caption, icon);
    // Both labels get the same detail, so a template may carry either one.
    if (VantoEngine::IsAlive(detailRichText))
        detailRichText->set_text(detail);
    if (VantoEngine::IsAlive(detailText))
        detailText->set_text(detail);
}

void InfoLineItem::SetUpExtra(scriptrt::String* caption, VantoEngine::Sprite* icon)
{
    if (VantoEngine::IsAlive(captionText))
        captionText->set_text(caption);
    if (VantoEngine::IsAlive(iconImage))
        iconImage->set_sprite(icon);
}

SCRIPTRT_CLASS(InfoLineItem, "Game.dll", "Game", "InfoLineItem", VantoEngine::NovaBehaviour)
{
    using Self = InfoLineItem;
    c.AddField("captionText", &Self::captionText);
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("detailText", &Self::detailText);
    c.AddField("detailRichText", &Self::detailRichText);
}
} // namespace Game
