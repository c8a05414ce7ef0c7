/*
 * Keeps the help panel's height in step with the screen and finds its entries by name. Awake
 * publishes the panel in a file-level pointer and makes sure there is a list, Start binds the
 * links, Update passes the screen height to FitTo, and OnDestroy withdraws the pointer. Binding,
 * setting the owner and showing by name walk the same list, which may be null or hold destroyed
 * entries, so each walk checks for both.
 */
#include "Game/UI/Foundation/HelpEntryPanel.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/ScreenLink.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace Game
{
namespace
{
HelpEntryPanel* s_HelpEntryPanel = nullptr;
} // namespace

void HelpEntry::Show()
{
    get_gameObject()->SetActive(true);
}

HelpEntryPanel* HelpEntryPanel::GetInstance()
{
    // A destroyed panel reads as none, even if the pointer still holds its address.
    return VantoEngine::IsAlive(s_HelpEntryPanel) ? s_HelpEntryPanel : nullptr;
}

void HelpEntryPanel::Awake()
{
    s_HelpEntryPanel = this;
    // A list that came with the scene is kept; only a missing one is made.
    if (entries == nullptr)
        entries = scriptrt::List<HelpEntry*>::New();
    const GameSession* session = GameSession::GetCurrent();
    // Disabling stops the frame updates, and so the resizing, but the panel stays published and
    // can still show entries. Without a session it stays enabled.
    if (session != nullptr && session->UsesTouchInput())
        set_enabled(false);
}

void HelpEntryPanel::OnDestroy()
{
    // A newer panel may have taken the pointer since, and the end of an older one must not clear
    // it.
    if (s_HelpEntryPanel == this)
        s_HelpEntryPanel = nullptr;
}

void HelpEntryPanel::Update()
{
    FitTo(VantoEngine::Screen::get_height());
}

void HelpEntryPanel::FitTo(int32_t screenHeight)
{
    // The stored height starts at 0, so the first real height is applied. A later change of margin
    // or scale alone has no effect until the screen height changes.
    if (screenHeight == lastScreenHeight)
        return;
    float scale = 1.0f;
    if (GameSession::IsMobilePlatform() && DisplaySettings::HasInstance())
    {
        const DisplaySettings* display = DisplaySettings::GetInstance();
        scale = display->GetTouchScale() * display->GetSecondScale();
    }
    VantoEngine::RectTransform* rect =
        VantoEngine::IsAlive(rectangle) ? rectangle : static_cast<VantoEngine::RectTransform*>(get_transform());
    // The scale applies after the margin is taken off: a height of 1024 with margin 300 gives 724
    // at scale 1 and 1086 at scale 1.5. The width is kept.
    rect->set_sizeDelta({rect->get_sizeDelta().x, scale * static_cast<float>(screenHeight - margin)});
    lastScreenHeight = screenHeight;
}

void HelpEntryPanel::BindEntries()
{
    ScreenLinkRegistry* lookup = VantoEngine::IsAlive(links) ? links : ScreenLinkRegistry::GetInstance();
    if (lookup == nullptr)
        return;
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
    {
        HelpEntry* entry = (*entries)[i];
        if (!VantoEngine::IsAlive(entry))
            continue;
        // An entry without a link keeps the binding it had, while a found link replaces it with
        // whatever the registry returns.
        if (ScreenLink* found = entry->GetComponentInChildren<ScreenLink>(true); found != nullptr)
            entry->boundLink = lookup->FindLinkOn(found->get_gameObject());
    }
}

void HelpEntryPanel::SetOwner(GameWindowBase* window)
{
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
        if (HelpEntry* entry = (*entries)[i]; VantoEngine::IsAlive(entry))
            entry->owner = window;
}

void HelpEntryPanel::AddEntries(scriptrt::List<HelpEntry*>* added)
{
    if (entries == nullptr)
        entries = scriptrt::List<HelpEntry*>::New();
    // Entries are appended as they come, without a check for null or duplicates; the walks over
    // the list skip dead ones.
    for (int32_t i = 0; added != nullptr && i < added->Count(); ++i)
        entries->Add((*added)[i]);
}

void HelpEntryPanel::Show(scriptrt::String* name)
{
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
    {
        HelpEntry* entry = (*entries)[i];
        // A destroyed entry is passed over, so a later one of the same name can be shown in its
        // place.
        if (VantoEngine::IsAlive(entry) && scriptrt::StringEquals(entry->entryName, name))
        {
            entry->Show();
            return;
        }
    }
}

SCRIPTRT_CLASS(HelpEntry, "Game.dll", "Game", "HelpEntry", VantoEngine::NovaBehaviour)
{
    c.AddField("entryName", &HelpEntry::entryName);
    c.AddField("owner", &HelpEntry::owner);
    c.AddField("boundLink", &HelpEntry::boundLink);
}

SCRIPTRT_CLASS(HelpEntryPanel, "Game.dll", "Game", "HelpEntryPanel", VantoEngine::NovaBehaviour)
{
    c.AddField("margin", &HelpEntryPanel::margin);
    c.AddField("rectangle", &HelpEntryPanel::rectangle);
    c.AddField("entries", &HelpEntryPanel::entries);
    c.AddField("links", &HelpEntryPanel::links);
    c.AddMethod<&HelpEntryPanel::Awake>("Awake");
    c.AddMethod<&HelpEntryPanel::Start>("Start");
    c.AddMethod<&HelpEntryPanel::OnDestroy>("OnDestroy");
    c.AddMethod<&HelpEntryPanel::Update>("Update");
}
} // namespace Game
