/*
 * Runs one row of the save and load window, from filling its labels to acting on its buttons. The
 * window is given through SetWindow before Setup, because the manager that knows the quick-save
 * names is reached through it. Overwriting and deleting happen in two steps: the Ask method opens
 * a popup holding a delegate bound to this item, and the delegate later calls the method that does
 * the work. Loading first checks the content pack, then either loads in place or goes through the
 * scene flow, depending on the session's state.
 */
#include "Game/UI/SaveLoad/SaveSlotItem.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/SaveLoad/CloudSaveLoadWindow.h"
#include "Game/UI/SaveLoad/SaveLoadWindow.h"
#include "Game/UI/Title/LoadingScreen.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// A free function with the item as its first parameter, the form SaveSlotItemAction turns into a
// delegate.
void SaveSlotItemOverwrite(SaveSlotItem* item)
{
    item->Overwrite();
}

void SaveSlotItemDelete(SaveSlotItem* item)
{
    item->Delete();
}

// The function is a template argument and the item is the delegate's target, so one helper serves
// both questions. The cast is unchecked: the class passed in and the type cast to must stay the
// same.
template <auto Function> PopupAction* SaveSlotItemAction(SaveSlotItem* item)
{
    return static_cast<PopupAction*>(scriptrt::DelegateFromFunction<Function>(PopupAction::StaticClass(), item));
}

// A null text blanks the label, so Setup can clear a line that may still show an earlier slot. A
// label that is absent or destroyed is skipped.
void SaveSlotItemSetText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(text != nullptr ? text : scriptrt::StringNew(""));
}

// Content pack on: the game's option 1.
bool SaveSlotItemPackApplied()
{
    // Read on each call, so TryLoad goes by the setting at the moment of the click, not by what
    // Setup last displayed.
    return DebugOptions::HasFlag(DebugOptions::kChainEvents);
}
} // namespace

// Runs as the managed constructor, registered below as ".ctor". Keys are stored instead of
// finished texts, so the lookup happens each time a caption or question is shown.
void SaveSlotItem::Construct()
{
    loadCaptionKey = scriptrt::StringNew(Keys::kSaveLoadLoadCaptionKey);
    saveCaptionKey = scriptrt::StringNew(Keys::kSaveLoadSaveCaptionKey);
    deleteTitleKey = scriptrt::StringNew(Keys::kSaveLoadDeleteTitleKey);
    deleteTextKey = scriptrt::StringNew(Keys::kSaveLoadDeleteTextKey);
    overwriteTitleKey = scriptrt::StringNew(Keys::kSaveLoadOverwriteTitleKey);
    overwriteTextKey = scriptrt::StringNew(Keys::kSaveLoadOverwriteTextKey);
}

// With a null slot only the two fields change and the labels stay as they were. Without a window
// or its manager the quick saves cannot be recognised and appear under their plain file names.
void SaveSlotItem::Setup(SaveSlot* shown, bool mode)
{
    slot = shown;
    saveMode = mode;
    if (slot == nullptr)
        return;
    const std::string file = scriptrt::StringToUTF8(slot->GetFileName());
    SaveGameManager* manager = listener != nullptr ? listener->GetManager() : nullptr;
    if (manager != nullptr && file == manager->GetAutosaveSlotName())
        SaveSlotItemSetText(nameLabel, TextTable::LookUp(Keys::kSaveLoadQuickSaveKey));
    else if (manager != nullptr && file == manager->GetBackupSlotName())
        SaveSlotItemSetText(nameLabel, TextTable::LookUp(Keys::kSaveLoadPreviousQuickSaveKey));
    else
        SaveSlotItemSetText(nameLabel, slot->GetFileName());

    // Kind 2 has no game of its own to describe.
    if (slot->GetKind() == 2)
        SaveSlotItemSetText(infoLabel, nullptr);
    else
        SaveSlotItemSetText(infoLabel, ScreenText::Fill(Keys::kSaveLoadInfoFormat, ScreenText::Chars(slot->GetText()),
                                                        ScreenText::Chars(slot->nationName),
                                                        ScreenText::Chars(slot->gameDateText)));
    SaveSlotItemSetText(thirdLabel, nullptr);
    SaveSlotItemSetText(fifthLabel, nullptr);
    SaveSlotItemSetText(slotTextLabel, slot->GetText());
    SaveSlotItemSetText(actionLabel, TextTable::LookUp(saveMode ? saveCaptionKey : loadCaptionKey));

    const bool packApplied = SaveSlotItemPackApplied();
    if (VantoEngine::IsAlive(packMarker))
        packMarker->SetActive(packApplied);
    // The indicator lies inside the marker, so it needs setting only while the marker is on. With
    // the pack on, a slot saved without it shows both, and a slot saved with it shows the marker
    // alone.
    if (packApplied && VantoEngine::IsAlive(packIndicator))
        packIndicator->SetActive(!slot->WasSavedWithPack());
}

void SaveSlotItem::OnMainClicked()
{
    if (saveMode)
        AskOverwrite();
    else
        TryLoad();
}

void SaveSlotItem::AskOverwrite()
{
    // Nothing is written yet; the slot is saved over when the popup runs the first delegate.
    PopupWindow::ShowChoice(SaveSlotItemAction<&SaveSlotItemOverwrite>(this), nullptr,
                            TextTable::LookUp(overwriteTitleKey), TextTable::LookUp(overwriteTextKey),
                            SaveLoadWindow::kOverwriteStyle, true, nullptr);
}

void SaveSlotItem::Overwrite()
{
    // The outcome goes to SaveLoadWindow::OnSaveDone, not back to this item, and the window is
    // hidden below without waiting for it here.
    if (slot != nullptr)
        Checked::Ref(SceneFlow::GetInstance(), "the scene flow").SaveWithScreenshot(slot, &SaveLoadWindow::OnSaveDone);
    if (listener != nullptr)
        listener->Hide();
}

void SaveSlotItem::TryLoad()
{
    if (slot == nullptr)
        return;
    // Only one of the four combinations is refused: saved with the pack while the pack is off. A
    // save made without the pack loads either way.
    if (!slot->WasSavedWithPack() || SaveSlotItemPackApplied())
    {
        Load();
        return;
    }
    // The notice takes its title, text and icon from the window, so here the window is required,
    // while Load can do without one.
    SaveLoadWindow& window = Checked::Ref(listener, "the save and load window");
    SaveLoadWindow::ShowNotice(window.GetPackSaveTitleKey(),
                               scriptrt::StringToUTF8(TextTable::LookUp(window.GetPackSaveTextKey())),
                               window.GetPackSaveIcon());
}

void SaveSlotItem::Load()
{
    if (slot == nullptr)
        return;
    // Hidden before the load begins, so the notice about a refused save comes after this window
    // has been told to close.
    if (listener != nullptr)
        listener->Hide();
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the current game session");
    if (session.GetGameState() == GameSession::kStatePlaying)
    {
        // In place: the file is parsed whole before anything changes, so a refused save leaves the
        // running game as it was, which a trip through the transition scene would already have ended.
        const SaveResult loaded = Checked::Ref(session.GetSaveGames(), "the save games").LoadSlot(slot);
        if (!loaded.ok)
            SaveLoadWindow::ShowNotice(scriptrt::StringNew(Keys::kSaveLoadLoadFailedTitleKey), loaded.message, nullptr);
        // Leaves after success as well as failure: a game loaded in place needs no scene change.
        return;
    }
    // The playing state was dealt with above, so only a load from the menu goes on to the scene
    // flow.
    if (session.GetGameState() != GameSession::kStateMenu)
        return;
    // The title's own loading screen covers the scene change; the game scene hides it once the loaded
    // game runs.
    if (LoadingScreen* loading = LoadingScreen::GetInstance())
        loading->Show();
    Checked::Ref(SceneFlow::GetInstance(), "the scene flow").LoadSavedGame(slot);
}

void SaveSlotItem::AskDelete()
{
    PanelManager* panels = PanelManager::GetInstance();
    // A queue can only come from a live panel manager, so once it is known not to be null, panels
    // is used below without another check.
    WindowQueue* queue = VantoEngine::IsAlive(panels) ? panels->GetWindowQueue() : nullptr;
    if (queue == nullptr || !queue->IsIdle())
        return;
    // A popup still on screen is closed first to make room for this question.
    if (PopupWindow* popup = panels->GetPopupWindow(); VantoEngine::IsAlive(popup) && popup->IsShown())
        popup->Hide();
    PopupWindow::ShowChoice(SaveSlotItemAction<&SaveSlotItemDelete>(this), nullptr, TextTable::LookUp(deleteTitleKey),
                            TextTable::LookUp(deleteTextKey), SaveLoadWindow::kDeleteStyle, true, nullptr);
}

// Called by the popup's delegate some time after the question was asked, so the slot and the
// window are checked here again.
void SaveSlotItem::Delete()
{
    if (slot == nullptr || listener == nullptr)
        return;
    // The result is dropped on purpose; the list is refreshed whether or not the file was deleted.
    if (SaveGameManager* manager = listener->GetManager())
        (void)manager->DeleteSlot(scriptrt::StringToUTF8(slot->GetFileName()));
    listener->RefreshList();
}

void SaveSlotItem::SetFirstButtonInteractable(bool value)
{
    if (VantoEngine::IsAlive(firstButton))
        firstButton->set_interactable(value);
}

void SaveSlotItem::SetSecondButtonInteractable(bool value)
{
    if (VantoEngine::IsAlive(secondButton))
        secondButton->set_interactable(value);
}

void SaveSlotItem::OnUploadClicked()
{
    // The cast gives null for a window that is not the cloud one, and for no window, so the click
    // then does nothing.
    if (auto* cloud = dynamic_cast<CloudSaveLoadWindow*>(listener); VantoEngine::IsAlive(cloud))
        cloud->Upload(this);
}

void SaveSlotItem::SetUploadInteractable(bool value)
{
    if (VantoEngine::IsAlive(uploadButton))
        uploadButton->set_interactable(value);
}

// The quoted names are how the script runtime finds these members, so a C++ member can be renamed
// freely but its string cannot. The slot, the mode and the window are not registered, being set at
// run time by Setup and SetWindow.
SCRIPTRT_CLASS(SaveSlotItem, "Game.dll", "Game", "SaveSlotItem", NationComponent)
{
    using Self = SaveSlotItem;
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("infoLabel", &Self::infoLabel);
    c.AddField("thirdLabel", &Self::thirdLabel);
    c.AddField("slotTextLabel", &Self::slotTextLabel);
    c.AddField("fifthLabel", &Self::fifthLabel);
    c.AddField("actionLabel", &Self::actionLabel);
    c.AddField("packMarker", &Self::packMarker);
    c.AddField("packIndicator", &Self::packIndicator);
    c.AddField("loadCaptionKey", &Self::loadCaptionKey);
    c.AddField("saveCaptionKey", &Self::saveCaptionKey);
    c.AddField("deleteTitleKey", &Self::deleteTitleKey);
    c.AddField("deleteTextKey", &Self::deleteTextKey);
    c.AddField("overwriteTitleKey", &Self::overwriteTitleKey);
    c.AddField("overwriteTextKey", &Self::overwriteTextKey);
    c.AddField("firstButton", &Self::firstButton);
    c.AddField("secondButton", &Self::secondButton);
    c.AddField("uploadButton", &Self::uploadButton);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnMainClicked>("OnMainClicked");
    c.AddMethod<&Self::AskDelete>("AskDelete");
    c.AddMethod<&Self::OnUploadClicked>("OnUploadClicked");
}
} // namespace Game
