/*
 * Ties a HUD icon to one notification and to the session's manager, text table and player nation.
 * Setup takes these references, Update runs the base update and then Refresh each frame, and Click
 * passes on to the notification. For the tooltip, KeepTooltipLines stores lines ahead of time and
 * ShowTooltip writes the kind's title and these lines into the shared panel, so changed lines show
 * only once the panel is filled again.
 */
#include "Game/UI/Notifications/NotificationIcon.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationIconSet.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
// The session references are renewed even for a null notification, which is how the icon strip
// binds its standing icons; without a session, manager and nation become null. The early return
// and a type with no icon both leave the current picture in place.
void NotificationIcon::Setup(Notification* bound)
{
    notification = bound;
    const GameSession* session = GameSession::GetCurrent();
    manager = session != nullptr ? session->GetNotifications() : nullptr;
    playerNation = session != nullptr ? session->GetPlayerNation() : nullptr;
    textTable = TextTable::GetInstance();
    if (bound == nullptr || iconImage == nullptr || !VantoEngine::IsAlive(manager) || manager->iconSet == nullptr)
        return;
    if (VantoEngine::Sprite* sprite = manager->iconSet->Get(bound->GetTypeId()))
        iconImage->set_sprite(sprite);
}

// A derived class has to override this before the strip makes icons from its prefab.
bool NotificationIcon::Shows(Notification*)
{
    return false;
}

void NotificationIcon::Update()
{
    NationComponent::Update();
    Refresh();
}

void NotificationIcon::Click()
{
    if (notification != nullptr)
        notification->Activate();
}

bool NotificationIcon::ShowTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    if (!VantoEngine::IsAlive(panel))
        return false;
    panel->Clear();
    panel->ShowText(GetKindText());
    AddTooltipLines(tooltipLines);
    return true;
}

void NotificationIcon::AddTooltipLines(const GameList<scriptrt::String*>& lines)
{
    TooltipPanel* panel = GetTooltipPanel();
    if (!VantoEngine::IsAlive(panel))
        return;
    for (scriptrt::String* line : lines)
        panel->AddLine(line, nullptr, false);
}

void NotificationIcon::KeepTooltipLines(scriptrt::String* text)
{
    tooltipLines.clear();
    scriptrt::TypedArray<scriptrt::String*>* lines = SplitLines(text != nullptr ? text : scriptrt::StringNew(""));
    for (size_t i = 0; i < lines->Length(); ++i)
        tooltipLines.push_back((*lines)[i]);
}

void NotificationIcon::RefreshOwnTooltip()
{
    if (VantoEngine::IsAlive(GetTooltipPanel()))
        RefreshTooltip();
}

scriptrt::String* NotificationIcon::GetKindText() const
{
    if (kindKey == nullptr)
        return scriptrt::StringNew("");
    return VantoEngine::IsAlive(textTable) ? textTable->Get(kindKey) : kindKey;
}

float NotificationIcon::GetProgress()
{
    return progressImage != nullptr ? progressImage->get_fillAmount() : 0.0f;
}

void NotificationIcon::SetProgress(float value)
{
    // Writing only on a change lets a caller set the progress every frame without touching the
    // image needlessly.
    if (progressImage != nullptr && progressImage->get_fillAmount() != value)
        progressImage->set_fillAmount(value);
}

SCRIPTRT_CLASS(NotificationIcon, "Game.dll", "Game", "NotificationIcon", NationComponent)
{
    using Self = NotificationIcon;
    // Only the scene's fields are registered here; the notification and the session references are
    // filled in by Setup.
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("progressImage", &Self::progressImage);
    c.AddField("kindKey", &Self::kindKey);
    c.AddMethod<&Self::Update>("Update", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::Click>("Click", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace Game
