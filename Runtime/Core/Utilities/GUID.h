#pragma once

#include <cstdint>

// A 128-bit identifier, kept and stored as four 32-bit words.
struct GUID
{
    uint32_t data[4] = {};

    bool IsZero() const { return (data[0] | data[1] | data[2] | data[3]) == 0; }
    bool operator==(const GUID& other) const = default;

    static const char* GetTypeString() { return "GUID"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};
