#pragma once

// Scene-set notifications that rules post and withdraw by id, and the alerts made from them.

#include <cstdint>

#include "Game/Rules/Notifications/Notification.h"
#include "ScriptingAPI/Core/Object.h"

namespace Game
{
class NotificationTemplate : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NotificationTemplate)
public:
    static NotificationTemplate* New(const char* id, int32_t channel, const char* titleKey, const char* textKey);

    scriptrt::String* GetId() const { return id; }
    int32_t GetChannel() const { return channel; }
    scriptrt::String* GetTitleKey() const { return titleKey; }
    scriptrt::String* GetTextKey() const { return textKey; }
    VantoEngine::Object* GetIcon() const { return icon; }
    scriptrt::String* GetTitle() const { return title; }
    void SetTitle(scriptrt::String* value) { title = value; }
    scriptrt::String* GetText() const { return text; }
    void SetText(scriptrt::String* value) { text = value; }

    scriptrt::String* id = nullptr;
    int32_t channel = 0;
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* textKey = nullptr;
    VantoEngine::Object* icon = nullptr;
    scriptrt::String* title = nullptr; // localised at start-up
    scriptrt::String* text = nullptr;  // localised at start-up
};

// An alert made from a template: the template's channel is its category.
class TemplateNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(TemplateNotification)
public:
    static constexpr int32_t kTypeId = 33;

    static TemplateNotification* New(NotificationTemplate* from);

    NotificationTemplate* GetTemplate() const { return notificationTemplate; }
    // (also called GetTemplateName) The template's id.
    scriptrt::String* GetTemplateId() const;
    // Done: the next sweep of the notification manager takes it away.
    void Complete() { MarkDone(true); }

    NotificationTemplate* notificationTemplate = nullptr;
};
} // namespace Game
