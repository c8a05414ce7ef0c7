// The council window's lists (a header, then rows cloned from a hidden prefab into a scrolling column)
// and its detail panels, at the places the window's builder gives them.

#include "Game/UI/Council/CouncilListsBuilder.h"

#include <string>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/ScrollArea.h"
#include "Game/UI/Council/ActiveResolutionList.h"
#include "Game/UI/Council/CouncilMembersPanel.h"
#include "Game/UI/Council/CouncilScreenText.h"
#include "Game/UI/Council/CouncilTheme.h"
#include "Game/UI/Council/InForceResolutionList.h"
#include "Game/UI/Council/InForceResolutionPanel.h"
#include "Game/UI/Council/ProposableResolutionList.h"
#include "Game/UI/Council/ProposalPanel.h"
#include "Game/UI/Council/ResolutionEffectIcon.h"
#include "Game/UI/Council/ResolutionView.h"
#include "Game/UI/Nation/NationFlagButton.h"
#include "Game/UI/Nation/NationFlagLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
// Builds the object trees of the council window's lists and detail panels and returns each one's
// main component with its fields already pointing at the labels, buttons and prefabs made here.
// The helpers at the top make the shared pieces: row prefabs, icon strips, scrolling columns and
// flags. Prefabs hang under switched-off Templates objects and are handed over through fields, for
// the components to fill their lists from. Positions are worked out once, with y growing upwards:
// panels step y down from the top line by line, while their buttons are fixed to the bottom.
// Hiding a line later therefore leaves its space empty.
VantoEngine::UI::Text* CouncilRowText(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    VantoEngine::UI::Text* text = InertLabel(name, parent, rect);
    text->set_color(Theme::kCouncilRowTextColour);
    return text;
}

// The row's object under the list's hidden templates: a button over its whole face, the face the row's
// background.
template <class Row> Row* CouncilRowPrefab(VantoEngine::Transform* templates, float width, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* holder = RectObject("Row", templates);
    Place(holder, {0.0f, 0.0f, width, Theme::kCouncilRowHeight});
    // The face is 2 lower than the row, which leaves a thin gap between neighbouring rows in the
    // column. It is made before the labels and icons that callers add to the holder, so those draw
    // over it.
    VantoEngine::UI::Button* face =
        PushButton("Face", holder->get_transform(), {0.0f, 0.0f, width, Theme::kCouncilRowHeight - 2.0f},
                   Theme::kCouncilRowColour);
    face->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    // Row can be any component with a background field and an OnClick method. The method is bound
    // by name, so a row type that calls it something else would not fit here.
    auto* row = holder->AddComponent<Row>();
    row->background = face->GetComponent<VantoEngine::UI::Image>();
    Bind(face, row, "OnClick");
    return row;
}

// A strip of effect icons at the rectangle, a cell each (a square for a row's icons; a line of the full
// width, the picture and its text, for a panel's), and the icons' prefab among the templates.
template <class Holder>
void EffectIcons(Holder* holder, VantoEngine::Transform* parent, VantoEngine::Transform* templates,
                 VantoEngine::Rect rect, float size, bool withText, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* strip = RectObject("Icons", parent);
    Place(strip, rect);
    auto* layout = strip->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    // With an icon size of 16 and a strip 300 wide, icons alone get cells of 16 by 16 and fill the
    // line from the left, while icons with text get cells of 300 by 16 and stack one a line.
    const float cell = withText ? rect.get_width() : size;
    layout->set_cellSize({cell, size});
    holder->iconContent = strip;
    // The prefab is sized to the grid's cell, since the picture and the text inside it are placed
    // from the same numbers.
    VantoEngine::GameObject* made = RectObject("EffectIcon", templates);
    Place(made, {0.0f, 0.0f, cell, size});
    auto* icon = made->AddComponent<ResolutionEffectIcon>();
    icon->image = Panel("Picture", made->get_transform(), {0.0f, 0.0f, size, size}, Theme::kUsableColour, sprite);
    // Without text the icon's textLabel is not assigned here, so code using a row's icons can't
    // count on it.
    if (withText)
        icon->textLabel = InertLabel("Text", made->get_transform(), {size + 4.0f, 0.0f, cell - size - 4.0f, size});
    holder->iconPrefab = icon;
}

// The rows' scrolling column at the rectangle, one row a line; its content returned.
VantoEngine::GameObject* CouncilRows(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    // Returns the inner content object, not the scroll area around it. Rows must be added to this
    // content to scroll, and ListScrollbar finds the scroll area again as its parent.
    VantoEngine::GameObject* rows = VerticalScrollArea(name, "Rows", parent, rect);
    auto* layout = rows->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    layout->set_constraint(VantoEngine::UI::GridConstraint::FixedColumnCount);
    layout->set_constraintCount(1);
    layout->set_cellSize({rect.get_width(), Theme::kCouncilRowHeight});
    return rows;
}

// Each call makes a new inactive object, and one panel can hold several with this same name. Reach
// a prefab through the field that stores it rather than by looking up Templates.
VantoEngine::GameObject* Templates(VantoEngine::Transform* parent)
{
    VantoEngine::GameObject* templates = RectObject("Templates", parent);
    templates->SetActive(false);
    return templates;
}

// Moves y down by a row before placing the line, so y must come in as the bottom of the line above
// and goes out as the bottom of this one. With y at 200 and a row of 24, the line sits at 176 and
// y is left at 176.
VantoEngine::UI::Text* DetailLine(const char* name, const char* key, VantoEngine::Transform* parent, float& y,
                                  float width)
{
    const float row = Theme::kCouncilRowHeight;
    y -= row;
    return CaptionedValue(name, key, parent, {0.0f, y, width, row}, width / 2.0f);
}

// The flag is a square centred in the rectangle's height and the name fills the width after a gap
// of 4. These positions are fixed from rect, so a grid showing copies of the label should use
// cells of the same size.
NationFlagLabel* FlagLabel(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                           VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* holder = RectObject(name, parent);
    Place(holder, rect);
    const float size = Theme::kCouncilFlagSize;
    auto* label = holder->AddComponent<NationFlagLabel>();
    label->tooltipEnabled = true;
    label->flagImage = Panel("Flag", holder->get_transform(), {0.0f, (rect.get_height() - size) / 2.0f, size, size},
                             Theme::kUsableColour, sprite);
    label->nameLabel = InertLabel("Name", holder->get_transform(),
                                  {size + 4.0f, 0.0f, rect.get_width() - size - 4.0f, rect.get_height()});
    // The whole label takes the tap, the flag showing it.
    VantoEngine::UI::Image* face = holder->AddComponent<VantoEngine::UI::Image>();
    face->set_sprite(sprite);
    // Alpha zero makes the face invisible, yet an image still catches taps, so one on the name or
    // the empty space reaches the button. Removing the image would leave that space without
    // anything to hit.
    face->set_color({0.0f, 0.0f, 0.0f, 0.0f});
    auto* button = holder->AddComponent<VantoEngine::UI::Button>();
    button->set_targetGraphic(label->flagImage);
    Bind(button, label, "OnClick");
    return label;
}

// A flag alone: its tooltip names the nation, a tap takes the camera to its capital.
NationFlagButton* FlagButton(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                             VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* holder = RectObject(name, parent);
    Place(holder, rect);
    auto* flag = holder->AddComponent<NationFlagButton>();
    // The side comes from the rectangle's height, with 2 free all round: a height of 24 gives a
    // flag of 20. The holder has no image of its own, so it is the flag's image that catches the
    // tap for the button.
    flag->flagImage =
        Panel("Flag", holder->get_transform(), {2.0f, 2.0f, rect.get_height() - 4.0f, rect.get_height() - 4.0f},
              Theme::kUsableColour, sprite);
    auto* button = holder->AddComponent<VantoEngine::UI::Button>();
    button->set_targetGraphic(flag->flagImage);
    Bind(button, flag, "OnClick");
    return flag;
}
} // namespace

// The header rectangle places the list's component and its notices, and the rows hang directly
// below it, outside the holder and on the panel itself. Switching the holder off would therefore
// leave the rows showing.
ProposableResolutionList* CouncilListsBuilder::ProposableList(VantoEngine::Transform* panel, VantoEngine::Rect header,
                                                              float height, VantoEngine::Sprite* sprite)
{
    const float width = header.get_width();
    VantoEngine::GameObject* holder = RectObject("Proposable", panel);
    Place(holder, header);
    auto* list = holder->AddComponent<ProposableResolutionList>();
    list->electionKey = scriptrt::StringNew(CouncilScreenText::kElectionKey);
    list->cooldownKey = scriptrt::StringNew(CouncilScreenText::kCooldownKey);
    VantoEngine::UI::Text* notMember = KeyedCaption(holder->get_transform(), {0.0f, 0.0f, width, header.get_height()},
                                                    CouncilScreenText::kNotMemberKey);
    // KeyedCaption takes no object name, so the notice is named afterwards.
    notMember->get_gameObject()->set_name(scriptrt::StringNew("NotMember"));
    notMember->get_gameObject()->SetActive(false);
    list->notMemberNotice = notMember->get_gameObject();
    // The state label covers the same rectangle as the not-a-member notice. Both start switched
    // off, and they would be drawn over each other if both were on.
    list->stateLabel = InertLabel("State", holder->get_transform(), {0.0f, 0.0f, width, header.get_height()});
    list->stateLabel->get_gameObject()->SetActive(false);
    list->stateNotice = list->stateLabel->get_gameObject();
    // The column's top edge meets the header's bottom edge: with the header at y 300 and a height
    // of 200, the rows fill 100 to 300.
    list->content = CouncilRows("Proposals", panel, {header.get_x(), header.get_y() - height, width, height});
    list->rowPrefab =
        CouncilRowPrefab<ProposableResolutionRow>(Templates(holder->get_transform())->get_transform(), width, sprite);
    // The cast is sound because the prefab stored just above was made as this very type.
    auto* row = static_cast<ProposableResolutionRow*>(list->rowPrefab);
    const float icon = Theme::kCouncilRowIconSize;
    // Room is kept for a fixed number of icons, and the 18 taken from the name is 6 on the left, 6
    // before the icons and 6 on the right. With a width of 300 and three icons of 16, the name
    // runs from 6 to 240 and the icons from 246 to 294.
    const float icons = static_cast<float>(Theme::kCouncilRowIconCount) * icon;
    row->nameLabel =
        CouncilRowText("Name", row->get_transform(), {6.0f, 0.0f, width - 18.0f - icons, Theme::kCouncilRowHeight});
    // The row's parent is the Templates object, so the icon prefab ends up beside the row prefab.
    // Inside the row it would be copied along with each row.
    EffectIcons(row, row->get_transform(), row->get_transform()->get_parent(),
                {width - 6.0f - icons, (Theme::kCouncilRowHeight - icon) / 2.0f, icons, icon}, icon, false, sprite);
    return list;
}

// The content must be one that CouncilRows returned: its direct parent has to carry the
// ScrollRect, as the result of the lookup is used without a null check.
VantoEngine::UI::Scrollbar* CouncilListsBuilder::ListScrollbar(VantoEngine::GameObject* content,
                                                               VantoEngine::Transform* panel, VantoEngine::Rect rect,
                                                               VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* bar = RectObject("Scrollbar", panel);
    Place(bar, rect);
    bar->AddComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    auto* scrollbar = bar->AddComponent<VantoEngine::UI::Scrollbar>();
    // Upward puts value 0 at the bottom and 1 at the top, matching a ScrollRect's vertical
    // position, where 1 is the top of the content.
    scrollbar->ChangeDirection(VantoEngine::UI::ScrollbarDirection::Upward, false);
    content->get_transform()->get_parent()->GetComponent<VantoEngine::UI::ScrollRect>()->set_verticalBar(scrollbar);
    return scrollbar;
}

ActiveResolutionList* CouncilListsBuilder::ActiveList(VantoEngine::Transform* panel, VantoEngine::Rect rect,
                                                      VantoEngine::Sprite* sprite)
{
    const float width = rect.get_width();
    const float row = Theme::kCouncilRowHeight;
    VantoEngine::GameObject* content = CouncilRows("UnderVote", panel, rect);
    // The list component sits on the scrolling content itself, so the rows' parent and the list
    // are one object here, unlike in ProposableList.
    auto* list = content->AddComponent<ActiveResolutionList>();
    list->content = content;
    auto* prefab = CouncilRowPrefab<ActiveResolutionRow>(Templates(panel)->get_transform(), width, sprite);
    list->rowPrefab = prefab;
    VantoEngine::Transform* face = prefab->get_transform();
    const float toggle = row - 4.0f;
    // What is left for texts and icons once the toggle and two row heights are taken off. With a
    // width of 400 and a row of 24, the toggle is 20 and text is 332.
    const float text = width - toggle - 2.0f * row;
    const float icon = Theme::kCouncilRowIconSize;
    // The title and two icons share half of text, the days take 0.22 and the support 0.28, which
    // adds up to the whole. With text at 332 and icons of 16, the title ends at 140, the icons at
    // 172, the days at about 245 and the support at 338, short of the own marker at 352.
    prefab->titleLabel = CouncilRowText("Title", face, {6.0f, 0.0f, text * 0.5f - 2.0f * icon, row});
    EffectIcons(prefab, face, prefab->get_transform()->get_parent(),
                {6.0f + text * 0.5f - 2.0f * icon, (row - icon) / 2.0f, 2.0f * icon, icon}, icon, false, sprite);
    prefab->daysLabel = CouncilRowText("Days", face, {6.0f + text * 0.5f, 0.0f, text * 0.22f, row});
    prefab->supportLabel = CouncilRowText("Support", face, {6.0f + text * 0.72f, 0.0f, text * 0.28f, row});
    VantoEngine::UI::Image* own =
        Panel("Own", face, {width - 2.0f * row, row / 4.0f, row / 2.0f, row / 2.0f}, Theme::kToggleOnColour, sprite);
    // The marker lies over the row's face, so it must let taps through or that spot would not
    // select the row.
    own->set_raycastTarget(false);
    prefab->ownMarker = own->get_gameObject();
    VantoEngine::GameObject* holder = RectObject("Support", face);
    Place(holder, {width - toggle - 2.0f, 2.0f, toggle, toggle});
    // The box stays visible as the toggle's background and takes its taps. The check is the
    // graphic the toggle shows when it is on and hides when it is off.
    VantoEngine::UI::Image* box = holder->AddComponent<VantoEngine::UI::Image>();
    box->set_sprite(sprite);
    box->set_color(Theme::kToggleOffColour);
    auto* support = holder->AddComponent<VantoEngine::UI::Toggle>();
    support->set_targetGraphic(box);
    VantoEngine::UI::Image* check = Panel("Check", holder->get_transform(), {3.0f, 3.0f, toggle - 6.0f, toggle - 6.0f},
                                          Theme::kToggleOnColour, sprite);
    check->set_raycastTarget(false);
    support->m_Graphic = check;
    // Passes the toggle's new value on to OnToggle, so that method must take a bool. It is
    // separate from the row's OnClick, which the face calls.
    BindWithArgument(support->m_OnValueChanged, prefab, "OnToggle");
    prefab->supportToggle = support;
    return list;
}

InForceResolutionList* CouncilListsBuilder::InForceList(VantoEngine::Transform* panel, VantoEngine::Rect rect,
                                                        VantoEngine::Sprite* sprite)
{
    const float width = rect.get_width();
    const float row = Theme::kCouncilRowHeight;
    VantoEngine::GameObject* content = CouncilRows("InForce", panel, rect);
    auto* list = content->AddComponent<InForceResolutionList>();
    list->content = content;
    auto* prefab = CouncilRowPrefab<InForceResolutionRow>(Templates(panel)->get_transform(), width, sprite);
    list->rowPrefab = prefab;
    VantoEngine::Transform* face = prefab->get_transform();
    const float icon = Theme::kCouncilRowIconSize;
    // The name and two icons end at 0.55 of the width plus 6, and the duration at 0.9 plus 6. With
    // a width of 400, icons of 16 and a row of 24, the name ends at 194, the icons at 226 and the
    // duration at 366, before the repeal marker at 376. The marker stays clear as long as a tenth
    // of the width is at least a row plus 6.
    prefab->nameLabel = CouncilRowText("Name", face, {6.0f, 0.0f, width * 0.55f - 2.0f * icon, row});
    EffectIcons(prefab, face, prefab->get_transform()->get_parent(),
                {6.0f + width * 0.55f - 2.0f * icon, (row - icon) / 2.0f, 2.0f * icon, icon}, icon, false, sprite);
    prefab->durationLabel = CouncilRowText("Duration", face, {width * 0.55f + 6.0f, 0.0f, width * 0.35f, row});
    // The marker for a timed resolution is the duration label's own object, so switching it off
    // hides the text itself.
    prefab->timedMarker = prefab->durationLabel->get_gameObject();
    VantoEngine::UI::Image* repeal =
        Panel("Repealable", face, {width - row, row / 4.0f, row / 2.0f, row / 2.0f}, Theme::kCostShortColour, sprite);
    repeal->set_raycastTarget(false);
    prefab->repealMarker = repeal->get_gameObject();
    return list;
}

CouncilMembersPanel* CouncilListsBuilder::MembersPanel(VantoEngine::Transform* panel, VantoEngine::Rect rect,
                                                       VantoEngine::Sprite* sprite)
{
    const float width = rect.get_width();
    const float row = Theme::kCouncilRowHeight;
    VantoEngine::GameObject* holder = RectObject("Members", panel);
    Place(holder, rect);
    auto* members = holder->AddComponent<CouncilMembersPanel>();
    // The top line is split 65 to 35 between the election and the seats, and the flags get all the
    // height below it.
    const float top = rect.get_height() - row;
    members->electionLabel = ValueText("Election", holder->get_transform(), {0.0f, top, width * 0.65f, row});
    members->seatsLabel = ValueText("Seats", holder->get_transform(), {width * 0.65f, top, width * 0.35f, row});
    VantoEngine::GameObject* flags = RectObject("Flags", holder->get_transform());
    Place(flags, {0.0f, 0.0f, width, top});
    auto* layout = flags->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    layout->set_constraint(VantoEngine::UI::GridConstraint::FixedColumnCount);
    // Two columns of half the width, filled line by line, so eight members take four lines. The
    // prefab below is built to the same cell size; change both together.
    layout->set_constraintCount(2);
    layout->set_cellSize({width / 2.0f, row});
    members->flagParent = flags;
    members->flagPrefab = FlagLabel("Member", Templates(holder->get_transform())->get_transform(),
                                    {0.0f, 0.0f, width / 2.0f, row}, sprite);
    return members;
}

// Steps down eight lines from the top, one left blank after the duration, while the button and the
// icons are placed from the bottom. The two runs don't know of each other, so the rectangle must
// be at least 9 rows plus the icon lines high, plus 12, or the icons run into the cooldown line.
ProposalPanel* CouncilListsBuilder::ProposalDetail(VantoEngine::Transform* panel, VantoEngine::Rect rect,
                                                   VantoEngine::Sprite* sprite)
{
    const float width = rect.get_width();
    const float row = Theme::kCouncilRowHeight;
    VantoEngine::GameObject* holder = RectObject("ProposalPanel", panel);
    Place(holder, rect);
    // Hidden from the start, before the component is added, so the panel stays out of sight until
    // something switches it on.
    holder->SetActive(false);
    VantoEngine::Transform* inside = holder->get_transform();
    auto* detail = holder->AddComponent<ProposalPanel>();
    float y = rect.get_height() - row;
    detail->nameLabel = ValueText("Name", inside, {0.0f, y, width, row});
    detail->durationLabel = ValueText("Duration", inside, {0.0f, y - row, width, row});
    detail->timedGroup = detail->durationLabel->get_gameObject();
    // One step covers the duration placed at y - row above, the other leaves a blank line.
    // DetailLine then takes its own step: with a height of 400 and a row of 24, y is 328 here and
    // the pass line lands at 304.
    y -= row;
    y -= row;
    detail->passLabel = DetailLine("Pass", CouncilScreenText::kPassKey, inside, y, width);
    VantoEngine::UI::Image* fill = nullptr;
    y -= row;
    // Bar hands back its fill image through the pointer, so the colour can be set only after the
    // call. The bar is half a row thick, centred in its line.
    detail->passBar = Bar(inside, {0.0f, y + row / 4.0f, width, row / 2.0f}, sprite, &fill, true);
    fill->set_color(Theme::kCouncilPassBarColour);
    detail->moneyCostLabel = DetailLine("Money", "council.confirm.money", inside, y, width);
    detail->actionCostLabel = DetailLine("ActionPoints", "council.confirm.points", inside, y, width);
    detail->cooldownLabel = DetailLine("Cooldown", CouncilScreenText::kCooldownDaysKey, inside, y, width);
    // The group is the value's parent, so switching it off hides the whole captioned line. The
    // duration above has no caption beside it, and there the label's own object is enough.
    detail->cooldownGroup = detail->cooldownLabel->get_transform()->get_parent()->get_gameObject();
    EffectIcons(detail, inside, Templates(inside)->get_transform(),
                {0.0f, row + 12.0f, width, Theme::kCouncilPanelIconLines * row}, row, true, sprite);
    detail->proposeButton = CaptionedButton("Propose", CouncilScreenText::kProposeKey, inside,
                                            {0.0f, 0.0f, width, row + 8.0f}, detail, "OnClickPropose", sprite);
    DarkCaption(detail->proposeButton);
    return detail;
}

// Twelve rows are stepped down from the top and the controls take row + 8 at the bottom, so the
// rectangle needs at least 13 rows plus 8: 320 for a row of 24. A line added here must take its
// own step of y and raises that minimum.
ResolutionView* CouncilListsBuilder::VoteView(VantoEngine::Transform* panel, VantoEngine::Rect rect,
                                              VantoEngine::Sprite* sprite)
{
    const float width = rect.get_width();
    const float row = Theme::kCouncilRowHeight;
    VantoEngine::GameObject* holder = RectObject("VoteView", panel);
    Place(holder, rect);
    holder->SetActive(false);
    VantoEngine::Transform* inside = holder->get_transform();
    auto* view = holder->AddComponent<ResolutionView>();
    float y = rect.get_height() - row;
    view->titleLabel = ValueText("Title", inside, {0.0f, y, width, row});
    // Two rows at once, because the description is two rows high and y is the bottom edge of what
    // is placed next.
    y -= 2.0f * row;
    view->descriptionLabel = ValueText("Description", inside, {0.0f, y, width, 2.0f * row});
    y -= row;
    view->proposerFlag = FlagLabel("Proposer", inside, {0.0f, y, width, row}, sprite);
    y -= row;
    VantoEngine::GameObject* repealer = RectObject("Repealer", inside);
    Place(repealer, {0.0f, y, width, row});
    // The repealer's flag gets a root of its own so the whole line can be switched as one. The
    // flag's rectangle is therefore relative to that root and starts at 0, 0.
    view->repealerRoot = repealer;
    view->repealerFlag = FlagLabel("Flag", repealer->get_transform(), {0.0f, 0.0f, width, row}, sprite);
    y -= row;
    view->daysLeftLabel = ValueText("Days", inside, {0.0f, y, width / 2.0f, row});
    view->supportLabel = ValueText("Support", inside, {width / 2.0f, y, width / 2.0f, row});
    y -= row;
    VantoEngine::UI::Image* fill = nullptr;
    view->supportSlider = Bar(inside, {0.0f, y + row / 4.0f, width, row / 2.0f}, sprite, &fill, true);
    // The fill gets no colour here, unlike the pass bar in ProposalDetail. The view keeps the
    // image so that it can colour it itself.
    view->supportColourGraphic = fill;
    VantoEngine::GameObject* templates = Templates(inside);
    VantoEngine::GameObject* flagObject = RectObject("MemberFlag", templates->get_transform());
    // A square of one row, the same as the cells of the two flag strips below, since the flag's
    // inset of 2 is worked out from it.
    Place(flagObject, {0.0f, 0.0f, row, row});
    auto* memberFlag = flagObject->AddComponent<ResolutionMemberFlag>();
    memberFlag->flagImage =
        Panel("Flag", flagObject->get_transform(), {2.0f, 2.0f, row - 4.0f, row - 4.0f}, Theme::kUsableColour, sprite);
    auto* flagButton = flagObject->AddComponent<VantoEngine::UI::Button>();
    flagButton->set_targetGraphic(memberFlag->flagImage);
    Bind(flagButton, memberFlag, "OnClick");
    view->memberFlagPrefab = memberFlag;
    // The supporters' strip comes first and so lies above the others'. The names are compared as
    // std::string because comparing the two char pointers would compare addresses. Each strip is
    // one line high: at a width of 300 and a row of 24 it holds 12 flags, and a thirteenth would
    // wrap onto the line below.
    for (const char* name : {"Supporters", "Others"})
    {
        y -= row;
        VantoEngine::GameObject* flags = RectObject(name, inside);
        Place(flags, {0.0f, y, width, row});
        auto* layout = flags->AddComponent<VantoEngine::UI::GridLayoutGroup>();
        layout->set_cellSize({row, row});
        (std::string(name) == "Supporters" ? view->supporterParent : view->nonSupporterParent) = flags;
    }
    y -= row;
    VantoEngine::GameObject* targets = RectObject("Targets", inside);
    Place(targets, {0.0f, y, width, row});
    view->targetsRoot = targets;
    // The list must exist before the loop adds to it. These flags are made up front in a fixed
    // number rather than from a prefab, side by side from the left.
    view->targetFlags = scriptrt::List<NationFlagButton*>::New();
    for (int32_t j = 0; j < Theme::kCouncilTargetFlagCount; ++j)
        view->targetFlags->Add(
            FlagButton("Target", targets->get_transform(), {static_cast<float>(j) * row, 0.0f, row, row}, sprite));
    y -= row;
    const float third = width / 3.0f;
    // The lambda captures y by reference and reads it at each call, so the three counters share a
    // line only while y is not stepped between them. Each counter gets its own root, with its
    // caption and value placed relative to that.
    auto counter = [&](const char* name, const char* key, float x)
    {
        VantoEngine::GameObject* root = RectObject(name, inside);
        Place(root, {x, y, third, row});
        return CostCounter::New(
            root, CaptionedValue("Value", key, root->get_transform(), {0.0f, 0.0f, third, row}, third / 2.0f));
    };
    view->moneyCounter = counter("LobbyMoney", "council.confirm.money", 0.0f);
    view->actionPointCounter = counter("LobbyPoints", "council.confirm.points", third);
    view->cooldownCounter = counter("LobbyCooldown", CouncilScreenText::kCooldownDaysKey, 2.0f * third);
    y -= row;
    view->lobbyChanceLabel = ValueText("LobbyChance", inside, {0.0f, y, width / 2.0f, row});
    view->lobbyBonusLabel = ValueText("LobbyBonus", inside, {width / 2.0f, y, width / 2.0f, row});
    // Three equal columns with two margins between them: a width of 320 and a margin of 10 give
    // buttons of 100 at 0, 110 and 220.
    const float button = (width - 2.0f * Theme::kCouncilWindowMargin) / 3.0f;
    VantoEngine::GameObject* toggleHolder = RectObject("Support", inside);
    Place(toggleHolder, {0.0f, 0.0f, button, row + 8.0f});
    // The box image covers the toggle's full column, so a tap beside the check counts too. The
    // check has 4 free around it in the row + 8 height, and the caption starts after that square.
    VantoEngine::UI::Image* box = toggleHolder->AddComponent<VantoEngine::UI::Image>();
    box->set_sprite(sprite);
    box->set_color(Theme::kToggleOffColour);
    auto* toggle = toggleHolder->AddComponent<VantoEngine::UI::Toggle>();
    toggle->set_targetGraphic(box);
    VantoEngine::UI::Image* check =
        Panel("Check", toggleHolder->get_transform(), {4.0f, 4.0f, row, row}, Theme::kToggleOnColour, sprite);
    check->set_raycastTarget(false);
    toggle->m_Graphic = check;
    KeyedCaption(toggleHolder->get_transform(), {row + 8.0f, 0.0f, button - row - 8.0f, row + 8.0f},
                 CouncilScreenText::kSupportKey);
    BindWithArgument(toggle->m_OnValueChanged, view, "OnSupportToggled");
    view->supportToggle = toggle;
    const float margin = Theme::kCouncilWindowMargin;
    view->lobbyButton = CaptionedButton("Lobby", CouncilScreenText::kLobbyKey, inside,
                                        {button + margin, 0.0f, button, row + 8.0f}, view, "OnClickLobby", sprite);
    DarkCaption(view->lobbyButton);
    // The view gets no reference to this button, while the toggle and the lobby button are stored
    // in its fields. Code that must switch it on or off would need a field for it first.
    DarkCaption(CaptionedButton("Withdraw", CouncilScreenText::kWithdrawKey, inside,
                                {2.0f * (button + margin), 0.0f, button, row + 8.0f}, view, "OnClickWithdraw", sprite));
    return view;
}

InForceResolutionPanel* CouncilListsBuilder::InForceDetail(VantoEngine::Transform* panel, VantoEngine::Rect rect,
                                                           VantoEngine::Sprite* sprite)
{
    const float width = rect.get_width();
    const float row = Theme::kCouncilRowHeight;
    VantoEngine::GameObject* holder = RectObject("InForcePanel", panel);
    Place(holder, rect);
    holder->SetActive(false);
    VantoEngine::Transform* inside = holder->get_transform();
    auto* detail = holder->AddComponent<InForceResolutionPanel>();
    float y = rect.get_height() - row;
    detail->nameLabel = ValueText("Name", inside, {0.0f, y, width, row});
    y -= row;
    // The title has no text key, so its wording has to be set by the panel at run time.
    detail->firstNationTitleLabel = ValueText("ProposerTitle", inside, {0.0f, y, width / 2.0f, row});
    detail->firstNationFlag = FlagLabel("Proposer", inside, {width / 2.0f, y, width / 2.0f, row}, sprite);
    y -= row;
    detail->durationLabel = ValueText("Duration", inside, {0.0f, y, width, row});
    detail->timedGroup = detail->durationLabel->get_gameObject();
    y -= row;
    VantoEngine::GameObject* targets = RectObject("Targets", inside);
    const int32_t flags = Theme::kCouncilTargetFlagCount;
    // The group spans the heading and all the flag lines, with its top edge at y + row. With three
    // flags, a row of 24 and y at 200, it starts at 128 and is 96 high, its heading falling at 200
    // in the panel.
    Place(targets, {0.0f, y - static_cast<float>(flags) * row, width, static_cast<float>(flags + 1) * row});
    KeyedCaption(targets->get_transform(), {0.0f, static_cast<float>(flags) * row, width, row},
                 CouncilScreenText::kTargetsKey);
    // The heading lies inside the group, so it disappears together with the flags when the group
    // is switched off.
    detail->targetsGroup = targets;
    detail->targetFlags = scriptrt::List<NationFlagLabel*>::New();
    // Counts down from the top so that the first target stands right under the heading: with three
    // flags and a row of 24, they sit at 48, 24 and 0 within the group.
    for (int32_t j = 0; j < flags; ++j)
        detail->targetFlags->Add(FlagLabel("Target", targets->get_transform(),
                                           {0.0f, static_cast<float>(flags - 1 - j) * row, width, row}, sprite));
    // Steps over the flags and one line more, which puts the cooldown directly below the group.
    // Continuing the numbers above, y goes from 200 to 104 and the cooldown's top edge is 128.
    y -= static_cast<float>(flags + 1) * row;
    detail->cooldownLabel = ValueText("Cooldown", inside, {0.0f, y, width, row});
    detail->cooldownGroup = detail->cooldownLabel->get_gameObject();
    // Placed from the bottom, 4 above the repeal button, whatever y has reached. The rectangle
    // must leave room for these icon lines below the cooldown.
    EffectIcons(detail, inside, Templates(inside)->get_transform(),
                {0.0f, row + 12.0f, width, Theme::kCouncilPanelIconLines * row}, row, true, sprite);
    detail->repealButton = CaptionedButton("Repeal", CouncilScreenText::kRepealKey, inside,
                                           {0.0f, 0.0f, width, row + 8.0f}, detail, "OnClickRepeal", sprite);
    DarkCaption(detail->repealButton);
    return detail;
}
} // namespace Game::Authoring
