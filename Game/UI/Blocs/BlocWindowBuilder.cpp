// The bloc window (in the main canvas): the threshold, the policy rows and the member rows at the left,
// the selected policy with its effects, days, progress and action button at the right, the debug view's
// score under them; the row and line prefabs asleep beside the root.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Blocs/BlocMemberRow.h"
#include "Game/UI/Blocs/BlocPolicyRow.h"
#include "Game/UI/Blocs/BlocWindow.h"
#include "Game/UI/Blocs/BlocsBuilder.h"
#include "Game/UI/Blocs/BlocsTheme.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
using Theme::kBlocColumnWidth;

// A horizontal bar built from a plain panel and left empty. Owners change the fill amount
// afterwards, so a bar that has not been refreshed yet reads as no progress instead of a full one.
VantoEngine::UI::Image* BlocFill(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                 VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Image* fill = Panel(name, parent, rect, Theme::kBlocFillColour, sprite);
    // The fill method and amount shape the drawing of a Filled image, so the type is set along
    // with them.
    fill->set_type(VantoEngine::UI::ImageType::Filled);
    fill->set_fillMethod(VantoEngine::UI::FillMethod::Horizontal);
    fill->set_fillAmount(0.0f);
    return fill;
}

// The row's root is the button itself, so its whole area selects the policy, and the parts are
// placed on top of it. Across the row the fixed slots run effects 212 to 296, days 300 to 336,
// state icon 340 to 360 and policy icon 364 to 376; widening one means moving those after it.
BlocPolicyRow* PolicyRowPrefab(VantoEngine::Transform* beside, VantoEngine::Sprite* sprite)
{
    const float height = Theme::kBlocPolicyRowHeight;
    VantoEngine::UI::Button* button =
        PushButton("PolicyRow", beside, {0.0f, 0.0f, kBlocColumnWidth, height}, Theme::kBlocPolicyFreeColour);
    // The button's own image doubles as the row's background, so the state colours stored below
    // recolour the button and no extra layer is needed.
    auto* image = button->GetComponent<VantoEngine::UI::Image>();
    image->set_sprite(sprite);
    VantoEngine::GameObject* object = button->get_gameObject();
    // Put to sleep before the row component is added, so the component joins an object that is
    // already inactive and the prefab is not seen in the window.
    object->SetActive(false);
    auto* row = object->AddComponent<BlocPolicyRow>();
    VantoEngine::Transform* at = object->get_transform();
    row->background = image;
    row->selectedColour = Theme::kBlocPolicySelectedColour;
    row->busyColour = Theme::kBlocPolicyBusyColour;
    row->freeColour = Theme::kBlocPolicyFreeColour;
    row->completedColour = Theme::kBlocPolicyCompletedColour;
    // The name at the left and the days at the right leave the row's centre to its background.
    row->nameLabel = Label("Name", at, {8.0f, 0.0f, Theme::kBlocPolicyNameWidth, height}, "");
    row->nameLabel->set_color(Theme::kRunCaptionColour);
    // The label takes no pointer hits, so a tap on the name lands on the button behind it. The
    // days label and the bar are set the same way.
    row->nameLabel->set_raycastTarget(false);
    VantoEngine::GameObject* effects = Column("Effects", at, {212.0f, 2.0f, 84.0f, height - 4.0f}, {84.0f, 20.0f});
    row->effectParent = effects->get_transform();
    // The line prefab hangs from the row, beside the effects column and not inside it, so it does
    // not take a place among the lines.
    row->effectPrefab = BuildActionRow("EffectLine", at, {0.0f, 0.0f, 84.0f, 20.0f}, sprite);
    row->daysLabel = Label("Days", at, {300.0f, 0.0f, 36.0f, height}, "");
    row->daysLabel->set_color(Theme::kRunCaptionColour);
    row->daysLabel->set_raycastTarget(false);
    // The timer and the active icon share one rectangle, so at most one of them may be shown at a
    // time: the timer while the policy is being established, the other once it is in force.
    row->timerIcon =
        Panel("Timer", at, {340.0f, 12.0f, 20.0f, 20.0f}, Theme::kRunCaptionColour, sprite)->get_gameObject();
    row->activeIcon =
        Panel("Active", at, {340.0f, 12.0f, 20.0f, 20.0f}, Theme::kToggleOnColour, sprite)->get_gameObject();
    row->icon = Panel("Icon", at, {364.0f, 12.0f, 12.0f, 20.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    // Rectangles are measured from the bottom left, so a y of 0 lays the bar along the row's lower
    // edge.
    row->progressBar =
        BlocFill("Progress", at, {8.0f, 0.0f, Theme::kBlocPolicyBarWidth, Theme::kBlocPolicyBarHeight}, sprite);
    row->progressBar->set_raycastTarget(false);
    // The handler is bound by its name, so this string has to change together with the row's
    // method.
    Bind(button, row, "OnClick");
    return row;
}

// A member row is a button too, with a second, smaller button for the details at its right end.
// The parts for the debug view are built with the rest and switched off before the prefab is
// returned.
BlocMemberRow* MemberRowPrefab(VantoEngine::Transform* beside, VantoEngine::Sprite* sprite)
{
    const float height = Theme::kBlocMemberRowHeight;
    VantoEngine::UI::Button* button =
        PushButton("MemberRow", beside, {0.0f, 0.0f, kBlocColumnWidth, height}, Theme::kButtonColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    VantoEngine::GameObject* object = button->get_gameObject();
    object->SetActive(false);
    auto* row = object->AddComponent<BlocMemberRow>();
    VantoEngine::Transform* at = object->get_transform();
    row->flag = Panel("Flag", at, {4.0f, 4.0f, height - 8.0f, height - 8.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    // The name starts just after the square flag and ends at height + 174. The relation begins at
    // 208, so a row higher than 34 would push the two into each other.
    row->nameLabel = InertLabel("Name", at, {height + 4.0f, 0.0f, 170.0f, height});
    VantoEngine::GameObject* relation = RectObject("Relation", at);
    Place(relation, {208.0f, 0.0f, 56.0f, height});
    // The row keeps the area as well as the label inside it, so hiding the area takes the figure
    // with it.
    row->relationArea = relation;
    row->relationLabel = InertLabel("Value", relation->get_transform(), {0.0f, 0.0f, 56.0f, height});
    row->statusObject =
        Panel("Status", at, {268.0f, 8.0f, 16.0f, 16.0f}, Theme::kToggleOnColour, sprite)->get_gameObject();
    // The bar and the value label below cover the same 48 units from 288. The label is created
    // after the bar and so lies over it when both are shown.
    row->candidateFill = BlocFill("Candidate", at, {288.0f, 10.0f, 48.0f, 12.0f}, sprite);
    row->valueLabel = InertLabel("Days", at, {288.0f, 0.0f, 48.0f, height});
    for (VantoEngine::GameObject* debugOnly :
         {relation, row->statusObject, row->candidateFill->get_gameObject(), row->valueLabel->get_gameObject()})
        debugOnly->SetActive(false);
    Bind(button, row, "OnClickFocus");
    VantoEngine::UI::Button* details =
        CaptionedButton("Details", Keys::kBlocWindowDetailsKey, at,
                        {kBlocColumnWidth - 64.0f, 2.0f, 60.0f, height - 4.0f}, row, "OnClickDetails", sprite);
    // The row behind already has the button colour, so the details button takes the window's
    // colour to stand out.
    details->GetComponent<VantoEngine::UI::Image>()->set_color(Theme::kWindowColour);
    return row;
}
} // namespace

// Fills every scene-data field of the window. What the player sees goes under the panel, while the
// prefabs go under the window's own transform, outside the panel's layout.
void BlocsBuilder::BuildBlocWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::BlocWindowRect();
    const float width = area.get_width();
    const float height = area.get_height();
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<BlocWindow>("BlocWindow", canvas, area, Theme::kWindowColour, sprite, &panel);
    // Keys, not finished captions: the window keeps the texts to display in separate fields.
    window->startKey = scriptrt::StringNew(Keys::kBlocPolicyStartKey);
    window->cancelKey = scriptrt::StringNew(Keys::kBlocPolicyCancelKey);
    window->endKey = scriptrt::StringNew(Keys::kBlocPolicyEndKey);
    CornerCloseButton(panel, {width, height}, sprite, window, "Hide");

    // The left column: the threshold, the policies, the members.
    const float left = 16.0f;
    window->thresholdLabel = CaptionedValue("Threshold", Keys::kBlocWindowThresholdKey, panel,
                                            {left, height - 48.0f, kBlocColumnWidth, 28.0f}, 200.0f);
    KeyedCaption(panel, {left, height - 80.0f, kBlocColumnWidth, 24.0f}, Keys::kBlocWindowPoliciesKey);
    // The policies get the height the other parts leave. From 250 the column reaches 250 + height
    // - 334 = height - 84, which is 4 below its caption. The members' part has a fixed height, so
    // a taller window gives its extra room to the policies.
    window->policyRowParent = Column("Policies", panel, {left, 250.0f, kBlocColumnWidth, height - 334.0f},
                                     {kBlocColumnWidth, Theme::kBlocPolicyRowHeight}, 4.0f)
                                  ->get_transform();
    KeyedCaption(panel, {left, 218.0f, kBlocColumnWidth, 24.0f}, Keys::kBlocWindowMembersKey);
    // The column ends at 16 + 198 = 214, again 4 below its caption at 218.
    window->memberRowParent = Column("Members", panel, {left, 16.0f, kBlocColumnWidth, 198.0f},
                                     {kBlocColumnWidth, Theme::kBlocMemberRowHeight}, 2.0f)
                                  ->get_transform();

    // The right column: the selected policy.
    const float right = left + kBlocColumnWidth + 16.0f;
    // The width left for the right column after a margin of 16 at the window's edge.
    const float inner = width - right - 16.0f;
    window->policyIcon =
        Panel("PolicyIcon", panel, {right, height - 100.0f, 48.0f, 48.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    // The name ends 40 units before the column does, which leaves room towards the close button in
    // the corner; the description one line lower runs the full width.
    window->policyNameLabel = ValueText("PolicyName", panel, {right + 56.0f, height - 76.0f, inner - 96.0f, 24.0f});
    window->policyDescriptionLabel =
        ValueText("PolicyDescription", panel, {right + 56.0f, height - 100.0f, inner - 56.0f, 24.0f});
    window->thresholdChangeLabel = ValueText("ThresholdChange", panel, {right, height - 132.0f, inner, 24.0f});
    window->daysLabel = ValueText("Days", panel, {right, height - 164.0f, 96.0f, 24.0f});
    // The bar starts 8 after the 96 wide days label and is centred on it: 16 high within 24, with
    // 4 above and below.
    window->progressFill =
        BlocFill("Progress", panel, {right + 104.0f, height - 160.0f, inner - 104.0f, 16.0f}, sprite);
    // The lines fill the space from 176 up to height - 176, which leaves 12 to the days line above
    // and 12 to the debug area, whose top is at 164.
    window->effectParent =
        Column("Effects", panel, {right, 176.0f, inner, height - 352.0f}, {inner, Theme::kBlocEffectLineHeight}, 2.0f)
            ->get_transform();
    window->effectPrefab = BuildActionRow("EffectLine", window->get_transform(),
                                          {0.0f, 0.0f, inner, Theme::kBlocEffectLineHeight}, sprite);

    // The debug view's bloc score.
    VantoEngine::GameObject* debug = RectObject("Debug", panel);
    Place(debug, {right, 76.0f, inner, 88.0f});
    // One object holds the caption, the figure and the bar of the score, so a single switch shows
    // or hides them together.
    window->debugObject = debug;
    KeyedCaption(debug->get_transform(), {0.0f, 56.0f, inner, 24.0f}, Keys::kBlocWindowScoreKey);
    window->scoreLabel = ValueText("Score", debug->get_transform(), {0.0f, 28.0f, inner, 24.0f});
    window->scoreFill = BlocFill("ScoreFill", debug->get_transform(), {0.0f, 4.0f, inner, 16.0f}, sprite);

    // The action: start, cancel or end; tinted white while usable, grey otherwise.
    VantoEngine::UI::Button* action =
        PushButton("Action", panel,
                   {width - 16.0f - Theme::kBlocActionWidth, 16.0f, Theme::kBlocActionWidth, Theme::kBlocActionHeight},
                   VantoEngine::Color::get_white());
    action->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    // One handler serves all three captions; what a press does depends on the selected policy's
    // state, not on the button.
    Bind(action, window, "OnClickAction");
    window->actionButton = action;
    // The caption covers the whole button, so it has to be inert for a press to reach the button
    // under it.
    window->actionLabel =
        InertLabel("Caption", action->get_transform(), {0.0f, 0.0f, Theme::kBlocActionWidth, Theme::kBlocActionHeight});
    window->actionLabel->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    DarkCaption(action);

    VantoEngine::UI::Button* invite =
        CaptionedButton("Invite", Keys::kBlocInviteConfirmKey, panel, {right, 16.0f, 160.0f, Theme::kBlocActionHeight},
                        window, "OnClickInvite", sprite);
    // Invite takes the first 160 units of the bottom band and the action button its right end, so
    // the column must be at least as wide as both together.
    window->inviteButton = invite->get_gameObject();
    window->inviteButton->SetActive(false);

    VantoEngine::Transform* beside = window->get_transform();
    window->policyRowPrefab = PolicyRowPrefab(beside, sprite);
    window->memberRowPrefab = MemberRowPrefab(beside, sprite);
}
} // namespace Game::Authoring
