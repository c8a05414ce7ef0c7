#pragma once

#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/UserList.h"

class MessageIdentifier;

// Base of the animation assets that animators play (clips, blend trees). Its user list links it with
// the controllers and playables that use it, so that a change or its end reaches them.
class Motion : public NamedObject
{
public:
    explicit Motion(MemLabelIdentifier label) : NamedObject(label) {}
    const TypeRecord* GetType() const override;

    UserList& GetUserList() { return m_Users; }
    // To every user whose class handles the message; a user destroyed meanwhile has unlinked itself.
    void NotifyUsers(const MessageIdentifier& message) { m_Users.SendNotification(message); }

    void CleanupBeforeDestroy() override;

private:
    UserList m_Users{this};
};
