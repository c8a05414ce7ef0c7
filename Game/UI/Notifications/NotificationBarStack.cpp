#include "Game/UI/Notifications/NotificationBarStack.h"

#include <string>

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationStyleCatalogue.h"
#include "Game/UI/Notifications/NotificationBar.h"
#include "Packages/WidgetKit/KitTools.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
void NotificationBarStack::Update()
{
    if (!barsMade)
        MakeBars();
}

void NotificationBarStack::MakeBars()
{
    if (barsMade)
        return;
    const GameSession* session = GameSession::GetCurrent();
    manager = session != nullptr ? session->GetNotifications() : nullptr;
    if (!VantoEngine::IsAlive(manager) || !VantoEngine::IsAlive(barPrefab))
        return;
    barsMade = true;
    // The bars and their items read the styles through the manager, as every notification screen does. A
    // scene's manager whose catalogue names no channel (an empty record stored with it) takes the HUD's.
    const NotificationStyleCatalogue* own = manager->GetStyleCatalogue();
    if (own == nullptr || own->GetChannels() == nullptr || own->GetChannels()->Count() == 0)
        manager->SetStyleCatalogue(hudCatalogue);
    const NotificationStyleCatalogue* catalogue = manager->GetStyleCatalogue();
    scriptrt::List<NotificationChannel*>* channels = catalogue != nullptr ? catalogue->GetChannels() : nullptr;
    if (channels == nullptr)
        return;
    for (int32_t i = 0; i < channels->Count(); ++i)
    {
        VantoEngine::GameObject* made = WidgetKit::KitTools::AddChild(get_gameObject(), barPrefab);
        // Named by its channel, so that each bar has a path of its own.
        made->set_name(scriptrt::StringNew(("Bar" + std::to_string((*channels)[i]->channel)).c_str()));
        made->SetActive(true);
        auto* bar = made->GetComponent<NotificationBar>();
        if (bar == nullptr)
            continue;
        bar->SetChannel((*channels)[i]->channel);
        bar->ApplyChannel();
    }
}

SCRIPTRT_CLASS(NotificationBarStack, "Game.dll", "Game", "NotificationBarStack", VantoEngine::NovaBehaviour)
{
    using Self = NotificationBarStack;
    c.AddField("barPrefab", &Self::barPrefab);
    c.AddField("hudCatalogue", &Self::hudCatalogue);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
