#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"

class Object;
struct TypeRecord;

// The engine's own resource file (default shaders, the default font, primitive meshes, the GUI
// skin, ...): a fixed table from (file name, class) to the object's local identifier in that file.
// Objects load on first request and are destroyed when graphics shut down.
class BuiltinResourceManager
{
public:
    static constexpr const char* kResourceFilePath = "Library/vanto default resources";

    struct Resource
    {
        const char* name; // constant text, not owned
        const TypeRecord* type;
        int64_t localIdentifier;
        int32_t instanceID;
    };

    BuiltinResourceManager();

    // Binds every entry of the table to its place in the resource file (nothing loads) and turns
    // loading on.
    void InitializeResources();
    // The exact (name, class) entry's identifier, or 0. A base class never matches.
    int32_t FindResourceInstanceID(const TypeRecord* type, const char* name) const;
    // The object, loaded on first use; null with an error when the entry, the object or its class
    // is wrong. Before InitializeResources, null without a message (except for "Soft.psd").
    Object* GetResource(const TypeRecord* type, const char* name) const;
    // Destroys the entries' loaded objects and empties the table.
    void DestroyAllResources();

    const dynamic_array<Resource>& GetResources() const { return m_Resources; }
    bool IsLoadingEnabled() const { return m_LoadingEnabled; }

private:
    void RegisterResource(int64_t localIdentifier, const char* name, const TypeRecord& type);

    dynamic_array<Resource> m_Resources;
    EngineString m_ResourceFilePath;
    bool m_LoadingEnabled = false;
};

// Created when the engine core starts, freed when it shuts down; null outside that span.
BuiltinResourceManager* GetBuiltinResourceManager();
// Puts another table in the process's place (tests hold their own) and answers the one it replaced.
BuiltinResourceManager* ExchangeBuiltinResourceManager(BuiltinResourceManager* manager);
