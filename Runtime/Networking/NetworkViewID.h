#pragma once

#include <cstdint>

// A network view's identity: an allocated ID (type 0) or a scene ID (type 1) with the prefix of the level
// it was loaded with. Scene files store the ID and the type; the level prefix is filled in at load.
struct NetworkViewID
{
    uint32_t levelPrefix = 0;
    uint32_t id = 0;
    uint32_t type = 0;

    bool operator==(const NetworkViewID& other) const = default;

    static const char* GetTypeString() { return "NetworkViewID"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(id, "m_ID");
        transfer.Transfer(type, "m_Type");
    }
};
