/*
 * Adds a button and three state images to the base card. StageCard works out the mode, and the
 * code here turns it into the button's text and colour, the sprites and the meaning of a click. A
 * click on an available card goes on to the base's TryAdvance, while one on a running card asks a
 * question whose answer comes back through CancelRunning. The base's part of a refresh has to run
 * first, since the button and the images read the mode it leaves behind.
 */
#include "Game/UI/Nation/StageActionCard.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Items/ItemTreeNodeButton.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void ActionCardCancelAnswered(StageActionCard* card)
{
    card->CancelRunning();
}

// A scene's unset key reads back empty: the default key then.
scriptrt::String* ActionCardText(scriptrt::String* key, const char* fallback)
{
    return TextTable::LookUp(ScreenText::IsNullOrEmpty(key) ? scriptrt::StringNew(fallback) : key);
}
} // namespace

void StageActionCard::OnEnable()
{
    // The base may already refresh the card here, through the virtual Refresh, before the two
    // texts are looked up; the button is therefore written again after them.
    StageCard::OnEnable();
    startText = ActionCardText(startKey, kStartKey);
    cancelText = ActionCardText(cancelKey, kCancelKey);
    RefreshButton();
}

void StageActionCard::SetStage(KeyedEntry* value)
{
    // The base only resets the mode to available and does not refresh, so the real mode comes from
    // the Refresh that follows.
    StageCard::SetStage(value);
    Refresh();
}

void StageActionCard::Refresh()
{
    StageCard::Refresh();
    RefreshButton();
    const ItemStateSprites* sprites = nullptr;
    if (mode == kAvailable && CanStart())
        sprites = startableSprites;
    else if (mode == kInProgress || mode == kCurrent)
        sprites = runningSprites;
    else if (mode == kUnavailable)
        sprites = unavailableSprites;
    // Available but not startable keeps the sprites it had.
    if (sprites != nullptr)
        sprites->ApplyTo(firstImage, secondImage, thirdImage);
}

void StageActionCard::RefreshButton()
{
    // A running card keeps its button active because the click then means cancel. An available one
    // that fails CanStart is greyed, though its mode stays available.
    const bool active = (mode == kAvailable && CanStart()) || mode == kInProgress;
    if (button != nullptr)
    {
        button->set_interactable(active);
        if (VantoEngine::UI::Graphic* target = button->get_targetGraphic())
            target->set_color(active ? white : grey);
    }
    if (buttonLabel != nullptr)
        buttonLabel->set_text(mode == kInProgress ? cancelText : startText);
}

bool StageActionCard::CanStart() const
{
    if (transition == nullptr)
        return true;
    const NationItemModule* items = GetPlayerItems();
    return items != nullptr && items->CanStart(nullptr, transition) && HasFreeSlot();
}

void StageActionCard::OnClick()
{
    if (mode == kAvailable)
    {
        TryAdvance();
        return;
    }
    if (mode != kInProgress || transition == nullptr)
        return;
    const NationItemModule* items = GetPlayerItems();
    // The mode dates from the last refresh and the order may have ended since, so the question is
    // asked only if the order is still found.
    if (items == nullptr || items->FindOrderByKindAndTarget(transition->GetKind(), nullptr) == nullptr)
        return;
    PopupWindow::ShowChoice(static_cast<PopupAction*>(scriptrt::DelegateFromFunction<&ActionCardCancelAnswered>(
                                PopupAction::StaticClass(), this)),
                            nullptr, TextTable::LookUp(stage->key),
                            TextTable::LookUp(scriptrt::StringNew(kCancelQuestionKey)), 0, true, nullptr);
}

void StageActionCard::CancelRunning()
{
    // The answer comes later than the click, so module and order are looked up afresh. If the
    // order is gone nothing is cancelled, but the card is still redrawn.
    NationItemModule* items = GetPlayerItems();
    if (items == nullptr || transition == nullptr)
        return;
    if (ItemOrder* job = items->FindOrderByKindAndTarget(transition->GetKind(), nullptr))
        items->CancelOrder(job->entry, nullptr);
    Refresh();
}

SCRIPTRT_CLASS(StageActionCard, "Game.dll", "Game", "StageActionCard", StageCard)
{
    using Self = StageActionCard;
    c.AddField("startKey", &Self::startKey);
    c.AddField("cancelKey", &Self::cancelKey);
    c.AddField("buttonLabel", &Self::buttonLabel);
    c.AddField("button", &Self::button);
    c.AddField("white", &Self::white);
    c.AddField("grey", &Self::grey);
    c.AddField("firstImage", &Self::firstImage);
    c.AddField("secondImage", &Self::secondImage);
    c.AddField("thirdImage", &Self::thirdImage);
    c.AddField("startableSprites", &Self::startableSprites);
    c.AddField("runningSprites", &Self::runningSprites);
    c.AddField("unavailableSprites", &Self::unavailableSprites);
}
} // namespace Game
