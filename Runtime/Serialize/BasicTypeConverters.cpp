/*
 * Registers the functions that carry a stored basic value over to another requested type. Each
 * registration names the stored type, then the requested one, and gives the template instance for
 * that pair. The instance reads one value at the reader's current field and writes the result
 * through the untyped pointer. Nothing ties the names to the template arguments, so they must be
 * kept in step by hand: a wrong stored type would read the wrong width.
 */
#include "Runtime/Serialize/BasicTypeConverters.h"

#include <cstdint>
#include <type_traits>

#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Serialize/TypeTreeConversion.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

namespace
{
// Every converter reads the stored value at the reader's current field (byte-reversed when the data is)
// and writes the requested type into data.

// A stored "bool" is its byte, zero-extended like the other unsigned sources.
template <typename Stored, typename Requested> bool ConvertInteger(void* data, TypeTreeSafeReader& reader)
{
    Stored stored = 0;
    reader.TransferBasic(stored);
    Requested& result = *static_cast<Requested*>(data);
    // The value widens to 64 bits by its own signedness, then is cut to the requested width
    // without clamping: SInt8 -1 becomes 0xFFFFFFFF in an unsigned int, while int 300 becomes 44
    // in a UInt8.
    if constexpr (std::is_same_v<Requested, bool>)
        result = stored != 0;
    else if constexpr (std::is_signed_v<Stored>)
        result = static_cast<Requested>(static_cast<int64_t>(stored));
    else
        result = static_cast<Requested>(static_cast<uint64_t>(stored));
    return true;
}

// Precision can be lost without a failure being reported: int 16777217 has no exact float and
// becomes 16777216 under the default rounding.
template <typename Stored, typename Requested> bool ConvertFloatingPoint(void* data, TypeTreeSafeReader& reader)
{
    Stored stored = 0;
    reader.TransferBasic(stored);
    *static_cast<Requested*>(data) = static_cast<Requested>(stored);
    return true;
}

// The stored value is a persistent class identifier; kNone (all ones of the stored width) means no class.
template <typename Stored> bool ConvertToType(void* data, TypeTreeSafeReader& reader)
{
    // The cast gives the marker the stored width, 65535 for a UInt16. Compared with a plain -1,
    // that value would not match and would be looked up as a class.
    constexpr Stored kNone = static_cast<Stored>(-1);
    Stored stored = 0;
    reader.TransferBasic(stored);
    const TypeRecord*& result = *static_cast<const TypeRecord**>(data);
    // A missing registry also yields null, and the conversion still reports success.
    if (stored == kNone || !HasTypeRegistry())
        result = nullptr;
    else
        result = GetTypeRegistry().FindOrCreateTypeForFile(static_cast<int32_t>(stored));
    return true;
}

template <typename Stored> void RegisterIntegerTargets(const char* storedType)
{
    RegisterConverter(storedType, "UInt64", &ConvertInteger<Stored, uint64_t>);
    RegisterConverter(storedType, "SInt64", &ConvertInteger<Stored, int64_t>);
    RegisterConverter(storedType, "int", &ConvertInteger<Stored, int32_t>);
    RegisterConverter(storedType, "unsigned int", &ConvertInteger<Stored, uint32_t>);
    RegisterConverter(storedType, "UInt16", &ConvertInteger<Stored, uint16_t>);
    RegisterConverter(storedType, "SInt16", &ConvertInteger<Stored, int16_t>);
    RegisterConverter(storedType, "UInt8", &ConvertInteger<Stored, uint8_t>);
    RegisterConverter(storedType, "SInt8", &ConvertInteger<Stored, int8_t>);
    RegisterConverter(storedType, "bool", &ConvertInteger<Stored, bool>);
}
} // namespace

void RegisterBasicTypeConversions()
{
    RegisterConverter("float", "double", &ConvertFloatingPoint<float, double>);
    RegisterConverter("double", "float", &ConvertFloatingPoint<double, float>);
    RegisterConverter("int", "float", &ConvertFloatingPoint<int32_t, float>);
    RegisterIntegerTargets<uint64_t>("UInt64");
    RegisterIntegerTargets<int32_t>("int");
    RegisterIntegerTargets<uint32_t>("unsigned int");
    RegisterIntegerTargets<uint16_t>("UInt16");
    RegisterIntegerTargets<int16_t>("SInt16");
    RegisterIntegerTargets<uint8_t>("UInt8");
    RegisterIntegerTargets<int8_t>("SInt8");
    RegisterIntegerTargets<uint8_t>("bool");
    RegisterConverter("SInt16", "Type*", &ConvertToType<int16_t>);
    RegisterConverter("UInt16", "Type*", &ConvertToType<uint16_t>);
    RegisterConverter("int", "Type*", &ConvertToType<int32_t>);
    RegisterConverter("unsigned int", "Type*", &ConvertToType<uint32_t>);
}

void ClearBasicTypeConversions()
{
    ClearConverters();
}
