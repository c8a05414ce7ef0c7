/*
 * Extends the base view with a description line and one main button. Bind prepares the captions,
 * then runs the base bind, which ends by applying the display state and so calls this class's
 * ApplyDisplayType before the description is filled. That method decides two things separately:
 * whether the button accepts a click, from the display type, and its tint, from what the player
 * can do now.
 */
#include "Game/UI/Items/ItemEntryCard.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// These two replace the scene's enabledColour and disabledColour as soon as there is both an entry
// and a session player.
const VantoEngine::Color kCanColour{1.0f, 1.0f, 1.0f, 1.0f};
const VantoEngine::Color kCannotColour{0.5f, 0.5f, 0.5f, 1.0f};
} // namespace

void ItemEntryCard::Construct()
{
    // The keys are set at construction as default values, and Bind reads them when it first looks
    // the captions up.
    primaryCaptionKey = scriptrt::StringNew(kPrimaryCaptionKey);
    secondaryCaptionKey = scriptrt::StringNew(kSecondaryCaptionKey);
}

void ItemEntryCard::Bind(NationItemEntry* shown)
{
    // The captions are fixed texts: resolved once, before the bind applies the state that shows one.
    if (primaryCaption == nullptr)
        primaryCaption = TextTable::LookUp(primaryCaptionKey);
    if (secondaryCaption == nullptr)
        secondaryCaption = TextTable::LookUp(secondaryCaptionKey);
    ItemEntryView::Bind(shown);
    // The base bind returns early for a null entry or without a session player and leaves the
    // earlier entry in place. Comparing with shown keeps the description from being rewritten for
    // an entry that was not bound.
    if (entry == nullptr || entry != shown || descriptionObject == nullptr || descriptionText == nullptr)
        return;
    scriptrt::String* text = entry->GetDescription();
    const bool any = !ScreenText::IsNullOrEmpty(text);
    SetActiveIfChanged(descriptionObject, any);
    if (any)
        descriptionText->set_text(text);
}

void ItemEntryCard::ApplyDisplayType(int32_t type)
{
    ItemEntryView::ApplyDisplayType(type);
    if (mainButton == nullptr)
        return;
    // Types 1, 3 and 4 give a disabled button, and so does a completed item that is permanent.
    const bool enabled = type == 0 || (type == 2 && entry != nullptr && !entry->IsPermanent());
    // A tree binds many cards at once: the button is touched only where its state changes.
    if (mainButton->get_interactable() != enabled)
        mainButton->set_interactable(enabled);
    scriptrt::String* caption = type == 2 ? secondaryCaption : primaryCaption;
    // This compares string objects, not their characters. It works as a change test because both
    // captions are kept after their first lookup.
    if (mainButtonCaption != nullptr && mainButtonCaption->get_text() != caption)
        mainButtonCaption->set_text(caption);
    VantoEngine::UI::Graphic* graphic = mainButton->get_targetGraphic();
    if (graphic == nullptr)
        return;
    VantoEngine::Color colour = enabled ? enabledColour : disabledColour;
    // Whether the player can do it now, always in white and grey.
    if (Nation* player = entry != nullptr ? GetSessionPlayerNation() : nullptr)
    {
        bool white = enabled;
        // Tint and interactivity can differ: an item of type 0 for which CanStart is false has an
        // enabled button drawn grey. Likewise a completed, non-permanent item stays enabled but
        // turns grey while CanRevoke is false.
        if (entry->IsCompleted())
            white = !entry->IsPermanent() && entry->CanRevoke(player);
        else if (type == 0)
            white = entry->CanStart(player);
        colour = white ? kCanColour : kCannotColour;
    }
    // The graphic is written only on a real change, for the same reason as the button above.
    if (graphic->get_color() != colour)
        graphic->set_color(colour);
}

SCRIPTRT_CLASS(ItemEntryCard, "Game.dll", "Game", "ItemEntryCard", ItemEntryView)
{
    using Self = ItemEntryCard;
    c.AddField("primaryCaptionKey", &Self::primaryCaptionKey);
    c.AddField("secondaryCaptionKey", &Self::secondaryCaptionKey);
    c.AddField("enabledColour", &Self::enabledColour);
    c.AddField("disabledColour", &Self::disabledColour);
    c.AddField("mainButton", &Self::mainButton);
    c.AddField("mainButtonCaption", &Self::mainButtonCaption);
    c.AddField("descriptionObject", &Self::descriptionObject);
    c.AddField("descriptionText", &Self::descriptionText);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
