#pragma once

#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

// Defines, in the class's .cpp after its Transfer template, the six entry points declared by
// VANTO_DECLARE_TRANSFERS and instantiates Transfer for every kind, so that derived classes can
// call the base part. The type-tree generator gets the root "Base" here; the checked reader
// opens that root itself.
#define VANTO_IMPLEMENT_TRANSFERS(Class)                                                                               \
    void Class::TransferWrite(StreamWriter& transfer)                                                                  \
    {                                                                                                                  \
        Transfer(transfer);                                                                                            \
    }                                                                                                                  \
    void Class::TransferRead(StreamReader& transfer)                                                                   \
    {                                                                                                                  \
        Transfer(transfer);                                                                                            \
    }                                                                                                                  \
    void Class::TransferRemap(ReferenceRemapper& transfer)                                                             \
    {                                                                                                                  \
        Transfer(transfer);                                                                                            \
    }                                                                                                                  \
    void Class::TransferSwappedRead(SwappedStreamReader& transfer)                                                     \
    {                                                                                                                  \
        Transfer(transfer);                                                                                            \
    }                                                                                                                  \
    void Class::TransferSafeRead(TypeTreeSafeReader& transfer)                                                         \
    {                                                                                                                  \
        Transfer(transfer);                                                                                            \
    }                                                                                                                  \
    void Class::TransferTypeTree(TypeTreeGenerator& transfer)                                                          \
    {                                                                                                                  \
        transfer.BeginTransfer("Base", GetType()->className, this, 0);                                                 \
        Transfer(transfer);                                                                                            \
        transfer.EndTransfer();                                                                                        \
    }                                                                                                                  \
    template void Class::Transfer(StreamWriter&);                                                                      \
    template void Class::Transfer(StreamReader&);                                                                      \
    template void Class::Transfer(ReferenceRemapper&);                                                                 \
    template void Class::Transfer(SwappedStreamReader&);                                                               \
    template void Class::Transfer(TypeTreeSafeReader&);                                                                \
    template void Class::Transfer(TypeTreeGenerator&)
