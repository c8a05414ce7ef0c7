#pragma once

// The information card window: one card of the HUD's cards, its title, its picture and its lines (a
// line whose detail has no text stays hidden), and for a full card its extras. The items are made from
// their templates each time a card is shown and destroyed when the next one is; a card id the manager
// does not hold shows the window without items, under the title and picture it had. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class InfoLine;
class InfoLineItem;
class SimpleInfoCard;

class InfoCardWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(InfoCardWindow)
public:
    // Scene data.
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Image* pictureImage = nullptr;
    InfoLineItem* linePrefab = nullptr;
    VantoEngine::GameObject* lineContainer = nullptr;
    InfoLineItem* extraPrefab = nullptr;
    VantoEngine::GameObject* extraContainer = nullptr;
    // State: the items now shown.
    scriptrt::List<InfoLineItem*>* lineItems = nullptr;
    scriptrt::List<InfoLineItem*>* extraItems = nullptr;

    void Construct();
    void RegisterWithPanelManager() override;

    // The full card with the id.
    void ShowCard(int32_t id);
    // The simple card with the id.
    void ShowSimpleCard(int32_t id);
    // The simple cards 0, 1 and 2, for controls whose event carries a number (unused).
    void ShowFirstGeneralCard(int32_t) { ShowSimpleCard(0); }
    void ShowSecondGeneralCard(int32_t) { ShowSimpleCard(1); }
    void ShowThirdGeneralCard(int32_t) { ShowSimpleCard(2); }
    // The registry's card window, or none (also once it is destroyed).
    static InfoCardWindow* Find();

    // Destroys every item's object at once and empties the list.
    static void ClearItems(scriptrt::List<InfoLineItem*>* items);

private:
    // The card's title and picture, then its lines; the extras are the caller's.
    void ShowCommon(SimpleInfoCard* card);
    InfoLineItem* MakeItem(InfoLineItem* prefab, VantoEngine::GameObject* container,
                           scriptrt::List<InfoLineItem*>* items);
};

// A control that opens one full card of the card window when clicked.
class InfoCardButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(InfoCardButton)
public:
    // Scene data.
    int32_t cardId = 0;

    // Nothing without the registry's card window.
    void OnClick();
};
} // namespace Game
