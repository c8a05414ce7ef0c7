// The game screen's two action rings with the nation ring's bloc, war and peace buttons, in the HUD canvas.
// The two windows behind the nation ring's buttons are built by their families: the war declaration
// (War/WarDeclarationBuilder.cpp) and the bloc proposal (Blocs/BlocsBuilder.cpp).

#include "Game/UI/ActionRing/ActionRingBuilder.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/UI/ActionRing/ActionMenuWindow.h"
#include "Game/UI/ActionRing/ActionRingTheme.h"
#include "Game/UI/ActionRing/BlocProposalAction.h"
#include "Game/UI/ActionRing/BuildBuildingButton.h"
#include "Game/UI/ActionRing/DeclareWarAction.h"
#include "Game/UI/ActionRing/ItemActionButton.h"
#include "Game/UI/ActionRing/ItemKindActionButton.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/ActionRing/PeaceAction.h"
#include "Game/UI/ActionRing/ProvinceActionPanel.h"
#include "Game/UI/ActionRing/ProvinceImprovementAction.h"
#include "Game/UI/ActionRing/RegistryActionButton.h"
#include "Game/UI/ActionRing/RelationActionButton.h"
#include "Game/UI/ActionRing/RingFrame.h"
#include "Game/UI/ActionRing/SubMenuAction.h"
#include "Game/UI/ActionRing/WarWindowButton.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/GameButton.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Tutorials/GuidedElement.h"
#include "Game/UI/Tutorials/TutorialHighlight.h"
#include "Packages/WidgetKit/KitHoverSource.h"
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
// its caption below it: the title key's text, or (for the building buttons, captioned by their building)
// left to the button.
template <class Action>
Action* RingButton(const char* name, const char* titleKey, VantoEngine::Transform* ring, Icon drawn,
                   std::vector<VantoEngine::Sprite*>& icons, VantoEngine::UI::Text** ownCaption = nullptr)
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
    const VantoEngine::Rect under{(size - width) / 2.0f, -Theme::kRingCaptionHeight - 2.0f, width,
                                  Theme::kRingCaptionHeight};
    VantoEngine::UI::Text* caption = ownCaption != nullptr ? InertLabel("Caption", button->get_transform(), under)
                                                           : KeyedCaption(button->get_transform(), under, titleKey);
    if (ownCaption != nullptr)
    {
        caption->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
        *ownCaption = caption;
    }
    caption->get_gameObject()->set_name(scriptrt::StringNew("Caption"));
    caption->set_fontSize(static_cast<int32_t>(Theme::kRingCaptionHeight) - 6);
    auto* action = button->get_gameObject()->AddComponent<Action>();
    action->target = button;
    action->icon = image;
    action->tooltipKey = scriptrt::StringNew(titleKey);
    Bind(button, action, "OnClick");
    // A guide may name the button by its key: to lock the others, and to mark it with the pulsing bar
    // above it.
    scriptrt::String* guideKey = scriptrt::StringNew((std::string(Keys::kRingGuidePrefix) + name).c_str());
    button->get_gameObject()->AddComponent<GuidedElement>()->SetKey(guideKey);
    VantoEngine::UI::Image* mark =
        Panel("GuideMark", button->get_transform(), {0.0f, size + 2.0f, size, Theme::kHintMarkerThickness},
              Theme::kHintMarkerColour, image->get_sprite());
    mark->set_raycastTarget(false);
    mark->get_gameObject()->SetActive(false);
    auto* highlight = button->get_gameObject()->AddComponent<TutorialHighlight>();
    highlight->SetId(guideKey);
    highlight->marker = mark->get_gameObject();
    return action;
}

// The item buttons' two labels: the chance over the top half, the days left over the bottom half.
template <class Action> void ItemLabels(Action* action, VantoEngine::UI::Text*& top, VantoEngine::UI::Text*& bottom)
{
    const float size = Theme::kRingButtonSize;
    top = ValueText("Chance", action->get_transform(), {0.0f, size / 2.0f, size, size / 2.0f});
    bottom = ValueText("Days", action->get_transform(), {0.0f, 0.0f, size, size / 2.0f});
    top->set_raycastTarget(false);
    bottom->set_raycastTarget(false);
}

// The secondary entries' kinds offered toward another nation (13 to 18 are the HUD's six request
// shortcuts toward the focused nation), and the action entries' kinds.
constexpr int32_t kRingItemKinds[] = {13, 14, 15, 16, 17, 18, 24, 26, 28};
constexpr int32_t kRingItemKindKinds[] = {29, 31, 32};

// The ring's item buttons and its war-window button, which it returns.
WarWindowButton* BuildItemButtons(VantoEngine::Transform* nation, std::vector<VantoEngine::Sprite*>& icons)
{
    for (int32_t kind : kRingItemKinds)
    {
        const std::string name = "Item" + std::to_string(kind);
        auto* item =
            RingButton<ItemActionButton>(name.c_str(), Keys::kRingItemTitleKey, nation, Icon::Political, icons);
        item->kind = kind;
        ItemLabels(item, item->percentText, item->remainingText);
        item->costKey = scriptrt::StringNew(Keys::kRingItemPointsKey);
    }
    for (int32_t kind : kRingItemKindKinds)
    {
        const std::string name = "Kind" + std::to_string(kind);
        auto* item =
            RingButton<ItemKindActionButton>(name.c_str(), Keys::kRingItemTitleKey, nation, Icon::Economy, icons);
        item->kind = kind;
        ItemLabels(item, item->chanceLabel, item->remainingLabel);
        item->costLineKey = scriptrt::StringNew(Keys::kRingItemPointsKey);
    }
    auto* relation =
        RingButton<RelationActionButton>("Relation", Keys::kRingRelationTitleKey, nation, Icon::Relations, icons);
    relation->kind = ItemRegistryEntry::kPactKind;
    ItemLabels(relation, relation->chanceLabel, relation->remainingLabel);
    relation->costLineKey = scriptrt::StringNew(Keys::kRingItemPointsKey);
    return RingButton<WarWindowButton>("WarWindow", Keys::kRingWarWindowTitleKey, nation, Icon::War, icons);
}

// A building button's face: its days over the bottom half, the effect's icon in the top right corner,
// and the built and locked markers (hidden) in the top left; none takes the taps meant for the button.
struct BuildingFace
{
    VantoEngine::UI::Text* days;
    VantoEngine::UI::Image* effectIcon;
    VantoEngine::GameObject* builtMarker;
    VantoEngine::GameObject* lockedMarker;
};

BuildingFace BuildingButtonFace(VantoEngine::Transform* button, VantoEngine::Sprite* sprite)
{
    const float size = Theme::kRingButtonSize;
    const VantoEngine::Rect corner{0.0f, size * 0.6f, size * 0.4f, size * 0.4f};
    const auto marker = [&](const char* name, VantoEngine::Color colour)
    {
        VantoEngine::UI::Image* image = Panel(name, button, corner, colour, sprite);
        image->set_raycastTarget(false);
        image->get_gameObject()->SetActive(false);
        return image->get_gameObject();
    };
    BuildingFace face{};
    face.days = ValueText("Days", button, {0.0f, 0.0f, size, size / 2.0f});
    face.days->set_raycastTarget(false);
    face.effectIcon = Panel("Effect", button, {size * 0.6f, size * 0.6f, size * 0.4f, size * 0.4f},
                            Theme::kToggleIconOnColour, sprite);
    face.effectIcon->set_raycastTarget(false);
    face.builtMarker = marker("Built", Theme::kRingBuiltMarkerColour);
    face.lockedMarker = marker("Locked", Theme::kHintMarkerColour);
    return face;
}

void BuildConstructionTemplate(VantoEngine::Transform* province, VantoEngine::Sprite* sprite,
                               std::vector<VantoEngine::Sprite*>& icons)
{
    VantoEngine::UI::Text* caption = nullptr;
    auto* build = RingButton<ProvinceImprovementAction>("Construction", Keys::kRingConstructionTitleKey, province,
                                                        Icon::Economy, icons, &caption);
    build->caption = caption;
    build->isTemplate = true;
    const BuildingFace face = BuildingButtonFace(build->get_transform(), sprite);
    build->constructionLabel = face.days;
    build->effectIcon = face.effectIcon;
    build->builtMarker = face.builtMarker;
    build->prerequisiteMarker = face.lockedMarker;
    build->underWayTextKey = scriptrt::StringNew(Keys::kRingConstructionUnderWayKey);
    build->pointsLineKey = scriptrt::StringNew(Keys::kRingConstructionPointsKey);
    build->poolLineKey = scriptrt::StringNew(Keys::kRingConstructionPoolKey);
    build->busyLineKey = scriptrt::StringNew(Keys::kRingConstructionBusyKey);
    build->prerequisiteLineKey = scriptrt::StringNew(Keys::kRingConstructionPrerequisiteKey);
}

// The registry's secondary kinds the context menu offers toward another nation. Most are also the nation
// ring's item buttons, under the same offer rule: the menu's buttons read the registry's own success
// chance and running time, and its kinds 13 and 26 take their own roads (the province choice, the
// rebel's war).
constexpr int32_t kContextRegistryKinds[] = {13, 15, 17, 18, 24, 25, 26};

void BuildContextButtons(VantoEngine::Transform* context, VantoEngine::Sprite* sprite,
                         std::vector<VantoEngine::Sprite*>& icons)
{
    for (int32_t kind : kContextRegistryKinds)
    {
        const std::string name = "Registry" + std::to_string(kind);
        auto* registry =
            RingButton<RegistryActionButton>(name.c_str(), Keys::kRingItemTitleKey, context, Icon::Political, icons);
        registry->kind = kind;
        ItemLabels(registry, registry->chanceLabel, registry->statusLabel);
    }
    VantoEngine::UI::Text* caption = nullptr;
    auto* build = RingButton<BuildBuildingButton>("Building", Keys::kRingConstructionTitleKey, context, Icon::Economy,
                                                  icons, &caption);
    build->caption = caption;
    build->isTemplate = true;
    const BuildingFace face = BuildingButtonFace(build->get_transform(), sprite);
    build->daysLabel = face.days;
    build->daysTextKey = scriptrt::StringNew(Keys::kRingBuildingDaysKey);
    build->effectIcon = face.effectIcon;
    build->builtMarker = face.builtMarker;
    build->lockedMarker = face.lockedMarker;
    build->primaryCostKey = scriptrt::StringNew(Keys::kRingConstructionPointsKey);
    build->budgetCostKey = scriptrt::StringNew(Keys::kRingConstructionPoolKey);
    build->busyKey = scriptrt::StringNew(Keys::kRingConstructionBusyKey);
    build->requirementKey = scriptrt::StringNew(Keys::kRingBuildingRequirementKey);
}

void MoreButton(VantoEngine::Transform* ring, MapActionMenu* context, std::vector<VantoEngine::Sprite*>& icons)
{
    RingButton<SubMenuAction>("More", Keys::kRingMoreTitleKey, ring, Icon::Star, icons)->subRing = context;
}

// The ring, its round frame (drawn first, under the buttons; it takes taps only where it hides a HUD
// control, the others go to the map round the buttons) and the label at the frame's centre.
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
    frame->get_gameObject()->AddComponent<RingFrame>()->menu = ring;
    CentrePivot(frame->get_gameObject(), 0.0f);
    frame->get_gameObject()->SetActive(false);
    ring->frame = RectOf(frame->get_gameObject());
    ring->framePadding = Theme::kRingFramePadding;
    const float width = Theme::kRingCaptionWidth;
    // As RingButton lays a button and its caption out; a little room between neighbours.
    ring->buttonHalfWidth = std::max(width, Theme::kRingButtonSize) / 2.0f + Theme::kRingButtonGap;
    ring->buttonTop = Theme::kRingButtonSize / 2.0f + Theme::kRingButtonGap;
    ring->buttonBottom = -Theme::kRingButtonSize / 2.0f - Theme::kRingCaptionHeight - 2.0f - Theme::kRingButtonGap;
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

void ActionRingBuilder::BuildActionRings(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                         std::vector<VantoEngine::Sprite*>& icons)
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
    WarWindowButton* warWindow = BuildItemButtons(nation, icons);
    // The action panel holds the nation ring: the ring is its content, faded in as the ring opens and out
    // (then inactive) as it closes. Its bloc rule governs the bloc button's join face only.
    VantoEngine::GameObject* holder = RectObject("ActionPanel", root->get_transform());
    Stretch(holder);
    auto* panel = holder->AddComponent<ProvinceActionPanel>();
    panel->ring = window->nationRing;
    panel->ring->holder = panel;
    panel->panel = window->nationRing->get_gameObject();
    panel->panelTween = FadedPanel(panel->panel, panel, Theme::kActionPanelFadeSeconds);
    panel->warButton = warWindow->get_gameObject();
    panel->blocButton = bloc->joinIcon;
    // The province ring's construction buttons are copies of its template, one per building of the
    // session's catalogue, made when the ring first opens over it.
    window->provinceRing = Ring("ProvinceRing", root->get_transform(), icons);
    BuildConstructionTemplate(window->provinceRing->get_transform(), sprite, icons);
    window->contextRing = Ring("ContextRing", root->get_transform(), icons);
    BuildContextButtons(window->contextRing->get_transform(), sprite, icons);
    MoreButton(nation, window->contextRing, icons);
    MoreButton(window->provinceRing->get_transform(), window->contextRing, icons);
}
GameButton* ActionRingBuilder::BuildGameButton(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                               VantoEngine::Sprite* sprite, bool tweened)
{
    VantoEngine::UI::Button* face = PushButton(name, parent, rect, VantoEngine::Color::get_white());
    if (sprite != nullptr)
        face->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    VantoEngine::UI::StateColors colours = face->get_colors();
    colours.set_normalColor(Theme::kGameButtonNormalTint);
    colours.set_highlightedColor(Theme::kGameButtonHoveredTint);
    colours.set_pressedColor(Theme::kGameButtonHoveredTint);
    colours.set_disabledColor(Theme::kGameButtonDisabledTint);
    face->set_colors(colours);
    VantoEngine::GameObject* object = face->get_gameObject();
    auto* button = object->AddComponent<GameButton>();
    button->button = face;
    button->hover = object->AddComponent<WidgetKit::KitHoverSource>();
    if (tweened)
        button->showTween = FadedPanel(object, button, Theme::kGameButtonFadeSeconds, "OnHidden");
    return button;
}
} // namespace Game::Authoring
