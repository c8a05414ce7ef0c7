// The project window: its open page (description, requirement rows, the build row, done count and
// share) and its completed page (the participants), over one scrolled content column, with the row and
// icon prototypes asleep beside the root.

#include "Game/UI/Projects/ProjectsBuilder.h"
#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Projects/ActionEffectRow.h"
#include "Game/UI/Projects/ProjectCostRow.h"
#include "Game/UI/Projects/ProjectRows.h"
#include "Game/UI/Projects/ProjectWindow.h"
#include "Game/UI/Projects/ProjectsTheme.h"
#include "Packages/TextMesh/MeshTextUI.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
using Theme::kProjectRowHeight;

// A column whose children stack down from its top, one row each.
VantoEngine::GameObject* RowColumn(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                   float rowWidth)
{
    // Each row takes the full given width at the shared row height, so rows built elsewhere at
    // kProjectRowHeight fit the column without their own positions.
    return Column(name, parent, rect, {rowWidth, kProjectRowHeight}, 2.0f);
}

// The label covers the whole icon rectangle and the ActionEffectRow sits on the same object, so
// whoever holds the object can reach its text through that component. It is switched off last,
// once its parts are wired.
VantoEngine::GameObject* IconPrototype(VantoEngine::Transform* parent)
{
    VantoEngine::GameObject* icon = RectObject("ProjectIcon", parent);
    Place(icon, {0.0f, 0.0f, Theme::kProjectIconWidth, kProjectRowHeight});
    auto* row = icon->AddComponent<ActionEffectRow>();
    row->nameText = Label("Name", icon->get_transform(), {0.0f, 0.0f, Theme::kProjectIconWidth, kProjectRowHeight}, "");
    icon->SetActive(false);
    return icon;
}

// Builds the row for one requirement: a narrow index text at the left and, beside it, an empty
// icon area that is handed over as iconParent. Both texts and icons start out empty; only the
// frame is made here.
ProjectRowBase* RequirementRowPrototype(VantoEngine::Transform* parent, float width)
{
    VantoEngine::GameObject* object = RectObject("RequirementRow", parent);
    Place(object, {0.0f, 0.0f, width, kProjectRowHeight});
    auto* row = object->AddComponent<ProjectRowBase>();
    row->rowText = Label("Index", object->get_transform(), {0.0f, 0.0f, 40.0f, kProjectRowHeight}, "");
    VantoEngine::GameObject* icons = RectObject("Icons", object->get_transform());
    // The index ends at 40 and the icons start at 44, a gap of 4. Taking the same 44 off the width
    // makes the area end at the row's right edge.
    Place(icons, {44.0f, 0.0f, width - 44.0f, kProjectRowHeight});
    // The grid places whatever is put under iconParent in cells of one icon's width and one row's
    // height, so icons need no positions of their own.
    auto* grid = icons->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    grid->set_cellSize({Theme::kProjectIconWidth, kProjectRowHeight});
    row->iconParent = icons->get_transform();
    object->SetActive(false);
    return row;
}

// The whole row is the button: the ProjectStageRow is added to the button's own object, and the
// flag, texts and icon area are its children. The columns are measured from the left edge and from
// the middle. With a width of 600 the flag spans 4 to 28, the name 32 to 300, the count 300 to
// 360, the share 364 to 424 and the icons 428 to 600. A width of 256 or less would leave the icons
// no room.
ProjectStageRow* ParticipantRowPrototype(VantoEngine::Transform* parent, float width, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Button* button =
        PushButton("ParticipantRow", parent, {0.0f, 0.0f, width, kProjectRowHeight}, Theme::kButtonColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    VantoEngine::GameObject* object = button->get_gameObject();
    auto* row = object->AddComponent<ProjectStageRow>();
    VantoEngine::Transform* at = object->get_transform();
    row->flagImage = Panel("Flag", at, {4.0f, 4.0f, 24.0f, kProjectRowHeight - 8.0f}, Theme::kTextColour, sprite);
    row->nameText = Label("Name", at, {32.0f, 0.0f, width / 2.0f - 32.0f, kProjectRowHeight}, "");
    row->countText = Label("Count", at, {width / 2.0f, 0.0f, 60.0f, kProjectRowHeight}, "");
    row->percentText = Label("Percent", at, {width / 2.0f + 64.0f, 0.0f, 60.0f, kProjectRowHeight}, "");
    VantoEngine::GameObject* icons = RectObject("Icons", at);
    Place(icons, {width / 2.0f + 128.0f, 0.0f, width / 2.0f - 128.0f, kProjectRowHeight});
    row->iconParent = icons->get_transform();
    // The handler is given by name as a string, so renaming OnClick on the row means changing it
    // here too.
    Bind(button, row, "OnClick");
    object->SetActive(false);
    return row;
}

void BuildCostRow(ProjectWindow* window, VantoEngine::Transform* page, float width, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* object = RectObject("BuildRow", page);
    // Placed at the bottom of the page for now; BuildProjectWindow moves the row to its final
    // height once it is built.
    Place(object, {0.0f, 0.0f, width, Theme::kReportButtonHeight});
    auto* row = object->AddComponent<ProjectCostRow>();
    VantoEngine::Transform* at = object->get_transform();
    // Three equal text cells share what the button leaves free. If the row were 600 wide and the
    // button 120, each cell would be 160, the cells would start at 0, 160 and 320, and the button
    // would fill 480 to 600.
    const float cell = (width - Theme::kReportButtonWidth) / 3.0f;
    row->firstCostText = Label("FirstCost", at, {0.0f, 0.0f, cell, Theme::kReportButtonHeight}, "");
    row->firstCostText->set_color(Theme::kTextColour);
    row->firstCostObject = row->firstCostText->get_gameObject();
    row->secondCostText = Label("SecondCost", at, {cell, 0.0f, cell, Theme::kReportButtonHeight}, "");
    row->secondCostObject = row->secondCostText->get_gameObject();
    row->daysText = Label("Days", at, {2.0f * cell, 0.0f, cell, Theme::kReportButtonHeight}, "");
    row->daysObject = row->daysText->get_gameObject();
    // The row carries its two state colours as data, so the theme stays the one place to change
    // them.
    row->busyColour = Theme::kProjectBusyColour;
    row->unmetColour = Theme::kProjectUnmetColour;
    VantoEngine::UI::Button* build = PushButton(
        "Build", at, {3.0f * cell, 0.0f, Theme::kReportButtonWidth, Theme::kReportButtonHeight}, Theme::kButtonColour);
    build->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    row->button = build;
    row->buttonGraphic = build->GetComponent<VantoEngine::UI::Image>();
    Bind(build, row, "OnBuild");
    // BuildProjectWindow reads buildRow straight after this call, so it has to be set before
    // returning.
    window->buildRow = row;
}
} // namespace

// Builds from the outside in: window component, root, panel, heading, scrollbar, the two pages,
// then the prototypes. The window component sits on the parent of root, so switching root off
// hides the picture without switching off the component's own object.
void ProjectsBuilder::BuildProjectWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::WindowRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = 16.0f;
    // The three margins are the left edge, the scrollbar's 16 and the right edge. At a width of
    // 600, inner is 552: content runs from 16 to 568, the bar from 568 to 584, and 16 stay free.
    // Changing the bar's width means changing this as well.
    const float inner = width - 3.0f * margin;
    auto* window = WindowRoot<ProjectWindow>("ProjectWindow", canvas);
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), area, Theme::kWindowColour, sprite)->get_transform();
    root->SetActive(false);
    window->root = root;
    // The canvas sleeps while it is built: the window's lists come before its wake.
    window->openPageObjects = scriptrt::List<VantoEngine::GameObject*>::New();
    window->completedPageObjects = scriptrt::List<VantoEngine::GameObject*>::New();
    window->openPageKey = scriptrt::StringNew(Keys::kProjectOpenPageKey);
    window->completedPageKey = scriptrt::StringNew(Keys::kProjectCompletedPageKey);

    // The heading: picture at the left, title and subtitle beside it, the state line under them.
    const float top = height - margin;
    // Heights count upward from the panel's bottom, so heading parts are placed by subtracting
    // from top.
    VantoEngine::UI::Image* picture =
        Panel("Picture", panel, {margin, top - 64.0f, 64.0f, 64.0f}, Theme::kTextColour, sprite);
    window->pictureImage = picture;
    window->pictureObject = picture->get_gameObject();
    // The text starts at 96, past the picture's end at 80, and stops 56 short of the right edge to
    // keep clear of the close button in the corner.
    window->titleText = Label("Title", panel, {96.0f, top - 28.0f, width - 152.0f, 28.0f}, "");
    window->subtitleText = Label("Subtitle", panel, {96.0f, top - 52.0f, width - 152.0f, 24.0f}, "");
    window->subtitleObject = window->subtitleText->get_gameObject();
    window->stateText = Label("State", panel, {96.0f, top - 76.0f, width - 152.0f, 24.0f}, "");
    CornerCloseButton(panel, {width, height}, sprite, window, "Hide");

    // The pages share the body under the heading, its scrollbar at the right.
    const float bodyHeight = top - 88.0f - margin;
    // The state line ends 76 below top and the body starts 88 below it, which leaves a gap of 12
    // between heading and pages.
    VantoEngine::GameObject* bar = RectObject("Scrollbar", panel);
    Place(bar, {width - margin - 16.0f, margin, 16.0f, bodyHeight});
    bar->AddComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    window->scrollbar = bar->AddComponent<VantoEngine::UI::Scrollbar>();

    VantoEngine::GameObject* open = RectObject("OpenPage", panel);
    Place(open, {margin, margin, inner, bodyHeight});
    VantoEngine::Transform* page = open->get_transform();
    VantoEngine::UI::Text* description = Label("Description", page, {0.0f, bodyHeight - 72.0f, inner, 72.0f}, "");
    // The window keeps the MeshTextUI added to the label's object, not the Text that Label
    // returned.
    window->descriptionText = description->get_gameObject()->AddComponent<Packages::TextMesh::MeshTextUI>();
    // The column begins 76 above the page's bottom and ends 76 below its top, 4 under the
    // description. The build row starts at 28, so it may be at most 48 high before it reaches into
    // this column.
    window->requirementParent = RowColumn("Requirements", page, {0.0f, 76.0f, inner, bodyHeight - 152.0f}, inner);
    BuildCostRow(window, page, inner, sprite);
    Place(window->buildRow->get_gameObject(), {0.0f, 28.0f, inner, Theme::kReportButtonHeight});
    window->doneCountText = Label("DoneCount", page, {0.0f, 0.0f, inner / 2.0f, 24.0f}, "");
    window->percentText = Label("Percent", page, {inner / 2.0f, 0.0f, inner / 2.0f, 24.0f}, "");
    // Description, requirements, build row and totals are all children of this page, so a single
    // entry switches them together.
    window->openPageObjects->Add(open);

    // This column has the same rectangle as the open page, so the two would overlap if both were
    // on. It therefore starts switched off while the open page stays on.
    VantoEngine::GameObject* completed = RowColumn("Participants", panel, {margin, margin, inner, bodyHeight}, inner);
    window->participantParent = completed->get_transform();
    window->completedPageObjects->Add(completed);
    completed->SetActive(false);

    // The prototypes hang under the window rather than under root or a page, which keeps them
    // apart from the rows on display. Both row prototypes are built at the pages' inner width so
    // that they fill their columns.
    VantoEngine::Transform* beside = window->get_transform();
    window->iconPrototype = IconPrototype(beside);
    window->requirementRowPrototype = RequirementRowPrototype(beside, inner);
    window->participantRowPrototype = ParticipantRowPrototype(beside, inner, sprite);
}
} // namespace Game::Authoring
