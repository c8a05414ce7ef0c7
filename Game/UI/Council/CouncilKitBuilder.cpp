// The council window on the widget kit, hidden at start over the council window's place: its title, the
// members, the votes under way with the button proposing the first kind on offer, and the resolutions
// in force, each a kit grid of rows made from its own prefab, and the progress bar along its bottom.

#include "Game/Data/Keys.h"
#include "Game/Rules/Council/CouncilTexts.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Council/CouncilBuilder.h"
#include "Game/UI/Council/CouncilScreenText.h"
#include "Game/UI/Council/CouncilSection.h"
#include "Game/UI/Council/CouncilTheme.h"
#include "Game/UI/Council/CouncilWidgetBase.h"
#include "Game/UI/Council/CouncilWindowKit.h"
#include "Packages/WidgetKit/KitControls.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// Creates objects and wires components without reading any council state, so labels and grids stay
// unfilled until the window's own components fill them. BuildCouncilWindowKit lays out the panel,
// has KitSection make each section with its grid, then gives the sections row prefabs parked under
// one switched-off templates object. Rectangles are x, y, width, height with y growing upwards, so
// a top line sits at the height minus its own height. The window reaches its sections through its
// list, and buttons reach their handlers by method names given as strings.
WidgetKit::KitLabel* KitText(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    return InertLabel(name, parent, rect)->get_gameObject()->AddComponent<WidgetKit::KitLabel>();
}

// A section's root with its heading (when it has one), the grid below it and the templates holding its row prefab.
template <class Section>
Section* KitSection(const char* name, const char* headingKey, VantoEngine::Transform* panel, VantoEngine::Rect rect)
{
    const float row = Theme::kCouncilRowHeight;
    VantoEngine::GameObject* holder = RectObject(name, panel);
    Place(holder, rect);
    auto* section = holder->AddComponent<Section>();
    section->root = holder;
    if (headingKey != nullptr)
        KeyedCaption(holder->get_transform(), {0.0f, rect.get_height() - row, rect.get_width(), row}, headingKey);
    // The rows start one line down even when headingKey is null, so the first row of a section
    // without a heading still lines up with those of its neighbours.
    VantoEngine::GameObject* rows = RectObject("Rows", holder->get_transform());
    // The grid places its cells down from its origin: the origin at the top left below the heading.
    Place(rows, {0.0f, rect.get_height() - row, rect.get_width(), 0.0f});
    auto* grid = rows->AddComponent<WidgetKit::KitGrid>();
    // One cell a line, as wide as the section. The cell height is the same theme constant the row
    // prefabs are built to, and the two must stay equal or rows would overlap or drift apart.
    grid->perLine = 1;
    grid->cellWidth = rect.get_width();
    grid->cellHeight = Theme::kCouncilKitRowHeight;
    section->grid = grid;
    return section;
}

// Prefabs made under this object stay out of sight because a child of an inactive parent is
// inactive too. Their own active flags stay on, so a copy placed under an active grid shows
// without being switched on.
VantoEngine::GameObject* KitTemplates(VantoEngine::Transform* parent)
{
    VantoEngine::GameObject* templates = RectObject("Templates", parent);
    templates->SetActive(false);
    return templates;
}

// The flag is centred in the row's height and the name takes the rest of the width after a gap of
// 4. With a height of 40 and a flag of 24, the flag sits at y 8.
VantoEngine::GameObject* MemberRowPrefab(VantoEngine::Transform* parent, float width, VantoEngine::Sprite* sprite)
{
    const float height = Theme::kCouncilKitRowHeight;
    VantoEngine::GameObject* object = RectObject("MemberRow", parent);
    Place(object, {0.0f, 0.0f, width, height});
    auto* row = object->AddComponent<CouncilMemberRow>();
    const float flag = Theme::kCouncilFlagSize;
    row->flagSprite = Panel("Flag", object->get_transform(), {0.0f, (height - flag) / 2.0f, flag, flag},
                            Theme::kUsableColour, sprite);
    row->nameLabel = KitText("Name", object->get_transform(), {flag + 4.0f, 0.0f, width - flag - 4.0f, height});
    return object;
}

// Splits the row into two halves: the name above, the proposer and the duration below, with a
// column kept free on the right for the button. With a width of 200 and a height of 40, half is
// 20, info 24 and flag 16, so the name ends at 176, the duration runs from 116 to 176 and the
// button from 176 to 200.
VantoEngine::GameObject* ResolutionRowPrefab(VantoEngine::Transform* parent, float width, VantoEngine::Sprite* sprite)
{
    const float height = Theme::kCouncilKitRowHeight;
    const float half = height / 2.0f;
    VantoEngine::GameObject* object = RectObject("ResolutionRow", parent);
    Place(object, {0.0f, 0.0f, width, height});
    auto* row = object->AddComponent<CouncilResolutionRow>();
    const float info = half + 4.0f;
    row->nameLabel = KitText("Name", object->get_transform(), {0.0f, half, width - info, half});
    const float flag = half - 4.0f;
    row->proposerFlag = Panel("Flag", object->get_transform(), {0.0f, 2.0f, flag, flag}, Theme::kUsableColour, sprite);
    row->proposerLabel = KitText("Proposer", object->get_transform(), {flag + 4.0f, 0.0f, width / 2.0f, half});
    row->durationLabel =
        KitText("Duration", object->get_transform(), {width / 2.0f + flag, 0.0f, width / 2.0f - flag - info, half});
    // The handler is given as a string, so renaming ShowInfo on the row component means changing
    // it here as well.
    Bind(TextButton("Info", object->get_transform(), {width - info, half / 2.0f, info, info}, Theme::kUsableColour,
                    sprite, "i"),
         row, "ShowInfo");
    return object;
}
} // namespace

void CouncilBuilder::BuildCouncilWindowKit(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::CouncilWindowRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = Theme::kCouncilWindowMargin;
    const float row = Theme::kCouncilRowHeight;
    VantoEngine::Transform* panel = nullptr;
    // WindowWithRoot fills in panel, which is null until then, so everything placed on the panel
    // must come after this call.
    auto* window =
        WindowWithRoot<CouncilWindowKit>("CouncilWindowKit", canvas, area, Theme::kWindowColour, sprite, &panel);
    const float top = height - margin - Theme::kCouncilTitleHeight;
    KeyedCaption(panel, {margin, top, width - 2.0f * margin, Theme::kCouncilTitleHeight},
                 Keys::kCouncilTextKeys[CouncilTexts::kWindowTitle]);
    CornerCloseButton(panel, {width, height}, sprite, window, "Hide");

    VantoEngine::GameObject* content = RectObject("Content", panel);
    // The space kept below the sections: margin, bar, margin, then the propose button of row + 8.
    // With a margin of 10, a bar of 6 and a row of 24, the button runs from 26 to 58 and the
    // content starts at 58.
    const float bottom = 2.0f * margin + Theme::kCouncilKitBarHeight + row + 8.0f;
    Place(content, {margin, bottom, width - 2.0f * margin, top - margin - bottom});
    window->contentRoot = content;
    const float sectionWidth = Theme::CouncilKitSectionWidth();
    const float sectionHeight = top - margin - bottom;
    VantoEngine::GameObject* templates = KitTemplates(panel);
    window->sections = scriptrt::List<CouncilSection*>::New();
    // Gives the section's rectangle within the content object, not the panel. With a section width
    // of 200 and a gap of 10, the three start at 0, 210 and 420.
    auto place = [&](int32_t index) -> VantoEngine::Rect
    {
        return {static_cast<float>(index) * (sectionWidth + Theme::kCouncilKitSectionGap), 0.0f, sectionWidth,
                sectionHeight};
    };
    auto* members = KitSection<CouncilMemberList>("Members", nullptr, content->get_transform(), place(0));
    members->prefab = MemberRowPrefab(templates->get_transform(), sectionWidth, sprite);
    auto* votes = KitSection<ActiveResolutionSection>("UnderVote", Keys::kCouncilTextKeys[CouncilTexts::kUnderVote],
                                                      content->get_transform(), place(1));
    auto* inForce = KitSection<InForceResolutionSection>("InForce", Keys::kCouncilTextKeys[CouncilTexts::kInForce],
                                                         content->get_transform(), place(2));
    // Both resolution sections share this one prefab, so a change to its layout or wiring shows in
    // the votes and in the resolutions in force alike.
    VantoEngine::GameObject* rowPrefab = ResolutionRowPrefab(templates->get_transform(), sectionWidth, sprite);
    votes->prefab = rowPrefab;
    inForce->prefab = rowPrefab;
    // The casts bring three different section types to their common base, which the braced list
    // needs to have a single element type.
    for (CouncilSection* section : {static_cast<CouncilSection*>(members), static_cast<CouncilSection*>(votes),
                                    static_cast<CouncilSection*>(inForce)})
        window->sections->Add(section);

    // Placed on the panel but bound to the votes section. Its x repeats the offset of place(1)
    // plus the content's margin, which keeps it under the votes column.
    DarkCaption(CaptionedButton("ProposeFirst", Keys::kCouncilTextKeys[CouncilTexts::kPropose], panel,
                                {margin + sectionWidth + Theme::kCouncilKitSectionGap,
                                 2.0f * margin + Theme::kCouncilKitBarHeight, sectionWidth, row + 8.0f},
                                votes, "ProposeFirst", sprite));
    VantoEngine::GameObject* bar = RectObject("Progress", panel);
    Place(bar, {margin, margin, width - 2.0f * margin, Theme::kCouncilKitBarHeight});
    bar->AddComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    bar->AddComponent<VantoEngine::UI::Scrollbar>();
    window->progressBar = bar->AddComponent<WidgetKit::KitScrollBar>();
}
} // namespace Game::Authoring
