#pragma once

// How the notification screens show each notification style (a notification's type id) and where each
// channel's bar stands (scene data the screens read through the manager): a style's icon, tooltip text
// key, highlight and blink flags and the item prefab of the bars; a channel's icon, tooltip key and place.

#include <cstdint>

#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GameObject;
class Sprite;
} // namespace VantoEngine

namespace Game
{
class NotificationStyle : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NotificationStyle)
public:
    static NotificationStyle* New(int32_t number);

    int32_t number = 0;
    VantoEngine::Sprite* icon = nullptr;
    scriptrt::String* tooltipKey = nullptr;
    bool highlight = false;
    // The bars' item for the style; none: the catalogue's default.
    VantoEngine::GameObject* prefab = nullptr;
    bool blink = false;
};

class NotificationChannel : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NotificationChannel)
public:
    static NotificationChannel* New(int32_t channel, VantoEngine::Sprite* icon, scriptrt::String* tooltipKey,
                                    VantoEngine::Vector3 position);

    int32_t channel = 0;
    VantoEngine::Sprite* icon = nullptr;
    scriptrt::String* tooltipKey = nullptr;
    // The bar's place under the bar stack.
    VantoEngine::Vector3 position{};
};

class NotificationStyleCatalogue : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NotificationStyleCatalogue)
public:
    static NotificationStyleCatalogue* New();

    scriptrt::List<NotificationStyle*>* styles = nullptr;
    scriptrt::List<NotificationChannel*>* channels = nullptr;
    VantoEngine::GameObject* defaultPrefab = nullptr;

    // The style of the number; an empty style (no icon, no key, no flags, no prefab) when it has none.
    NotificationStyle* GetStyle(int32_t number);
    // None for a channel without a record.
    NotificationChannel* FindChannel(int32_t channel) const;
    scriptrt::List<NotificationChannel*>* GetChannels() const { return channels; }
    VantoEngine::GameObject* GetDefaultPrefab() const { return defaultPrefab; }

    // What GetStyle gives for a number without a style, made on first need.
    NotificationStyle* emptyStyle = nullptr;
};
} // namespace Game
