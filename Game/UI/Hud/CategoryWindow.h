#pragma once

// The category menu's content window: the open tab's items as buttons (made as needed, never destroyed;
// surplus ones hidden) and the selected item's content object, the only one shown.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace WidgetKit
{
class KitScrollBar;
}

namespace Game
{
class CategoryItemButton;
class CategoryItemEntry;
class CategoryMenu;
class CategoryTabButton;
class HintMarker;
class TutorialEntry;

class CategoryWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(CategoryWindow)
public:
    static constexpr int32_t kPreparedItemButtons = 6;
    static constexpr float kScrollResetSeconds = 0.2f;

    // Scene data.
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::Transform* contentParent = nullptr;
    CategoryItemButton* itemButtonTemplate = nullptr;
    VantoEngine::Transform* itemButtonParent = nullptr;
    WidgetKit::KitScrollBar* scrollBar = nullptr;
    scriptrt::TypedArray<scriptrt::String*>* itemHighlightIds = nullptr;
    scriptrt::List<scriptrt::String*>* windowIds = nullptr;
    // State.
    CategoryMenu* menu = nullptr;

    void Construct();
    void Wake() override;
    void OnDestroy() override;
    // However it closes (its tab, a load), its menu lights no tab for it any more.
    void OnHiding() override;
    void ShowTab(CategoryTabButton* tab);
    void ShowItems(int32_t tabIndex);
    void AddItemButton();
    CategoryItemButton* GetItemButton(int32_t index) const;
    void SelectItem(CategoryItemButton* button);
    void ShowSelectedContent();
    void ResetScroll();
    void BuildItemContents(scriptrt::List<CategoryItemEntry*>* items, CategoryTabButton* tab);
    void OnGuideChanged(TutorialEntry* guide);

    CategoryItemButton* GetSelectedItem() const { return selectedItem; }
    VantoEngine::GameObject* GetShownContent() const { return shownContent; }
    int32_t GetItemButtonCount() const { return itemButtonCount; }
    scriptrt::TypedArray<HintMarker*>* GetHintMarkers() const { return hintMarkers; }

private:
    scriptrt::Enumerator ScrollResetRoutine();

    scriptrt::List<CategoryItemButton*>* itemButtons = nullptr;
    VantoEngine::GameObject* shownContent = nullptr;
    CategoryItemButton* selectedItem = nullptr;
    int32_t itemButtonCount = 0;
    scriptrt::TypedArray<HintMarker*>* hintMarkers = nullptr;
};
} // namespace Game
