/*
 * Creates the producer in the script runtime and hands it its manager, nation and registry through
 * Bind.
 */
#include "Game/Rules/Notifications/ModuleAlertProducer.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ModuleAlertProducer* ModuleAlertProducer::New(NotificationManager* manager, Nation* player, WorldRegistry* registry)
{
    auto* producer = static_cast<ModuleAlertProducer*>(scriptrt::ObjectNew(StaticClass()));
    // ObjectNew takes only the class, so the references are bound before the caller gets the
    // producer.
    producer->Bind(manager, player, registry);
    return producer;
}

SCRIPTRT_CLASS(ModuleAlertProducer, "Game.dll", "Game", "ModuleAlertProducer", NotificationSource) {}
} // namespace Game
