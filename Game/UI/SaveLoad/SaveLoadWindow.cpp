/*
 * Runs the in-game save and load window, from opening it in one of two modes to the end of a save.
 * Opening takes the current session's save manager, fills the list with one item for each slot it
 * scanned, stops the clock through a hold and dims the screen; hiding gives hold and dimming back.
 * A save goes from the typed name through an overwrite question and a name check to the scene
 * flow, which reports back through a static callback. The mode must be set before the list is
 * filled or the window shown, since both read it.
 */
#include "Game/UI/SaveLoad/SaveLoadWindow.h"

#include <cstdio>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/SaveLoad/SaveNameRule.h"
#include "Game/UI/SaveLoad/SaveSlotItem.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
scriptrt::String* SaveLoadText(scriptrt::String* key)
{
    return TextTable::LookUp(key);
}

// A null string becomes an empty one, so callers can test for emptiness alone.
std::string SaveLoadUtf8(scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

// A free function so that a popup delegate can be built from it, with the window as the delegate's
// target.
void SaveLoadConfirmOverwrite(SaveLoadWindow* window)
{
    window->ConfirmOverwrite();
}

ModalBackdrop* SaveLoadBackdrop()
{
    PanelManager* panels = PanelManager::GetInstance();
    return VantoEngine::IsAlive(panels) ? panels->GetModalBackdrop() : nullptr;
}
} // namespace

// Registered as the runtime's constructor. The item list has to exist before the first fill, which
// asks for its count without a null check.
void SaveLoadWindow::Construct()
{
    loadTitleKey = scriptrt::StringNew(Keys::kSaveLoadLoadTitleKey);
    saveTitleKey = scriptrt::StringNew(Keys::kSaveLoadSaveTitleKey);
    overwriteTitleKey = scriptrt::StringNew(Keys::kSaveLoadOverwriteTitleKey);
    overwriteTextKey = scriptrt::StringNew(Keys::kSaveLoadOverwriteTextKey);
    packSaveTitleKey = scriptrt::StringNew(Keys::kSaveLoadPackTitleKey);
    packSaveButtonKey = scriptrt::StringNew(Keys::kSaveLoadPackButtonKey);
    packSaveTextKey = scriptrt::StringNew(Keys::kSaveLoadPackTextKey);
    items = scriptrt::List<SaveSlotItem*>::New();
}

void SaveLoadWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetSaveLoadWindow(this);
}

// Null when the panel manager or the window is gone, which lets a save that finishes late find out
// whether there is still a window to update.
SaveLoadWindow* SaveLoadWindow::GetInstance()
{
    PanelManager* panels = PanelManager::GetInstance();
    if (!VantoEngine::IsAlive(panels))
        return nullptr;
    auto* window = dynamic_cast<SaveLoadWindow*>(panels->GetSaveLoadWindow());
    return VantoEngine::IsAlive(window) ? window : nullptr;
}

void SaveLoadWindow::Open(bool mode)
{
    // Opened here, closed by Hide: a window that only opened it would leave the screen dimmed.
    if (ModalBackdrop* backdrop = SaveLoadBackdrop(); backdrop != nullptr && !IsShown())
        backdrop->Open();
    // Taken anew on each opening, so the window works on the session that is current now and not
    // on one a load has replaced.
    manager = Checked::Ref(GameSession::GetCurrent(), "the current game session").GetSaveGames();
    saveMode = mode;
    if (VantoEngine::IsAlive(saveRow))
        saveRow->SetActive(mode);
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(SaveLoadText(mode ? saveTitleKey : loadTitleKey));
    // Filled before showing, so the items are already in place when the window appears. If the
    // window is still inactive here, the scroll to the top is left to OnShown.
    RefreshList();
    Show();
}

void SaveLoadWindow::Show()
{
    clockHold.Take(*this);
    GameWindowBase::Show();
    OnShown();
}

void SaveLoadWindow::OnShown()
{
    GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    // Only save mode proposes a name, made of the nation's name and the game date; load mode
    // leaves the field alone.
    if (saveMode && Nation::IsAlive(player) && VantoEngine::IsAlive(nameField))
    {
        const GameClock& clock = Checked::Ref(session->GetClock(), "the game clock");
        char date[48];
        std::snprintf(date, sizeof(date), Keys::kSaveLoadDateFormat, clock.GetYear(), clock.GetMonth(),
                      clock.GetDayOfMonth());
        const std::u16string dateText = ScreenText::Utf16(date);
        // The nation's name is the player's own typing: the default name keeps only what a typed one may.
        nameField->set_text(
            CleanName(ScreenText::Fill(Keys::kSaveLoadNameFormat, ScreenText::Chars(NationName(player)), dateText)));
    }
    StartCoroutine(ScrollToTop());
}

// Sets the scrollbar to its top value at the end of two frames in a row, so a layout pass that
// moves it after the first is corrected by the second. The scrollbar is tested after each wait
// because the window may be destroyed in between.
scriptrt::Enumerator SaveLoadWindow::ScrollToTop()
{
    for (int frame = 0; frame < 2; ++frame)
    {
        co_yield VantoEngine::WaitForEndOfFrame::New();
        if (VantoEngine::IsAlive(scrollbar))
            scrollbar->set_value(1.0f);
    }
}

// Does nothing until an opening has set the manager. The coroutine is started only on an active
// window, as an inactive object cannot run one.
void SaveLoadWindow::RefreshList()
{
    if (manager == nullptr)
        return;
    manager->ScanSlots();
    FillList(GetListParent(), itemPrefab);
    if (get_isActiveAndEnabled())
        StartCoroutine(ScrollToTop());
}

// Items are reused and the list never shrinks. With 2 items and 5 slots, three more are created;
// with 5 items and 3 slots, items 0 to 2 are set up again and items 3 and 4 are switched off.
void SaveLoadWindow::FillList(VantoEngine::Transform* parent, SaveSlotItem* prefab)
{
    const GameList<SaveSlot*>& slots = manager->GetSlots();
    const auto count = static_cast<int32_t>(slots.size());
    while (items->Count() < count)
        CreateItem(parent, prefab);
    for (int32_t i = 0; i < items->Count(); ++i)
    {
        SaveSlotItem* item = (*items)[i];
        item->get_gameObject()->SetActive(i < count);
        if (i < count)
            item->Setup(slots[static_cast<size_t>(i)], saveMode);
    }
}

SaveSlotItem* SaveLoadWindow::CreateItem(VantoEngine::Transform* parent, SaveSlotItem* prefab)
{
    auto* item = VantoEngine::Object::Instantiate<SaveSlotItem>(&Checked::Ref(prefab, "the save slot item prefab"));
    // False keeps the item's local placement rather than its world position, so it lines up under
    // the new parent.
    item->get_transform()->SetParent(parent, false);
    item->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    item->SetWindow(this);
    items->Add(item);
    return item;
}

// Without force, a name that already has a slot only raises the question and returns; nothing is
// written. With force that test is skipped, but the name check below still applies.
void SaveLoadWindow::Save(bool force)
{
    if (manager == nullptr || !VantoEngine::IsAlive(nameField))
        return;
    const std::string name = SaveLoadUtf8(nameField->get_text());
    if (name.empty())
        return;
    if (!force && manager->SlotExists(name))
    {
        AskOverwrite();
        return;
    }
    const std::string problem = SaveNameRule::Problem(name, manager->GetSaveFolder());
    // A slot is requested only for a name without a problem, so a bad name creates none. Both a
    // bad name and a refused slot end in the notice, and the window stays open with the typed
    // text.
    SaveSlot* slot = problem.empty() ? manager->GetOrCreateSlot(name) : nullptr;
    if (slot == nullptr)
    {
        ShowNotice(scriptrt::StringNew(Keys::kSaveLoadSaveFailedTitleKey),
                   "the slot name \"" + name + "\" is not valid: " + problem, nullptr);
        return;
    }
    // The callback is static and looks the window up again, so it does not depend on this window
    // outliving the save.
    Checked::Ref(SceneFlow::GetInstance(), "the scene flow").SaveWithScreenshot(slot, &SaveLoadWindow::OnSaveDone);
}

void SaveLoadWindow::AskOverwrite()
{
    PopupWindow::ShowChoice(static_cast<PopupAction*>(scriptrt::DelegateFromFunction<&SaveLoadConfirmOverwrite>(
                                PopupAction::StaticClass(), this)),
                            nullptr, SaveLoadText(overwriteTitleKey), SaveLoadText(overwriteTextKey), kOverwriteStyle,
                            true, nullptr);
}

// A failure is reported even if the window is gone. The window is not hidden then, since Hide
// would also take down the notice just shown.
void SaveLoadWindow::OnSaveDone(SaveSlot* slot, const SaveResult& result)
{
    SaveLoadWindow* window = GetInstance();
    if (!result.ok)
    {
        ShowNotice(scriptrt::StringNew(Keys::kSaveLoadSaveFailedTitleKey), result.message, nullptr);
        if (window != nullptr && window->manager != nullptr)
            window->RefreshList();
        return;
    }
    if (window != nullptr)
        window->OnSaved(slot);
}

void SaveLoadWindow::OnSaved(SaveSlot* slot)
{
    ClearName();
    if (manager == nullptr)
        return;
    manager->ScanSlots();
    if (slot != nullptr)
        slot->FillFromGame();
    RefreshList();
    Hide();
}

void SaveLoadWindow::ClearName()
{
    if (VantoEngine::IsAlive(nameField))
        nameField->set_text(scriptrt::StringNew(""));
}

// Returns a new string each time, so callers must compare contents, not pointers.
scriptrt::String* SaveLoadWindow::CleanName(scriptrt::String* text)
{
    const std::string name = SaveNameRule::Clean(SaveLoadUtf8(text));
    return scriptrt::StringNewLen(name.data(), name.size());
}

// Writing the cleaned text raises this handler a second time; that pass finds field and cleaned
// text equal and stops. This relies on cleaning an already clean name leaving it unchanged.
void SaveLoadWindow::OnNameChanged(scriptrt::String* text)
{
    if (!VantoEngine::IsAlive(nameField))
        return;
    scriptrt::String* cleaned = CleanName(text);
    // The field tells of its own change again: a clean text is left as it is.
    if (SaveLoadUtf8(cleaned) != SaveLoadUtf8(nameField->get_text()))
        nameField->set_text(cleaned);
}

void SaveLoadWindow::Hide()
{
    // Read before the base class hides the window. Hiding an already hidden window then leaves the
    // backdrop alone, matching Open, which opens it only when the window was not shown.
    const bool wasShown = IsShown();
    GameWindowBase::Hide();
    // Closed over the game menu, which stays open: its own hold keeps the clock stopped.
    clockHold.Give(*this);
    if (ModalBackdrop* backdrop = SaveLoadBackdrop(); backdrop != nullptr && wasShown)
        backdrop->Close();
    // An overwrite question or notice still on screen goes with the window, so no answer can
    // arrive for a closed one.
    PanelManager* panels = PanelManager::GetInstance();
    PopupWindow* popup = VantoEngine::IsAlive(panels) ? panels->GetPopupWindow() : nullptr;
    if (VantoEngine::IsAlive(popup) && popup->IsShown())
        popup->Hide();
}

// The title is a key and is looked up; the text is shown as given.
void SaveLoadWindow::ShowNotice(scriptrt::String* titleKey, const std::string& text, VantoEngine::Sprite* icon)
{
    PopupWindow::ShowMessage(nullptr, SaveLoadText(titleKey), scriptrt::StringNew(text.c_str()), 0, true, icon,
                             nullptr);
}

// Fields and methods are reached by these strings, so renaming a C++ member must leave its string
// alone unless the users of that name change too.
SCRIPTRT_CLASS(SaveLoadWindow, "Game.dll", "Game", "SaveLoadWindow", GameWindowBase)
{
    using Self = SaveLoadWindow;
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("saveRow", &Self::saveRow);
    c.AddField("nameField", &Self::nameField);
    c.AddField("itemParent", &Self::itemParent);
    c.AddField("scrollbar", &Self::scrollbar);
    c.AddField("loadTitleKey", &Self::loadTitleKey);
    c.AddField("saveTitleKey", &Self::saveTitleKey);
    c.AddField("overwriteTitleKey", &Self::overwriteTitleKey);
    c.AddField("overwriteTextKey", &Self::overwriteTextKey);
    c.AddField("packSaveTitleKey", &Self::packSaveTitleKey);
    c.AddField("packSaveButtonKey", &Self::packSaveButtonKey);
    c.AddField("packSaveTextKey", &Self::packSaveTextKey);
    c.AddField("packSaveIcon", &Self::packSaveIcon);
    c.AddField("itemPrefab", &Self::itemPrefab);
    c.AddMethod<&Self::Construct>(".ctor");
    // The names the title screen and the game menu send through the window's panel slot.
    c.AddMethod<&Self::OpenLoad>("OpenForLoad");
    c.AddMethod<&Self::OpenSave>("OpenForSave");
    c.AddMethod<&Self::SaveTyped>("SaveTyped");
    c.AddMethod<&Self::ConfirmOverwrite>("ConfirmOverwrite");
    c.AddMethod<&Self::ClearName>("ClearName");
    c.AddMethod<&Self::OnNameChanged>("OnNameChanged");
    c.AddMethod<&Self::Hide>("Hide");
}
} // namespace Game
