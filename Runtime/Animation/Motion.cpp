#include "Runtime/Animation/Motion.h"

#include <algorithm>

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"

const TypeRecord* Motion::GetType() const
{
    return &TypeOf::Motion;
}

void Motion::AddObjectUser(const Object& user)
{
    const int32_t instanceID = user.GetInstanceID();
    if (std::find(m_ObjectUsers.begin(), m_ObjectUsers.end(), instanceID) == m_ObjectUsers.end())
        m_ObjectUsers.push_back(instanceID);
}

void Motion::NotifyObjectUsers(const MessageIdentifier& message)
{
    // Users are resolved one by one from a copy: a handler may destroy other users or add new ones.
    dynamic_array<int32_t> users(m_ObjectUsers);
    MessageHandler& handler = GetMessageHandler();
    for (const int32_t instanceID : users)
    {
        if (Object* user = FindObjectInRegistry(instanceID))
            handler.SendMessageIfSupported(user, user->GetCachedTypeIndex(), message, MessageData());
    }
    const int32_t* kept =
        std::remove_if(m_ObjectUsers.begin(), m_ObjectUsers.end(),
                       [](int32_t instanceID) { return FindObjectInRegistry(instanceID) == nullptr; });
    m_ObjectUsers.resize_uninitialized(static_cast<size_t>(kept - m_ObjectUsers.begin()));
}

void Motion::CleanupBeforeDestroy()
{
    m_ObjectUsers.clear();
    NamedObject::CleanupBeforeDestroy();
}

VANTO_REGISTER_ABSTRACT_CLASS(Motion, Motion);
