// The module overview window over the player's module entries, and the HUD button that opens it.

#include <vector>

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/ScrollArea.h"
#include "Game/UI/Nation/ModuleEntryItem.h"
#include "Game/UI/Nation/ModuleEntryList.h"
#include "Game/UI/Nation/ModuleOverviewWindow.h"
#include "Game/UI/Nation/NationBuilder.h"
#include "Game/UI/Nation/NationTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring
{
// Builds the window from the outside in: frame, title, close button, scrolling grid, entry prefab,
// and last the list that ties grid and prefab together.
void NationBuilder::BuildModuleOverviewWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::ModuleOverviewRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = Theme::kModuleOverviewMargin;
    // Filled in by WindowWithRoot through the pointer passed to it; the parts below are parented
    // to it.
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<ModuleOverviewWindow>("ModuleOverviewWindow", canvas, area, Theme::kWindowColour,
                                                        sprite, &panel);
    // The title's lower edge, with y running upwards. With a height of 400, a margin of 10 and a
    // title of 30 it is 360, and the title ends at 390, one margin below the window's top.
    const float top = height - margin - Theme::kModuleOverviewTitleHeight;
    KeyedCaption(panel, {margin, top, width - 2.0f * margin, Theme::kModuleOverviewTitleHeight},
                 Keys::kModuleOverviewTitleKey);
    // The method is given by name, so "Hide" must match the name the window class registers.
    CornerCloseButton(panel, {width, height}, sprite, window, "Hide");

    // The columns share the width between the two side margins evenly, so a full line of cells
    // fills the scroll area exactly.
    const float cellWidth = (width - 2.0f * margin) / static_cast<float>(Theme::kModuleOverviewColumns);
    // A nation has more module lines than the window has rows: they scroll.
    VantoEngine::GameObject* grid =
        VerticalScrollArea("Entries", "Lines", panel, {margin, margin, width - 2.0f * margin, top - 2.0f * margin});
    auto* layout = grid->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    layout->set_constraint(VantoEngine::UI::GridConstraint::FixedColumnCount);
    layout->set_cellSize({cellWidth, Theme::kModuleOverviewRowHeight});
    // The template the list is given for its items. It has the grid's cell size, so its label fits
    // the cell a copy is laid out in.
    VantoEngine::GameObject* prefab = RectObject("EntryPrefab", panel);
    Place(prefab, {0.0f, 0.0f, cellWidth, Theme::kModuleOverviewRowHeight});
    auto* item = prefab->AddComponent<ModuleEntryItem>();
    item->SetLabel(
        ValueText("Text", prefab->get_transform(), {0.0f, 0.0f, cellWidth, Theme::kModuleOverviewRowHeight}));
    // The template itself is not an entry and must not show in the panel.
    prefab->SetActive(false);
    VantoEngine::GameObject* listObject = RectObject("List", panel);
    Stretch(listObject);
    auto* list = listObject->AddComponent<ModuleEntryList>();
    // Both ends are included: kinds 1 to 27 are added in rising order.
    for (int32_t kind = ModuleOverviewWindow::kFirstKind; kind <= ModuleOverviewWindow::kLastKind; ++kind)
        list->moduleKinds->Add(kind);
    list->listMode = ModuleEntryList::kListEntriesOnly;
    // The same constant divided the width above; the two must agree for the lines to fit.
    list->maxColumns = Theme::kModuleOverviewColumns;
    list->itemGrid = layout;
    list->itemPrefab = item;
    window->entries = list;
}

void NationBuilder::BuildModuleWindowButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                            std::vector<VantoEngine::Sprite*>& icons)
{
    const float size = Theme::kModuleButtonSize;
    // Only the size matters in this rectangle; PlaceAnchored then sets the final place, held to
    // the end of both axes.
    VantoEngine::UI::Button* button =
        PushButton("ModuleWindowButton", hudCanvas, {0.0f, 0.0f, size, size}, Theme::kToggleOffColour);
    PlaceAnchored(button->get_gameObject(), Theme::ModuleWindowButtonRect(), {Keep::End, Keep::End});
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    auto* opener = button->get_gameObject()->AddComponent<ModuleWindowButton>();
    // Bound by name, which must match the "OnClick" that ModuleWindowButton registers.
    Bind(button, opener, "OnClick");
    const float inset = Theme::kToggleIconInset;
    // The inset comes off both sides, hence twice: a size of 40 with an inset of 6 leaves a
    // picture of 28. The new sprite is appended to the caller's list and used from there in one
    // step.
    VantoEngine::UI::Image* picture =
        Panel("Icon", button->get_transform(), {inset, inset, size - 2.0f * inset, size - 2.0f * inset},
              Theme::kTextColour, icons.emplace_back(IconSprite(Icon::Economy)));
    // Lets a tap over the picture reach the button's own image.
    picture->set_raycastTarget(false);
}
} // namespace Game::Authoring
