/*
 * Makes templates from plain C strings, and alerts from templates. An alert takes over the
 * channel, title and text the template holds at that moment and keeps a pointer to the template
 * for its id, so the template's title and text must be set before alerts are made from it.
 */
#include "Game/Rules/Notifications/NotificationTemplate.h"

#include "Game/Model/Base/Checked.h"

namespace Game
{
NotificationTemplate* NotificationTemplate::New(const char* templateId, int32_t templateChannel,
                                                const char* templateTitleKey, const char* templateTextKey)
{
    auto* made = static_cast<NotificationTemplate*>(scriptrt::ObjectNew(StaticClass()));
    made->id = scriptrt::StringNew(templateId);
    made->channel = templateChannel;
    made->titleKey = scriptrt::StringNew(templateTitleKey);
    made->textKey = scriptrt::StringNew(templateTextKey);
    return made;
}

TemplateNotification* TemplateNotification::New(NotificationTemplate* from)
{
    NotificationTemplate& source = Checked::Ref(from, "the notification template");
    auto* made = static_cast<TemplateNotification*>(scriptrt::ObjectNew(StaticClass()));
    // Init clears the whole record, its title included, so it has to run before the setters below.
    made->Init(kNotificationAlert, source.GetChannel(), kTypeId);
    made->notificationTemplate = from;
    // This is the localised title, not the key; it is null while the template has not been
    // localised.
    made->SetTitle(source.GetTitle());
    made->SetDetail(source.GetText());
    return made;
}

scriptrt::String* TemplateNotification::GetTemplateId() const
{
    return notificationTemplate == nullptr ? nullptr : notificationTemplate->GetId();
}

SCRIPTRT_CLASS(NotificationTemplate, "Game.dll", "Game", "NotificationTemplate", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("id", &NotificationTemplate::id);
    c.AddField("channel", &NotificationTemplate::channel);
    c.AddField("titleKey", &NotificationTemplate::titleKey);
    c.AddField("textKey", &NotificationTemplate::textKey);
    c.AddField("icon", &NotificationTemplate::icon);
    // Title and text stay out of the serialized data because they are derived from the two keys at
    // start-up.
    c.AddField("title", &NotificationTemplate::title, scriptrt::kFieldPublicNotSerialized);
    c.AddField("text", &NotificationTemplate::text, scriptrt::kFieldPublicNotSerialized);
}

SCRIPTRT_CLASS(TemplateNotification, "Game.dll", "Game", "TemplateNotification", Notification)
{
    c.AddField("notificationTemplate", &TemplateNotification::notificationTemplate);
}
} // namespace Game
