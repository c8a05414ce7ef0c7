#include "Runtime/Animation/Avatar.h"

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

const TypeRecord* Avatar::GetType() const
{
    return &TypeOf::Avatar;
}

bool Avatar::IsHuman() const
{
    return m_Avatar != nullptr && m_Avatar->IsHuman();
}

void Avatar::SetAvatarConstant(kinetra::AvatarConstant* avatar, uint32_t size)
{
    m_Avatar = avatar;
    m_AvatarSize = avatar != nullptr ? size : 0;
}

void Avatar::ReleaseRuntimeData()
{
    m_Avatar = nullptr;
    m_AvatarSize = 0;
    m_BlobAllocator.Release();
}

// The rig has no stored form yet: the asset stores its name, and its rig is built in place.
template <class TransferFunction> void Avatar::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(Avatar);

VANTO_REGISTER_CLASS(Avatar, Avatar);
