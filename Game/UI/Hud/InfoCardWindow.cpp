/*
 * Shows one card at a time: it looks the id up in the current InfoEntryManager, destroys the
 * previous card's items and fills new copies of the templates. Both kinds of card go through
 * ShowCommon for title, picture and lines, and a full card then gets its extras. Show comes last
 * and runs even when no card was found. The two item lists record what the next card must destroy,
 * so an item made without being listed would stay on screen. Card buttons reach the window through
 * the panel manager, so a click has an effect only once the window is registered there.
 */
#include "Game/UI/Hud/InfoCardWindow.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Hud/InfoEntryManager.h"
#include "Game/UI/Hud/InfoLineItem.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Only a missing or zero-length text counts as empty; a text of spaces does not, and its line
// would be shown.
bool IsEmptyText(const scriptrt::String* text)
{
    return text == nullptr || scriptrt::StringToUTF8(text).empty();
}
} // namespace

void InfoCardWindow::Construct()
{
    lineItems = scriptrt::List<InfoLineItem*>::New();
    extraItems = scriptrt::List<InfoLineItem*>::New();
}

void InfoCardWindow::RegisterWithPanelManager()
{
    // The panel manager is required here, whereas Find accepts that there is none.
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetInfoCardWindow(this);
}

InfoCardWindow* InfoCardWindow::Find()
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* window = panels != nullptr ? VantoEngine::TryCast<InfoCardWindow>(panels->GetInfoCardWindow()) : nullptr;
    return VantoEngine::IsAlive(window) ? window : nullptr;
}

void InfoCardWindow::ClearItems(scriptrt::List<InfoLineItem*>* items)
{
    if (items == nullptr)
        return;
    // An item destroyed elsewhere is still in the list, so each is checked before its object is
    // touched. Destroying at once means the containers no longer hold old items when the new ones
    // are added.
    for (int32_t i = 0; i < items->Count(); ++i)
        if (InfoLineItem* item = (*items)[i]; VantoEngine::IsAlive(item))
            VantoEngine::Object::DestroyImmediate(item->get_gameObject());
    items->Clear();
}

InfoLineItem* InfoCardWindow::MakeItem(InfoLineItem* prefab, VantoEngine::GameObject* container,
                                       scriptrt::List<InfoLineItem*>* items)
{
    auto* item = VantoEngine::Object::Instantiate<InfoLineItem>(&Checked::Ref(prefab, "the card item template"));
    VantoEngine::Transform* transform = item->get_transform();
    // Without a living container the copy goes under the window itself. The scale is set after the
    // move, so the item ends at scale 1 whatever the change of parent did to it.
    transform->SetParent(VantoEngine::IsAlive(container) ? container->get_transform() : get_transform(), true);
    transform->set_localScale({1.0f, 1.0f, 1.0f});
    items->Add(item);
    return item;
}

void InfoCardWindow::ShowCommon(SimpleInfoCard* card)
{
    // Clearing comes before the null check; the other way round, an unknown id would leave the
    // previous card's items on show.
    ClearItems(lineItems);
    ClearItems(extraItems);
    if (card == nullptr)
        return;
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(TextTable::LookUp(card->titleKey));
    if (VantoEngine::IsAlive(pictureImage))
        pictureImage->set_sprite(card->picture);
    for (int32_t i = 0; card->lines != nullptr && i < card->lines->Count(); ++i)
    {
        const InfoLine* line = (*card->lines)[i];
        // An item is made even for a null line or an empty detail, so positions in lineItems match
        // those in the card's lines. Of three lines with the second one empty, item 1 exists but
        // is inactive.
        InfoLineItem* item = MakeItem(linePrefab, lineContainer, lineItems);
        scriptrt::String* detail = line != nullptr ? TextTable::LookUp(line->detailKey) : nullptr;
        const bool shown = !IsEmptyText(detail);
        item->get_gameObject()->SetActive(shown);
        // A detail is looked up only for a non-null line, so shown being true also means that line
        // can be read here.
        if (shown)
            item->SetUpLine(TextTable::LookUp(line->captionKey), line->icon, detail);
    }
}

void InfoCardWindow::ShowCard(int32_t id)
{
    const InfoEntryManager* cards = InfoEntryManager::GetCurrent();
    InfoCard* card = cards != nullptr ? cards->FindCard(id) : nullptr;
    ShowCommon(card);
    // Unlike a null line, a null extra makes no item at all, so extraItems can be shorter than the
    // card's extras.
    for (int32_t i = 0; card != nullptr && card->extras != nullptr && i < card->extras->Count(); ++i)
        if (const InfoExtra* extra = (*card->extras)[i])
            MakeItem(extraPrefab, extraContainer, extraItems)
                ->SetUpExtra(TextTable::LookUp(extra->captionKey), extra->icon);
    Show();
}

void InfoCardWindow::ShowSimpleCard(int32_t id)
{
    // Only the simple list is searched: an id that belongs to a full card alone opens the window
    // bare.
    const InfoEntryManager* cards = InfoEntryManager::GetCurrent();
    ShowCommon(cards != nullptr ? cards->FindSimpleCard(id) : nullptr);
    Show();
}

void InfoCardButton::OnClick()
{
    // The window is looked up again at each click, so the button keeps no pointer that could
    // outlive it.
    if (InfoCardWindow* window = InfoCardWindow::Find())
        window->ShowCard(cardId);
}

SCRIPTRT_CLASS(InfoCardWindow, "Game.dll", "Game", "InfoCardWindow", GameWindowBase)
{
    using Self = InfoCardWindow;
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("pictureImage", &Self::pictureImage);
    c.AddField("linePrefab", &Self::linePrefab);
    c.AddField("lineContainer", &Self::lineContainer);
    c.AddField("extraPrefab", &Self::extraPrefab);
    c.AddField("extraContainer", &Self::extraContainer);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::ShowFirstGeneralCard>("ShowFirstGeneralCard");
    c.AddMethod<&Self::ShowSecondGeneralCard>("ShowSecondGeneralCard");
    c.AddMethod<&Self::ShowThirdGeneralCard>("ShowThirdGeneralCard");
    c.AddMethod<&Self::Hide>("Hide");
}

SCRIPTRT_CLASS(InfoCardButton, "Game.dll", "Game", "InfoCardButton", VantoEngine::NovaBehaviour)
{
    using Self = InfoCardButton;
    c.AddField("cardId", &Self::cardId);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
