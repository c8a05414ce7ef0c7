#include "Shims/OS/PropertyList.h"

#include <cmath>
#include <limits>

namespace osshim
{
PlistValue PlistValue::String(std::string_view text)
{
    PlistValue value;
    value.kind = Kind::String;
    value.text = std::string(text);
    return value;
}

PlistValue PlistValue::Data(std::vector<uint8_t> bytes)
{
    PlistValue value;
    value.kind = Kind::Data;
    value.bytes = std::move(bytes);
    return value;
}

PlistValue PlistValue::Date(double secondsSinceReferenceDate)
{
    PlistValue value;
    value.kind = Kind::Date;
    value.seconds = secondsSinceReferenceDate;
    return value;
}

PlistValue PlistValue::Number(std::string_view typeCode, int64_t integer, double real)
{
    PlistValue value;
    value.kind = Kind::Number;
    value.typeCode = std::string(typeCode);
    value.integer = integer;
    value.real = real;
    return value;
}

PlistValue PlistValue::Bool(bool value)
{
    return Number("c", value ? 1 : 0, 0.0);
}

PlistValue PlistValue::Int32(int32_t value)
{
    return Number("i", value, 0.0);
}

PlistValue PlistValue::Int64(int64_t value)
{
    return Number("q", value, 0.0);
}

PlistValue PlistValue::Float(float value)
{
    return Number("f", 0, value);
}

PlistValue PlistValue::Double(double value)
{
    return Number("d", 0, value);
}

PlistValue PlistValue::Array()
{
    return Array(std::vector<PlistValue>());
}

PlistValue PlistValue::Array(std::vector<PlistValue> elements)
{
    PlistValue value;
    value.kind = Kind::Array;
    value.elements = std::move(elements);
    return value;
}

PlistValue PlistValue::Dictionary()
{
    PlistValue value;
    value.kind = Kind::Dictionary;
    return value;
}

bool PlistValue::BoolValue() const
{
    if (kind != Kind::Number)
        return false;
    return IsFloatingNumber() ? real != 0.0 : integer != 0;
}

int64_t PlistValue::IntegerValue() const
{
    if (kind != Kind::Number)
        return 0;
    if (!IsFloatingNumber())
        return integer;
    // Out-of-range and NaN values would be undefined to convert; they saturate instead.
    if (std::isnan(real))
        return 0;
    if (real >= 9.2233720368547758e18)
        return std::numeric_limits<int64_t>::max();
    if (real <= -9.2233720368547758e18)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(real);
}

double PlistValue::DoubleValue() const
{
    if (kind != Kind::Number)
        return 0.0;
    return IsFloatingNumber() ? real : static_cast<double>(integer);
}

const PlistValue* PlistValue::Find(std::string_view key) const
{
    if (kind != Kind::Dictionary)
        return nullptr;
    for (const PlistEntry& entry : entries)
        if (entry.key.kind == Kind::String && entry.key.text == key)
            return &entry.value;
    return nullptr;
}

void PlistValue::Set(const PlistValue& key, PlistValue value)
{
    for (PlistEntry& entry : entries)
    {
        if (entry.key == key)
        {
            entry.value = std::move(value);
            return;
        }
    }
    entries.push_back(PlistEntry{key, std::move(value)});
}

bool PlistValue::operator==(const PlistValue& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind)
    {
    case Kind::Other:
        return true;
    case Kind::Dictionary:
        return entries == other.entries;
    case Kind::Array:
        return elements == other.elements;
    case Kind::String:
        return text == other.text;
    case Kind::Data:
        return bytes == other.bytes;
    case Kind::Date:
        return seconds == other.seconds;
    case Kind::Number:
        return typeCode == other.typeCode && integer == other.integer && real == other.real;
    }
    return false;
}
} // namespace osshim
