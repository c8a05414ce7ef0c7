// The map-mode window: a toggle per mode and the relation, province and mode-five boxes beside them.

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Map/MapModeWindow.h"
#include "Game/UI/Map/MapModeWindowBuilder.h"
#include "Game/UI/Map/MapTheme.h"
#include "Game/UI/Nation/ModuleEntryItem.h"
#include "Game/UI/Nation/ModuleEntryList.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring
{
// Builds the whole strip in code and returns its window with the scene fields filled in: first the
// root under the HUD canvas, then the six mode buttons, then three boxes that share one rectangle
// and start closed. The window's modeButtons list must exist by the time this runs, as the loop
// adds to it without creating it.
MapModeWindow* MapModeWindowBuilder::BuildMapModeWindow(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                                        std::vector<VantoEngine::Sprite*>& icons)
{
    auto* window = WindowRoot<MapModeWindow>("MapModes", hudCanvas);
    window->root = window->get_gameObject();
    VantoEngine::Transform* place = window->get_transform();
    const VantoEngine::Rect whole{0.0f, 0.0f, Theme::kMapModeButtonSize, Theme::kMapModeButtonSize};
    static constexpr Icon kModeIcons[] = {Icon::MajorityGroup, Icon::Political, Icon::Relations,
                                          Icon::Culture,       Icon::Economy,   Icon::Weight};
    // The index counts from 0 and the modes from 1. For i = 2 the button is named "Mode3", draws
    // the Relations icon, calls "ShowMode3" and is stored with mode 3, so the order of kModeIcons
    // has to follow the mode numbers.
    for (int i = 0; i < 6; ++i)
    {
        const std::string name = "Mode" + std::to_string(i + 1);
        VantoEngine::UI::Button* button =
            PushButton(name.c_str(), place, Theme::MapModeButtonRect(i), Theme::kToggleOffColour);
        button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
        auto* toggle = button->get_gameObject()->AddComponent<StateToggle>();
        // The push comes before IconStates, which takes the new sprite from icons.back(); the
        // caller's list may already hold icons of other windows.
        icons.push_back(IconSprite(kModeIcons[i]));
        IconStates(toggle, button->get_transform(), whole, sprite, icons.back());
        // The handler is found by its text, "Show" plus the object's name, so renaming either the
        // buttons or the window's ShowMode methods breaks the tap without a compile error.
        Bind(button, window, ("Show" + name).c_str());
        window->modeButtons->Add(MapModeButton::New(i + 1, toggle));
    }
    // The relation box (mode 3) lists the relation standing of the two nations, the province box
    // (mode 4) the province figures of its owner.
    const auto box = [&](const char* name, VantoEngine::UI::Text** label, int32_t kind)
    {
        // The label goes back through the pointer, and the box object and its list through the
        // returned pair, so one call fills three fields of the window.
        VantoEngine::UI::Image* panel = Panel(name, place, Theme::MapModeBoxRect(), Theme::kWindowColour, sprite);
        VantoEngine::Transform* inside = panel->get_transform();
        *label = Label(
            "Text", inside,
            {0.0f, Theme::kMapModeBoxHeight / 2.0f, Theme::kMapModeBoxWidth, Theme::kMapModeBoxHeight / 2.0f}, "");
        VantoEngine::GameObject* grid = RectObject("Entries", inside);
        Place(grid, {0.0f, 0.0f, Theme::kMapModeBoxWidth, Theme::kMapModeBoxHeight / 2.0f});
        auto* layout = grid->AddComponent<VantoEngine::UI::GridLayoutGroup>();
        layout->set_constraint(VantoEngine::UI::GridConstraint::FixedColumnCount);
        // The template for the list's entries, a sixth of the box wide and half of it high, the
        // other half being the label's. It is switched off below so that the template itself is
        // not drawn as an entry.
        VantoEngine::GameObject* prefab = RectObject("EntryPrefab", inside);
        Place(prefab, {0.0f, 0.0f, Theme::kMapModeBoxWidth / 6.0f, Theme::kMapModeBoxHeight / 2.0f});
        auto* item = prefab->AddComponent<ModuleEntryItem>();
        item->SetLabel(Label("Text", prefab->get_transform(),
                             {0.0f, 0.0f, Theme::kMapModeBoxWidth / 6.0f, Theme::kMapModeBoxHeight / 2.0f}, ""));
        prefab->SetActive(false);
        VantoEngine::GameObject* listObject = RectObject("List", inside);
        Stretch(listObject);
        auto* list = listObject->AddComponent<ModuleEntryList>();
        list->moduleKinds->Add(kind);
        list->listMode = ModuleEntryList::kListEffectsOnly;
        list->itemGrid = layout;
        list->itemPrefab = item;
        list->usePlayerNation = false;
        // The panel object itself is switched off, and the same object is returned, so activating
        // relationInfo or provinceInfo shows the label and the entries together.
        panel->get_gameObject()->SetActive(false);
        return std::pair{panel->get_gameObject(), list};
    };
    std::tie(window->relationInfo, window->relationPanel) = box("RelationBox", &window->relationLabel, 19);
    std::tie(window->provinceInfo, window->provincePanel) = box("ProvinceBox", &window->provinceLabel, 20);
    // This box has no entry list, so it is made without the helper and its label takes the full
    // height instead of half.
    VantoEngine::UI::Image* modeFive =
        Panel("ModeFiveBox", place, Theme::MapModeBoxRect(), Theme::kWindowColour, sprite);
    window->economyLabel =
        Label("Text", modeFive->get_transform(), {0.0f, 0.0f, Theme::kMapModeBoxWidth, Theme::kMapModeBoxHeight}, "");
    modeFive->get_gameObject()->SetActive(false);
    window->modeFiveInfo = modeFive->get_gameObject();
    return window;
}
} // namespace Game::Authoring
