// The council window over the main canvas's centre (its title, its two lists, the line shown while
// nothing is in force, and the detail panels) and the HUD's council button with its pulsing frame.

#include <vector>

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Council/ActiveResolutionList.h"
#include "Game/UI/Council/CouncilBuilder.h"
#include "Game/UI/Council/CouncilListsBuilder.h"
#include "Game/UI/Council/CouncilScreenText.h"
#include "Game/UI/Council/CouncilTheme.h"
#include "Game/UI/Council/CouncilWindow.h"
#include "Game/UI/Council/InForceResolutionList.h"
#include "Game/UI/Council/InForceResolutionPanel.h"
#include "Game/UI/Council/LobbyResultBuilder.h"
#include "Game/UI/Council/ProposableResolutionList.h"
#include "Game/UI/Council/ProposalPanel.h"
#include "Game/UI/Council/ResolutionView.h"
#include "Game/UI/Council/RuleListButton.h"
#include "Game/UI/Nation/NationPickerBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
// The layout is a running cursor: rects give their lower left corner and y grows upwards, so top
// starts under the title and is lowered before each block is placed. Captions use top as their
// lower edge, while the list bodies hang down from it. Moving or resizing one block therefore
// shifts those placed after it in the left column. The right column is worked out apart, from the
// window's size.
void CouncilBuilder::BuildCouncilWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::CouncilWindowRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = Theme::kCouncilWindowMargin;
    const float row = Theme::kCouncilRowHeight;
    const float listWidth = Theme::kCouncilListWidth;
    // Filled in by WindowWithRoot; the captions, lists and panels below are children of this root,
    // so their rects are relative to the window and not to the canvas.
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<CouncilWindow>("CouncilWindow", canvas, area, Theme::kWindowColour, sprite, &panel);
    float top = height - margin - Theme::kCouncilTitleHeight;
    KeyedCaption(panel, {margin, top, width - 2.0f * margin, Theme::kCouncilTitleHeight}, Keys::kCouncilWindowTitleKey);
    // The method is given by name, so renaming it on the window has to be matched here by hand.
    CornerCloseButton(panel, {width, height}, sprite, window, "Hide");

    top -= row + margin;
    KeyedCaption(panel, {margin, top, listWidth, row}, CouncilScreenText::kProposableKey);
    // One row is set aside between the caption and the list body. The list gets this row's rect
    // and its body height separately, and the body runs from top down to top -
    // kCouncilProposableHeight, as the scrollbar's rect shows.
    top -= row;
    window->proposableList = CouncilListsBuilder::ProposableList(panel, {margin, top, listWidth, row},
                                                                 Theme::kCouncilProposableHeight, sprite);
    // The bar stands in the gap between the list and the detail column, which is one margin wide,
    // with 2 units free on each side. With a margin of 20 it is 16 wide; a margin of 4 or less
    // would leave it no width.
    window->scrollbar =
        CouncilListsBuilder::ListScrollbar(window->proposableList->content, panel,
                                           {margin + listWidth + 2.0f, top - Theme::kCouncilProposableHeight,
                                            margin - 4.0f, Theme::kCouncilProposableHeight},
                                           sprite);
    // Passes the list body, a margin and the height of the next caption, so that top is again a
    // caption's lower edge.
    top -= Theme::kCouncilProposableHeight + margin + row;
    KeyedCaption(panel, {margin, top, listWidth, row}, CouncilScreenText::kUnderVoteKey);
    window->activeList = CouncilListsBuilder::ActiveList(
        panel, {margin, top - Theme::kCouncilActiveHeight, listWidth, Theme::kCouncilActiveHeight}, sprite);
    top -= Theme::kCouncilActiveHeight + margin + row;
    KeyedCaption(panel, {margin, top, listWidth, row}, CouncilScreenText::kInForceKey);
    top -= row;
    // The line takes the topmost row of the area given to the list in force below, so the two
    // overlap and the line has to be hidden once there are rows.
    VantoEngine::UI::Text* none = KeyedCaption(panel, {margin, top - row, listWidth, row}, Keys::kCouncilWindowNoneKey);
    none->get_gameObject()->set_name(scriptrt::StringNew("None"));
    // The window keeps the object and not the text, so the line can be switched on and off as a
    // whole.
    window->noneLine = none->get_gameObject();
    window->inForceList = CouncilListsBuilder::InForceList(
        panel, {margin, top - Theme::kCouncilInForceHeight, listWidth, Theme::kCouncilInForceHeight}, sprite);

    // The right column starts one margin after the list and ends one margin before the window's
    // edge. For a width of 900, a margin of 20 and a list of 300, detailX is 340 and detailWidth
    // is 540.
    const float detailX = 2.0f * margin + listWidth;
    const float detailWidth = width - detailX - margin;
    const float membersY = height - 2.0f * margin - Theme::kCouncilTitleHeight - Theme::kCouncilMembersHeight;
    window->membersPanel = CouncilListsBuilder::MembersPanel(
        panel, {detailX, membersY, detailWidth, Theme::kCouncilMembersHeight}, sprite);
    // The height stops one margin short of the members panel: with membersY at 400 and a margin of
    // 20, the rect runs from 20 to 380.
    const VantoEngine::Rect detail{detailX, margin, detailWidth, membersY - 2.0f * margin};
    // The three detail panels are built on the same rect, so they cover one another unless only
    // one is active. Each is linked twice: its list gets the component, to fill it from a selected
    // row, and the window gets the game object, to switch it.
    ProposalPanel* proposal = CouncilListsBuilder::ProposalDetail(panel, detail, sprite);
    window->proposableList->detailPanel = proposal;
    window->proposalPanel = proposal->get_gameObject();
    InForceResolutionPanel* inForce = CouncilListsBuilder::InForceDetail(panel, detail, sprite);
    window->inForceList->detailPanel = inForce;
    window->inForcePanel = inForce->get_gameObject();
    ResolutionView* view = CouncilListsBuilder::VoteView(panel, detail, sprite);
    window->activeList->detailView = view;
    window->voteView = view->get_gameObject();
    // The windows the council's panels open, over it.
    NationPickerBuilder::Build(canvas, sprite);
    LobbyResultBuilder::Build(canvas, sprite);
    BuildCouncilWindowKit(canvas, sprite);
}

void CouncilBuilder::BuildCouncilButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                        std::vector<VantoEngine::Sprite*>& icons)
{
    const VantoEngine::Rect place = Theme::CouncilButtonRect();
    // The width serves for both sides, so the button is square whatever height the theme's rect
    // has.
    const float size = place.get_width();
    VantoEngine::UI::Button* button =
        PushButton("CouncilButton", hudCanvas, {0.0f, 0.0f, size, size}, Theme::kToggleOffColour);
    // The button is created at the origin with only its size right; this call gives it its real
    // place, kept relative to the end of both axes of the HUD canvas.
    PlaceAnchored(button->get_gameObject(), place, {Keep::End, Keep::End});
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    // The component has to be on the object before Bind, which needs the instance whose OnClick
    // the button calls.
    auto* opener = button->get_gameObject()->AddComponent<RuleListButton>();
    Bind(button, opener, "OnClick");
    // A frame over the button's face (the icon drawn over it), transparent until the council has news.
    const float outset = Theme::kCouncilIndicatorOutset;
    const VantoEngine::Color colour = Theme::kCouncilIndicatorColour;
    // The frame reaches past the button by the outset on each side: for a size of 60 and an outset
    // of 3 it starts at -3 and is 66 wide. It keeps the indicator's red, green and blue with an
    // alpha of 0, while blinkColour below holds the full colour.
    VantoEngine::UI::Image* frame =
        Panel("Indicator", button->get_transform(), {-outset, -outset, size + 2.0f * outset, size + 2.0f * outset},
              {colour.r, colour.g, colour.b, 0.0f}, sprite);
    // The frame covers the whole button and would otherwise take the clicks meant for it, even
    // while transparent.
    frame->set_raycastTarget(false);
    auto* indicator = frame->get_gameObject()->AddComponent<RuleListIndicator>();
    indicator->blinkGraphic = frame;
    indicator->blinkColour = colour;
    const float inset = Theme::kToggleIconInset;
    // emplace_back returns the element just added, so the icon sprite is both recorded in the
    // caller's vector and given to the picture. The inset is taken off twice: a size of 60 with an
    // inset of 8 leaves a picture of 44.
    VantoEngine::UI::Image* picture =
        Panel("Icon", button->get_transform(), {inset, inset, size - 2.0f * inset, size - 2.0f * inset},
              Theme::kTextColour, icons.emplace_back(IconSprite(Icon::Political)));
    picture->set_raycastTarget(false);
}
} // namespace Game::Authoring
