// The game screen's two action rings with the nation ring's bloc, war and peace buttons, in the HUD canvas.
// The two windows behind the nation ring's buttons are built by their families: the war declaration
// (War/WarDeclarationBuilder.cpp) and the bloc proposal (Blocs/BlocsBuilder.cpp).

#include "Game/UI/ActionRing/ActionRingBuilder.h"
#include "Game/Data/Keys.h"
#include "Game/UI/ActionRing/ActionMenuWindow.h"
#include "Game/UI/ActionRing/ActionRingTheme.h"
#include "Game/UI/ActionRing/BlocProposalAction.h"
#include "Game/UI/ActionRing/DeclareWarAction.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/ActionRing/PeaceAction.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// A round button centred on the point the ring places it at; its centre is its pivot.
void CentrePivot(VantoEngine::GameObject* object, float size)
{
    VantoEngine::RectTransform* rect = RectOf(object);
    rect->set_pivot({0.5f, 0.5f});
    rect->set_anchoredPosition({0.0f, 0.0f});
    rect->set_sizeDelta({size, size});
}

// A ring button reads by its drawn icon, dark on the white (or grey) round face the button tints, and by
// its caption below it.
template <class Action>
Action* RingButton(const char* name, const char* titleKey, VantoEngine::Transform* ring, Icon drawn,
                   std::vector<VantoEngine::Sprite*>& icons)
{
    const float size = Theme::kRingButtonSize;
    VantoEngine::UI::Button* button =
        PushButton(name, ring, {-size / 2.0f, -size / 2.0f, size, size}, VantoEngine::Color::get_white());
    CentrePivot(button->get_gameObject(), size);
    auto* image = button->GetComponent<VantoEngine::UI::Image>();
    icons.push_back(IconSprite(Icon::Disc));
    image->set_sprite(icons.back());
    icons.push_back(IconSprite(drawn));
    const float inset = Theme::kRingIconInset;
    Panel("Icon", button->get_transform(), {inset, inset, size - 2.0f * inset, size - 2.0f * inset},
          Theme::kToggleIconOnColour, icons.back())
        ->set_raycastTarget(false);
    const float width = Theme::kRingCaptionWidth;
    VantoEngine::UI::Text* caption = KeyedCaption(
        button->get_transform(),
        {(size - width) / 2.0f, -Theme::kRingCaptionHeight - 2.0f, width, Theme::kRingCaptionHeight}, titleKey);
    caption->get_gameObject()->set_name(scriptrt::StringNew("Caption"));
    caption->set_fontSize(static_cast<int32_t>(Theme::kRingCaptionHeight) - 6);
    auto* action = button->get_gameObject()->AddComponent<Action>();
    action->target = button;
    action->icon = image;
    action->tooltipKey = scriptrt::StringNew(titleKey);
    Bind(button, action, "OnClick");
    return action;
}

// The ring, its round frame (drawn first, under the buttons; it takes no taps, which go to the map
// round the buttons) and the label at the frame's centre.
MapActionMenu* Ring(const char* name, VantoEngine::Transform* parent, std::vector<VantoEngine::Sprite*>& icons)
{
    VantoEngine::GameObject* object = RectObject(name, parent);
    Place(object, {0.0f, 0.0f, 0.0f, 0.0f});
    auto* ring = object->AddComponent<MapActionMenu>();
    ring->radiusSpeed = Theme::kRingRadiusSpeed;
    ring->radiusCurve = VantoEngine::AnimationCurve::Linear(1.0f, Theme::kRingRadiusOne, 5.0f, Theme::kRingRadiusFive);
    ring->smallScreenScale = Theme::kRingSmallScreenScale;
    icons.push_back(IconSprite(Icon::Disc));
    VantoEngine::UI::Image* frame =
        Panel("Frame", object->get_transform(), {0.0f, 0.0f, 0.0f, 0.0f}, Theme::kRingFrameColour, icons.back());
    frame->set_raycastTarget(false);
    CentrePivot(frame->get_gameObject(), 0.0f);
    frame->get_gameObject()->SetActive(false);
    ring->frame = RectOf(frame->get_gameObject());
    ring->framePadding = Theme::kRingFramePadding;
    const float width = Theme::kRingCaptionWidth;
    const float height = Theme::kRingCentreLabelHeight;
    // It shows with the frame, at the frame's centre however large the frame grows.
    ring->centreLabel = InertLabel("Nation", frame->get_transform(), {0.0f, 0.0f, width, height});
    ring->centreLabel->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    VantoEngine::RectTransform* centre = RectOf(ring->centreLabel->get_gameObject());
    centre->set_anchorMin({0.5f, 0.5f});
    centre->set_anchorMax({0.5f, 0.5f});
    centre->set_pivot({0.5f, 0.5f});
    // A little below the centre: a single button's caption stands above it.
    centre->set_anchoredPosition({0.0f, -height / 2.0f});
    return ring;
}
} // namespace

void ActionRingBuilder::BuildActionRings(VantoEngine::Transform* hudCanvas, std::vector<VantoEngine::Sprite*>& icons)
{
    auto* window = WindowRoot<ActionMenuWindow>("ActionMenu", hudCanvas);
    // The root stays shown: the rings under it run every frame and hide their own buttons.
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    window->root = root;
    window->nationRing = Ring("NationRing", root->get_transform(), icons);
    VantoEngine::Transform* nation = window->nationRing->get_transform();
    auto* bloc = RingButton<BlocProposalAction>("Bloc", Keys::kRingBlocTitleKey, nation, Icon::Diplomacy, icons);
    const float size = Theme::kRingButtonSize;
    bloc->joinIcon = RectObject("Join", bloc->get_transform());
    Place(bloc->joinIcon, {size / 4.0f, size / 4.0f, size / 2.0f, size / 2.0f});
    bloc->leaveIcon = RectObject("Leave", bloc->get_transform());
    Place(bloc->leaveIcon, {size / 4.0f, size / 4.0f, size / 2.0f, size / 2.0f});
    bloc->scoreLabel = ValueText("Score", bloc->get_transform(), {0.0f, 0.0f, size, size / 2.0f});
    bloc->waitLabel = ValueText("Wait", bloc->get_transform(), {0.0f, size / 2.0f, size, size / 2.0f});
    // The labels leave the taps to the button beneath.
    bloc->scoreLabel->set_raycastTarget(false);
    bloc->waitLabel->set_raycastTarget(false);
    bloc->relationLineKey = scriptrt::StringNew(Keys::kRingBlocRelationKey);
    bloc->pointsLineKey = scriptrt::StringNew(Keys::kRingBlocPointsKey);
    bloc->influenceLineKey = scriptrt::StringNew(Keys::kRingBlocInfluenceKey);
    bloc->joinTitleKey = scriptrt::StringNew(Keys::kRingBlocJoinKey);
    bloc->leaveTitleKey = scriptrt::StringNew(Keys::kRingBlocLeaveKey);
    auto* war = RingButton<DeclareWarAction>("War", Keys::kRingWarTitleKey, nation, Icon::War, icons);
    war->relationLineKey = scriptrt::StringNew(Keys::kRingWarRelationKey);
    war->reasonLineKeyA = scriptrt::StringNew(Keys::kRingWarReasonAKey);
    war->reasonLineKeyB = scriptrt::StringNew(Keys::kRingWarReasonBKey);
    RingButton<PeaceAction>("Peace", Keys::kRingPeaceTitleKey, nation, Icon::Peace, icons);
    // The province ring's construction buttons are rebuilt from the construction definitions.
    window->provinceRing = Ring("ProvinceRing", root->get_transform(), icons);
}
} // namespace Game::Authoring
