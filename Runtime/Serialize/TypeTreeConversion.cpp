#include "Runtime/Serialize/TypeTreeConversion.h"

#include <cstring>
#include <map>
#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Init/RuntimeStatic.h"

namespace
{
using ConversionKey = std::pair<const char*, const char*>;

struct ConversionKeyLess
{
    bool operator()(const ConversionKey& a, const ConversionKey& b) const
    {
        const int stored = std::strcmp(a.first, b.first);
        return stored != 0 ? stored < 0 : std::strcmp(a.second, b.second) < 0;
    }
};

using ConversionMap = std::map<ConversionKey, ConversionFunction, ConversionKeyLess,
                               stl_allocator<std::pair<const ConversionKey, ConversionFunction>, kMemSerialization>>;

// Filled on the main thread at start-up and read-only while objects load.
RuntimeStatic<ConversionMap> s_Converters("Serialize", "TypeTreeConverters", kRuntimeStaticCreateAtInit, 0,
                                          kMemSerialization);
} // namespace

void RegisterConverter(const char* storedType, const char* requestedType, ConversionFunction function)
{
    ConversionMap* converters = s_Converters.Get();
    VANTO_ASSERT(converters != nullptr);
    (*converters)[ConversionKey(storedType, requestedType)] = function;
}

ConversionFunction FindConverter(const char* storedType, const char* requestedType)
{
    const ConversionMap* converters = s_Converters.Get();
    if (converters == nullptr)
        return nullptr;
    const auto found = converters->find(ConversionKey(storedType, requestedType));
    return found == converters->end() ? nullptr : found->second;
}

void ClearConverters()
{
    if (ConversionMap* converters = s_Converters.Get())
        converters->clear();
}
