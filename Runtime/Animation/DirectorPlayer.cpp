#include "Runtime/Animation/DirectorPlayer.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

const TypeRecord* DirectorPlayer::GetType() const
{
    return &TypeOf::DirectorPlayer;
}

template <class TransferFunction> void DirectorPlayer::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(DirectorPlayer);

VANTO_REGISTER_ABSTRACT_CLASS(DirectorPlayer, DirectorPlayer);
