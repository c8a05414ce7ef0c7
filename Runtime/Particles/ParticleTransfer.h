#pragma once

// Included by the particle sources that define Transfer templates of their records: the six transfer
// kinds, and the instantiation of a record's Transfer for each of them.

#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

#define VANTO_PARTICLE_TRANSFER_KINDS(Class)                                                                           \
    template void Class::Transfer(StreamWriter&);                                                                      \
    template void Class::Transfer(StreamReader&);                                                                      \
    template void Class::Transfer(ReferenceRemapper&);                                                                 \
    template void Class::Transfer(SwappedStreamReader&);                                                               \
    template void Class::Transfer(TypeTreeSafeReader&);                                                                \
    template void Class::Transfer(TypeTreeGenerator&)
