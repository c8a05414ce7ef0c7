// The war declaration preview: a game dialog with the two sides' member slots, the relation and total
// lines, and the breakdown's hover text over the total.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/HoverTooltip.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Popups/DialogBuilder.h"
#include "Game/UI/War/WarBuilder.h"
#include "Game/UI/War/WarDeclarationPreview.h"
#include "Game/UI/War/WarTheme.h"
#include "Packages/WidgetKit/KitHoverSource.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTexture.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// The label is added to the object that already holds the text, so callers can reach both
// components through the returned label's game object.
WidgetKit::KitLabel* PreviewText(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    VantoEngine::UI::Text* text = ValueText(name, parent, rect);
    return text->get_gameObject()->AddComponent<WidgetKit::KitLabel>();
}

// Builds one side's column, with x as its left edge and top as its upper edge, and returns the
// slots in order from the top row down.
scriptrt::List<DeclarationSideSlot*>* PreviewSide(const char* name, VantoEngine::Transform* panel, float x, float top)
{
    auto* slots = scriptrt::List<DeclarationSideSlot*>::New();
    VantoEngine::GameObject* column = RectObject(name, panel);
    // The rect starts at the bottom edge, so the column's full height is taken off top.
    Place(column, {x, top - Theme::kPreviewSlots * Theme::kPreviewRowHeight, Theme::kPreviewSideWidth,
                   Theme::kPreviewSlots * Theme::kPreviewRowHeight});
    for (int i = 0; i < Theme::kPreviewSlots; ++i)
    {
        // Heights grow upward, so the index is reversed to put slot 0 in the top row. With 4 slots
        // of height 20, the rows start at 60, 40, 20 and 0.
        const float y = static_cast<float>(Theme::kPreviewSlots - 1 - i) * Theme::kPreviewRowHeight;
        auto* slot = static_cast<DeclarationSideSlot*>(scriptrt::ObjectNew(DeclarationSideSlot::StaticClass()));
        VantoEngine::GameObject* flag = RectObject("Flag", column->get_transform());
        // Lifting the flag by 2 and cutting its height by 4 leaves a gap of 2 above and below it.
        Place(flag, {0.0f, y + 2.0f, Theme::kPreviewFlagWidth, Theme::kPreviewRowHeight - 4.0f});
        flag->AddComponent<VantoEngine::UI::RawImage>();
        slot->flag = flag->AddComponent<WidgetKit::KitTexture>();
        slot->name =
            PreviewText("Name", column->get_transform(),
                        {Theme::kPreviewFlagWidth + 8.0f, y, Theme::kPreviewSideWidth - Theme::kPreviewFlagWidth - 8.0f,
                         Theme::kPreviewRowHeight});
        // Flag and name start hidden, so a slot without a member shows nothing; whoever fills a
        // slot must activate both.
        flag->SetActive(false);
        slot->name->get_gameObject()->SetActive(false);
        slots->Add(slot);
    }
    return slots;
}
} // namespace

WarDeclarationPreview* WarBuilder::BuildWarDeclarationPreview(VantoEngine::Transform* canvas,
                                                              VantoEngine::Sprite* sprite)
{
    auto* preview = WindowRoot<WarDeclarationPreview>("WarDeclarationPreview", canvas);
    preview->kind = DialogBase::kUrgent;
    preview->pausesGameDefault = true;
    preview->pausesGame = true;
    const float width = Theme::kPreviewWidth;
    const float height = Theme::kPreviewHeight;
    VantoEngine::Transform* panel =
        DialogBuilder::Fill(preview, {width, height}, sprite, {Keys::kWarPreviewDeclareKey, Keys::kWarPreviewBackKey});
    // The layout is worked out downward from here. With a height of 400 and 4 rows of 20, top is
    // 320, the columns reach down to 240, and lines is 232.
    const float top = height - 80.0f;
    preview->attackerSlots = PreviewSide("Attackers", panel, 16.0f, top);
    // Mirrors the attackers' column, ending 16 short of the panel's right edge.
    preview->defenderSlots = PreviewSide("Defenders", panel, width - 16.0f - Theme::kPreviewSideWidth, top);
    const float lines = top - Theme::kPreviewSlots * Theme::kPreviewRowHeight - 8.0f;
    // Half the width less the margin serves captions and values alike: at a width of 600, captions
    // run from 16 to 300 and values from 300 to 584.
    const float caption = width / 2.0f - 16.0f;
    KeyedCaption(panel, {16.0f, lines - Theme::kPreviewRowHeight, caption, Theme::kPreviewRowHeight},
                 Keys::kWarPreviewRelationKey);
    preview->relationLabel = PreviewText(
        "Relation", panel, {width / 2.0f, lines - Theme::kPreviewRowHeight, caption, Theme::kPreviewRowHeight});
    KeyedCaption(panel, {16.0f, lines - 2.0f * Theme::kPreviewRowHeight, caption, Theme::kPreviewRowHeight},
                 Keys::kWarPreviewTotalKey);
    preview->totalLabel = PreviewText(
        "Total", panel, {width / 2.0f, lines - 2.0f * Theme::kPreviewRowHeight, caption, Theme::kPreviewRowHeight});
    // The breakdown shows over the total when the pointer rests on it.
    VantoEngine::GameObject* total = preview->totalLabel->get_gameObject();
    // The tip sits on the total's own object and is kept on the preview, so the breakdown can be
    // reached later without a search.
    preview->breakdownTip = total->AddComponent<HoverTooltip>();
    preview->breakdownTip->key = scriptrt::StringNew(Keys::kWarPreviewTotalKey);
    total->AddComponent<WidgetKit::KitHoverSource>();
    // The pointer only finds graphics that are raycast targets; without this the hover would never
    // reach the total.
    total->GetComponent<VantoEngine::UI::Text>()->set_raycastTarget(true);
    return preview;
}
} // namespace Game::Authoring
