// The game screen's two action rings with the nation ring's bloc, war and peace buttons (in the HUD
// canvas), and the two windows behind them, the war declaration and the bloc proposal (in the main canvas).

#include "Game/Data/Keys.h"
#include "Game/UI/ActionRing/ActionMenuWindow.h"
#include "Game/UI/ActionRing/BlocProposalAction.h"
#include "Game/UI/ActionRing/DeclareWarAction.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/ActionRing/PeaceAction.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Blocs/BlocProposalWindow.h"
#include "Game/UI/Foundation/WindowCloseButton.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/War/WarDeclarationWindow.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// A ring button reads by its drawn icon, dark on the white (or grey) face the button tints.
template <class Action>
Action* RingButton(const char* name, const char* titleKey, VantoEngine::Transform* ring, VantoEngine::Sprite* sprite,
                   Icon drawn, std::vector<VantoEngine::Sprite*>& icons)
{
    const float size = Theme::kRingButtonSize;
    VantoEngine::UI::Button* button =
        PushButton(name, ring, {-size / 2.0f, -size / 2.0f, size, size}, VantoEngine::Color::get_white());
    auto* image = button->GetComponent<VantoEngine::UI::Image>();
    image->set_sprite(sprite);
    icons.push_back(IconSprite(drawn));
    const float inset = Theme::kRingIconInset;
    Panel("Icon", button->get_transform(), {inset, inset, size - 2.0f * inset, size - 2.0f * inset},
          Theme::kToggleIconOnColour, icons.back())
        ->set_raycastTarget(false);
    auto* action = button->get_gameObject()->AddComponent<Action>();
    action->target = button;
    action->icon = image;
    action->tooltipKey = scriptrt::StringNew(titleKey);
    Bind(button, action, "OnClick");
    return action;
}

MapActionMenu* Ring(const char* name, VantoEngine::Transform* parent)
{
    VantoEngine::GameObject* object = RectObject(name, parent);
    Place(object, {0.0f, 0.0f, 0.0f, 0.0f});
    auto* ring = object->AddComponent<MapActionMenu>();
    ring->radiusSpeed = Theme::kRingRadiusSpeed;
    ring->radiusCurve = VantoEngine::AnimationCurve::Linear(1.0f, Theme::kRingRadiusOne, 5.0f, Theme::kRingRadiusFive);
    ring->smallScreenScale = Theme::kRingSmallScreenScale;
    return ring;
}

// Between a line's caption and its value.
constexpr float kCaptionGap = 8.0f;

VantoEngine::UI::Text* Value(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    VantoEngine::UI::Text* text = Label(name, parent, rect, "");
    text->set_color(Theme::kTextColour);
    return text;
}

// A captioned value on a line of its own, so that hiding the line hides both.
VantoEngine::UI::Text* CaptionedValue(const char* name, const char* key, VantoEngine::Transform* parent,
                                      VantoEngine::Rect rect, float captionWidth)
{
    VantoEngine::GameObject* line = RectObject(name, parent);
    Place(line, rect);
    // Both on the line's middle, the caption against its value: the pair reads as one line.
    VantoEngine::UI::Text* caption =
        KeyedCaption(line->get_transform(), {0.0f, 0.0f, captionWidth, rect.get_height()}, key);
    caption->set_alignment(VantoEngine::TextAnchor::MiddleRight);
    VantoEngine::UI::Text* value =
        Value("Value", line->get_transform(),
              {captionWidth + kCaptionGap, 0.0f, rect.get_width() - captionWidth - kCaptionGap, rect.get_height()});
    value->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    return value;
}

// A line of the window's middle column.
VantoEngine::UI::Text* ValueLine(const char* name, const char* key, VantoEngine::Transform* parent, float y)
{
    const float half = Theme::kDeclareWidth / 2.0f - 24.0f;
    return CaptionedValue(name, key, parent, {Theme::kDeclareWidth / 4.0f, y, half, Theme::kDeclareRowHeight},
                          half / 2.0f);
}

// A line of a side's column: its strength at the top, its allowance at the bottom.
VantoEngine::UI::Text* SideLine(const char* name, const char* key, VantoEngine::Transform* parent, float x, float y)
{
    return CaptionedValue(name, key, parent, {x, y, Theme::kDeclareSideWidth, Theme::kDeclareRowHeight},
                          Theme::kDeclareSideCaptionWidth);
}

// The side's bloc members, one a row under its strength.
VantoEngine::GameObject* SideColumn(const char* name, VantoEngine::Transform* panel, float x)
{
    const float top = Theme::kDeclareHeight - 72.0f;
    const float bottom = 64.0f + Theme::kDeclareRowHeight;
    return Column(name, panel, {x, bottom, Theme::kDeclareSideWidth, top - bottom},
                  {Theme::kDeclareSideWidth, Theme::kDeclareRowHeight});
}
} // namespace

void HudBuilder::BuildActionRings(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                  std::vector<VantoEngine::Sprite*>& icons)
{
    auto* window = WindowRoot<ActionMenuWindow>("ActionMenu", hudCanvas);
    // The root stays shown: the rings under it run every frame and hide their own buttons.
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    window->root = root;
    window->nationRing = Ring("NationRing", root->get_transform());
    VantoEngine::Transform* nation = window->nationRing->get_transform();
    auto* bloc =
        RingButton<BlocProposalAction>("Bloc", Keys::kRingBlocTitleKey, nation, sprite, Icon::Diplomacy, icons);
    const float size = Theme::kRingButtonSize;
    bloc->joinIcon = RectObject("Join", bloc->get_transform());
    Place(bloc->joinIcon, {size / 4.0f, size / 4.0f, size / 2.0f, size / 2.0f});
    bloc->leaveIcon = RectObject("Leave", bloc->get_transform());
    Place(bloc->leaveIcon, {size / 4.0f, size / 4.0f, size / 2.0f, size / 2.0f});
    bloc->scoreLabel = Value("Score", bloc->get_transform(), {0.0f, 0.0f, size, size / 2.0f});
    bloc->waitLabel = Value("Wait", bloc->get_transform(), {0.0f, size / 2.0f, size, size / 2.0f});
    // The labels leave the taps to the button beneath.
    bloc->scoreLabel->set_raycastTarget(false);
    bloc->waitLabel->set_raycastTarget(false);
    bloc->relationLineKey = scriptrt::StringNew(Keys::kRingBlocRelationKey);
    bloc->pointsLineKey = scriptrt::StringNew(Keys::kRingBlocPointsKey);
    bloc->influenceLineKey = scriptrt::StringNew(Keys::kRingBlocInfluenceKey);
    bloc->joinTitleKey = scriptrt::StringNew(Keys::kRingBlocJoinKey);
    bloc->leaveTitleKey = scriptrt::StringNew(Keys::kRingBlocLeaveKey);
    auto* war = RingButton<DeclareWarAction>("War", Keys::kRingWarTitleKey, nation, sprite, Icon::War, icons);
    war->relationLineKey = scriptrt::StringNew(Keys::kRingWarRelationKey);
    war->reasonLineKeyA = scriptrt::StringNew(Keys::kRingWarReasonAKey);
    war->reasonLineKeyB = scriptrt::StringNew(Keys::kRingWarReasonBKey);
    RingButton<PeaceAction>("Peace", Keys::kRingPeaceTitleKey, nation, sprite, Icon::Peace, icons);
    // The province ring's construction buttons are rebuilt from the construction definitions.
    window->provinceRing = Ring("ProvinceRing", root->get_transform());
}

void HudBuilder::BuildWarDeclarationWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    auto* window = WindowRoot<WarDeclarationWindow>("WarDeclarationWindow", canvas);
    window->titleKey = scriptrt::StringNew(Keys::kDeclareTitleKey);
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    window->root = root;
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), Theme::DeclareWindowRect(), Theme::kWindowColour, sprite)->get_transform();
    const float width = Theme::kDeclareWidth;
    const float height = Theme::kDeclareHeight;
    const float row = Theme::kDeclareRowHeight;
    window->titleText = Value("Title", panel, {16.0f, height - 40.0f, width - 32.0f, 32.0f});

    const float right = width - 16.0f - Theme::kDeclareSideWidth;
    VantoEngine::GameObject* attackers = SideColumn("Attackers", panel, 16.0f);
    VantoEngine::GameObject* defenders = SideColumn("Defenders", panel, right);
    window->attackerRowParent = attackers;
    window->defenderRowParent = defenders;
    VantoEngine::GameObject* prototype = RectObject("MemberRow", panel);
    Place(prototype, {0.0f, 0.0f, Theme::kDeclareSideWidth, row});
    Value("Name", prototype->get_transform(), {0.0f, 0.0f, Theme::kDeclareSideWidth, row});
    prototype->SetActive(false);
    window->memberRowPrefab = prototype;
    const float sideTop = height - 72.0f;
    window->attackerStrengthText = SideLine("AttackerStrength", Keys::kDeclareStrengthKey, panel, 16.0f, sideTop);
    window->defenderStrengthText = SideLine("DefenderStrength", Keys::kDeclareStrengthKey, panel, right, sideTop);
    window->attackerAllowanceText = SideLine("AttackerAllowance", Keys::kDeclareAllowanceKey, panel, 16.0f, 64.0f);
    window->attackerAllowanceObject = window->attackerAllowanceText->get_transform()->get_parent()->get_gameObject();
    window->defenderAllowanceText = SideLine("DefenderAllowance", Keys::kDeclareAllowanceKey, panel, right, 64.0f);
    window->defenderAllowanceObject = window->defenderAllowanceText->get_transform()->get_parent()->get_gameObject();

    window->relationLimitText = ValueLine("RelationLimit", Keys::kDeclareRelationLimitKey, panel, sideTop);
    window->pairFigureText = ValueLine("PairFigure", Keys::kDeclarePairFigureKey, panel, sideTop - row);
    window->moneyCostText = ValueLine("Money", Keys::kDeclareMoneyKey, panel, sideTop - 2.0f * row);
    window->actionPointCostText = ValueLine("Points", Keys::kDeclarePointsKey, panel, sideTop - 3.0f * row);
    window->durationText = ValueLine("Duration", Keys::kDeclareDurationKey, panel, sideTop - 4.0f * row);

    VantoEngine::UI::Button* confirm =
        CaptionedButton("Confirm", Keys::kDeclareConfirmKey, panel, {width / 2.0f - 80.0f, 16.0f, 160.0f, 40.0f},
                        window, "OnConfirm", sprite);
    window->confirmButton = confirm;
    DarkCaption(confirm);
    window->confirmTooltip = confirm->get_gameObject()->AddComponent<WarDeclarationTooltip>();
    VantoEngine::UI::Button* close = CaptionedButton("Close", Keys::kWarWindowCloseKey, panel,
                                                     {width - 104.0f, 16.0f, 88.0f, 40.0f}, nullptr, nullptr, sprite);
    Bind(close, close->get_gameObject()->AddComponent<WindowCloseButton>(), "OnClick");
    root->SetActive(false);
}

void HudBuilder::BuildBlocProposalWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    auto* window = WindowRoot<BlocProposalWindow>("BlocProposalWindow", canvas);
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    window->root = root;
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), Theme::DeclareWindowRect(), Theme::kWindowColour, sprite)->get_transform();
    const float width = Theme::kDeclareWidth;
    const float height = Theme::kDeclareHeight;
    const float row = Theme::kDeclareRowHeight;
    window->titleLabel = Value("Title", panel, {16.0f, height - 40.0f, width - 32.0f, 32.0f});
    window->descriptionLabel = Value("Description", panel, {16.0f, height - 72.0f, width - 32.0f, row});
    window->newMemberObject = RectObject("NewMember", panel);
    Place(window->newMemberObject, {16.0f, height - 100.0f, width - 32.0f, row});
    window->relationLabel = ValueLine("Relation", Keys::kRingBlocRelationKey, panel, height - 130.0f);
    window->influenceLabel = ValueLine("Influence", Keys::kRingBlocInfluenceKey, panel, height - 130.0f - row);
    window->feeALabel = ValueLine("FeeA", Keys::kDeclareMoneyKey, panel, height - 130.0f - 2.0f * row);
    window->feeBLabel = ValueLine("FeeB", Keys::kDeclarePointsKey, panel, height - 130.0f - 3.0f * row);
    window->contributionLabel = Value("Contribution", panel, {16.0f, height - 130.0f - 4.0f * row, width / 4.0f, row});
    window->secondAmountLabel =
        Value("SecondAmount", panel, {width / 4.0f + 16.0f, height - 130.0f - 4.0f * row, width / 4.0f, row});
    VantoEngine::GameObject* wait = RectObject("Wait", panel);
    Place(wait, {16.0f, 64.0f, width / 2.0f, row});
    window->waitDateLabel = Value("Date", wait->get_transform(), {0.0f, 0.0f, width / 2.0f, row});
    window->joiningObjects = scriptrt::List<VantoEngine::GameObject*>::New();
    for (const char* name : {"FeeA", "FeeB"})
        window->joiningObjects->Add(panel->Find(scriptrt::StringNew(name))->get_gameObject());
    VantoEngine::UI::Button* accept =
        PushButton("Accept", panel, {width / 2.0f - 80.0f, 16.0f, 160.0f, 40.0f}, VantoEngine::Color::get_white());
    accept->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    Bind(accept, window, "OnClickAccept");
    window->acceptButton = accept;
    window->acceptCaption = Value("Caption", accept->get_transform(), {0.0f, 0.0f, 160.0f, 40.0f});
    window->acceptCaption->set_raycastTarget(false);
    window->acceptCaption->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    // The window tints the button white when the proposal may be accepted, grey otherwise.
    DarkCaption(accept);
    VantoEngine::UI::Button* close = CaptionedButton("Close", Keys::kWarWindowCloseKey, panel,
                                                     {width - 104.0f, 16.0f, 88.0f, 40.0f}, nullptr, nullptr, sprite);
    Bind(close, close->get_gameObject()->AddComponent<WindowCloseButton>(), "OnClick");
    root->SetActive(false);
}
} // namespace Game::Authoring
