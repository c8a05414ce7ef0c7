#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The platform's property-list values: dictionaries, arrays, strings, data, dates and numbers, as
// notifications carry them in their user info. One value type stands for every class; `Other`
// stands for an object of any class outside the six (which converters refuse).
namespace osshim
{
struct PlistEntry;

struct PlistValue
{
    enum class Kind : uint8_t
    {
        Other,
        Dictionary,
        Array,
        String,
        Data,
        Date,
        Number,
    };

    Kind kind = Kind::Other;
    std::string text;                 // String
    std::vector<uint8_t> bytes;       // Data
    double seconds = 0.0;             // Date: seconds since the reference date, 2001-01-01 00:00 UTC
    std::string typeCode;             // Number: "c" bool, "i" int32, "q" int64, "f" float, "d" double, ...
    int64_t integer = 0;              // Number of an integer or boolean code
    double real = 0.0;                // Number of a floating code
    std::vector<PlistValue> elements; // Array
    std::vector<PlistEntry> entries;  // Dictionary, in insertion order; keys are usually strings

    static PlistValue String(std::string_view text);
    static PlistValue Data(std::vector<uint8_t> bytes);
    static PlistValue Date(double secondsSinceReferenceDate);
    static PlistValue Bool(bool value);
    static PlistValue Int32(int32_t value);
    static PlistValue Int64(int64_t value);
    static PlistValue Float(float value);
    static PlistValue Double(double value);
    // A number with any type code; integer codes read `integer`, "f" and "d" read `real`.
    static PlistValue Number(std::string_view typeCode, int64_t integer, double real);
    // No default argument: it would need the complete entry type inside the class.
    static PlistValue Array();
    static PlistValue Array(std::vector<PlistValue> elements);
    static PlistValue Dictionary();

    bool IsFloatingNumber() const { return kind == Kind::Number && (typeCode == "f" || typeCode == "d"); }
    // The number's value as the platform's boolValue / longLongValue / doubleValue give it.
    bool BoolValue() const;
    int64_t IntegerValue() const;
    double DoubleValue() const;

    // Dictionary access by string key; null when absent or when this is not a dictionary.
    const PlistValue* Find(std::string_view key) const;
    // Replaces the value of an equal key or appends the entry.
    void Set(const PlistValue& key, PlistValue value);
    void Set(std::string_view key, PlistValue value);

    bool operator==(const PlistValue& other) const;
};

struct PlistEntry
{
    PlistValue key;
    PlistValue value;
    bool operator==(const PlistEntry& other) const = default;
};

// Defined once the entry is complete: the temporary key's destructor needs it.
inline void PlistValue::Set(std::string_view key, PlistValue value)
{
    Set(String(key), std::move(value));
}

// The reference date of platform dates, as Unix seconds.
inline constexpr int64_t kReferenceDateUnixSeconds = 978307200;
} // namespace osshim
