#pragma once

#include <cstdint>
#include <string>

// A network view's identity: an allocated ID (type 0) or a scene ID (type 1) with the prefix of the level
// it was loaded with. Scene files store the ID and the type; the level prefix is filled in at load.
struct NetworkViewID
{
    uint32_t levelPrefix = 0;
    uint32_t id = 0;
    uint32_t type = 0;

    static constexpr uint32_t kAllocated = 0;
    static constexpr uint32_t kScene = 1;

    bool operator==(const NetworkViewID& other) const = default;
    bool IsScene() const { return type == kScene; }
    bool IsUnassigned() const { return levelPrefix == 0 && id == 0 && type == 0; }
    // "SceneID: %u Level Prefix: %u" or "AllocatedID: %u", as every networking log shows a view ID.
    std::string Describe() const;

    static const char* GetTypeString() { return "NetworkViewID"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(id, "m_ID");
        transfer.Transfer(type, "m_Type");
    }
};
