#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/NamedObject.h"

class MessageIdentifier;

// Base of the animation assets that animators play. It keeps the objects that use it (animators, their
// playables) by instance identifier and tells them when it changes or goes, through the messages their
// classes handle; a user destroyed in between is skipped and forgotten.
class Motion : public NamedObject
{
public:
    explicit Motion(MemLabelIdentifier label) : NamedObject(label) {}
    const TypeRecord* GetType() const override;

    // Adds the user once; later calls for the same object change nothing.
    void AddObjectUser(const Object& user);
    size_t GetObjectUserCount() const { return m_ObjectUsers.size(); }

    void CleanupBeforeDestroy() override;

protected:
    // Sends the message to every user that still exists. A user's handler may add users; they hear
    // the next message.
    void NotifyObjectUsers(const MessageIdentifier& message);

private:
    dynamic_array<int32_t> m_ObjectUsers{kMemAnimation};
};
