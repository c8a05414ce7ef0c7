#pragma once

// A custom analytics event the game builds: a name and typed parameters, each key once, with a
// running estimate of the event's size. The analytics service decides whether it may be sent.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"

namespace VantoEngine::Analytics
{
class UserCustomEvent
{
public:
    enum class ValueKind : uint8_t
    {
        Int32 = 0,
        UInt32 = 1,
        Int64 = 2,
        Double = 3,
        Bool = 4,
        String = 5,
    };
    struct Parameter
    {
        EngineString key;
        ValueKind kind;
        int64_t integer;   // kinds 0, 1, 2 and 4 (0 or 1)
        double real;       // kind 3
        EngineString text; // kind 5
    };

    explicit UserCustomEvent(std::string_view name) : m_Name(name.data(), name.size()) {}

    // Each answers false, adding nothing, when the key is already present.
    bool AddInt32(std::string_view key, int32_t value);
    bool AddUInt32(std::string_view key, uint32_t value);
    bool AddInt64(std::string_view key, int64_t value);
    bool AddDouble(std::string_view key, double value);
    bool AddBool(std::string_view key, bool value);
    bool AddString(std::string_view key, std::string_view value);

    const EngineString& GetName() const { return m_Name; }
    const std::vector<Parameter>& GetParameters() const { return m_Parameters; }
    const Parameter* Find(std::string_view key) const;
    // The keys' lengths plus 4, 8, 1 or the text's length per value.
    size_t GetSizeEstimate() const { return m_SizeEstimate; }

private:
    bool Add(std::string_view key, Parameter parameter, size_t valueSize);

    EngineString m_Name;
    std::vector<Parameter> m_Parameters;
    size_t m_SizeEstimate = 0;
};
} // namespace VantoEngine::Analytics
