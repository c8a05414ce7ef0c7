// The player's bloc badge (in the HUD canvas, held to the screen's bottom left corner): its backdrop takes no
// taps, so that the map under it keeps them; only the member flags and the rename button do. The leader's
// monthly charge for its members stands at the end of the bloc's name.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Blocs/BlocChargeLabel.h"
#include "Game/UI/Blocs/BlocsBuilder.h"
#include "Game/UI/Blocs/BlocsTheme.h"
#include "Game/UI/Blocs/NationBlocBadge.h"
#include "Game/UI/Nation/NationFlagButton.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/HorizontalLayoutGroup.h"

namespace Game::Authoring
{
void BlocsBuilder::BuildBlocBadge(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::BlocBadgeRect();
    const float width = area.get_width();
    const float line = Theme::kBlocBadgeLine;
    VantoEngine::GameObject* holder = RectObject("BlocBadge", hudCanvas);
    PlaceAnchored(holder, area, {Keep::Start, Keep::Start});
    VantoEngine::UI::Image* back = holder->AddComponent<VantoEngine::UI::Image>();
    back->set_sprite(sprite);
    back->set_color(Theme::kBlocBadgeColour);
    back->set_raycastTarget(false);
    auto* badge = holder->AddComponent<NationBlocBadge>();
    VantoEngine::Transform* at = holder->get_transform();

    badge->noBlocObject =
        KeyedCaption(at, {4.0f, area.get_height() - line - 4.0f, width - 8.0f, line}, Keys::kBlocBadgeNoBlocKey)
            ->get_gameObject();
    badge->roleLabel = InertLabel("Role", at, {4.0f, area.get_height() - line - 4.0f, width - 44.0f, line});
    badge->playerLeaderMarker =
        Panel("LeaderMarker", at, {width - 40.0f - 12.0f, area.get_height() - line + 4.0f, 8.0f, 8.0f},
              Theme::kBlocBadgeMarkerColour, sprite)
            ->get_gameObject();
    badge->playerLeaderMarker->GetComponent<VantoEngine::UI::Image>()->set_raycastTarget(false);
    VantoEngine::UI::Button* rename =
        TextButton("Rename", at, {width - 32.0f, area.get_height() - line - 4.0f, 28.0f, line}, Theme::kButtonColour,
                   sprite, "...");
    Bind(rename, badge, "OnClickRename");
    const float nameWidth = width - 8.0f - Theme::kBlocChargeWidth;
    badge->label = InertLabel("Name", at, {4.0f, area.get_height() - 2.0f * line - 4.0f, nameWidth, line});
    // The leader's charge at the name's end, under the name's object: it hides with the name without a bloc.
    VantoEngine::UI::Text* charge =
        InertLabel("BlocCharge", badge->label->get_transform(), {nameWidth, 0.0f, Theme::kBlocChargeWidth, line});
    charge->set_alignment(VantoEngine::TextAnchor::MiddleRight);
    charge->get_gameObject()->AddComponent<BlocChargeLabel>()->label = charge;

    VantoEngine::GameObject* flags = RectObject("Members", at);
    Place(flags, {4.0f, 4.0f, width - 8.0f, Theme::kBlocBadgeFlagHeight});
    auto* row = flags->AddComponent<VantoEngine::UI::HorizontalLayoutGroup>();
    row->set_spacing(Theme::kBlocBadgeFlagGap);
    KeepChildSizes(row);
    badge->memberIconParent = flags->get_transform();

    // The member flag the badge copies, asleep beside the row.
    VantoEngine::GameObject* icon = RectObject("MemberFlag", at);
    Place(icon, {0.0f, 0.0f, Theme::kBlocBadgeFlagWidth, Theme::kBlocBadgeFlagHeight});
    VantoEngine::UI::Image* flag = icon->AddComponent<VantoEngine::UI::Image>();
    flag->set_sprite(sprite);
    auto* button = icon->AddComponent<VantoEngine::UI::Button>();
    button->set_targetGraphic(flag);
    auto* flagButton = icon->AddComponent<NationFlagButton>();
    flagButton->flagImage = flag;
    Bind(button, flagButton, "OnClick");
    icon->SetActive(false);
    badge->memberIconPrefab = flagButton;
}
} // namespace Game::Authoring
