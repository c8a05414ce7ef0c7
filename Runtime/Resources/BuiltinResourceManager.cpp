/*
 * Maps a resource name and class to an object in the engine's resource file. InitializeResources
 * fills the table and sorts it, FindResourceInstanceID searches it by bisection, and GetResource
 * resolves the identifier found and checks the class of the object that comes back. The
 * process-wide instance is made and freed by the callbacks registered below, and can be swapped
 * for another. Until InitializeResources has run, requests find an empty table.
 */
#include "Runtime/Resources/BuiltinResourceManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
BuiltinResourceManager* s_Manager = nullptr;

void CreateManager(void*)
{
    s_Manager = VANTO_NEW(BuiltinResourceManager, kMemResource)();
}

void DestroyManager(void*)
{
    VantoDelete(s_Manager, kMemResource);
    s_Manager = nullptr;
}

// Constructing this object hands both callbacks to the engine's start-up and shut-down sequence;
// nothing in this file calls them directly.
const InitCleanupRegistrar s_Registrar(&CreateManager, &DestroyManager, 0);

// The GUI skin's images, identifiers 11001 onwards in this order.
constexpr const char* kSkinImages[] = {
    "GameSkin/box.png",
    "GameSkin/button active.png",
    "GameSkin/button hover.png",
    "GameSkin/button on hover.png",
    "GameSkin/button on.png",
    "GameSkin/button.png",
    "GameSkin/horizontal scrollbar thumb.png",
    "GameSkin/horizontal scrollbar.png",
    "GameSkin/horizontalslider.png",
    "GameSkin/slider thumb active.png",
    "GameSkin/slider thumb.png",
    "GameSkin/slidert humb hover.png",
    "GameSkin/toggle active.png",
    "GameSkin/toggle hover.png",
    "GameSkin/toggle on hover.png",
    "GameSkin/toggle on.png",
    "GameSkin/toggle on active.png",
    "GameSkin/toggle.png",
    "GameSkin/vertical scrollbar thumb.png",
    "GameSkin/vertical scrollbar.png",
    "GameSkin/verticalslider.png",
    "GameSkin/window on.png",
    "GameSkin/window.png",
    "GameSkin/textfield.png",
    "GameSkin/textfield on.png",
    "GameSkin/textfield hover.png",
};

// By name (bytes), then by class: none first, then the lower persistent identifier.
bool Less(const char* nameA, const TypeRecord* typeA, const char* nameB, const TypeRecord* typeB)
{
    const int order = std::strcmp(nameA, nameB);
    if (order != 0)
        return order < 0;
    // A null class sorts ahead of a real one, and two null classes count as equal, so the ordering
    // stays strict, as the sort and the binary search require.
    if (typeA == nullptr || typeB == nullptr)
        return typeA == nullptr && typeB != nullptr;
    return typeA->persistentTypeID < typeB->persistentTypeID;
}
} // namespace

BuiltinResourceManager* GetBuiltinResourceManager()
{
    return s_Manager;
}

BuiltinResourceManager* ExchangeBuiltinResourceManager(BuiltinResourceManager* manager)
{
    BuiltinResourceManager* previous = s_Manager;
    // No ownership changes hands: the caller must keep its own table alive while it is installed.
    // DestroyManager frees whatever is installed at shutdown, so the previous manager has to be
    // put back before then.
    s_Manager = manager;
    return previous;
}

BuiltinResourceManager::BuiltinResourceManager() : m_Resources(kMemResource) {}

// Keeps the name pointer without copying the text, so callers must pass strings that live as long
// as the table. The instance identifier is fixed here, once, from the path and the local
// identifier.
void BuiltinResourceManager::RegisterResource(int64_t localIdentifier, const char* name, const TypeRecord& type)
{
    const int32_t instanceID =
        GetPersistentManager().GetInstanceIDFromPathAndFileID(m_ResourceFilePath.c_str(), localIdentifier);
    m_Resources.push_back(Resource{name, &type, localIdentifier, instanceID});
}

void BuiltinResourceManager::InitializeResources()
{
    // Set before the first RegisterResource, which builds each instance identifier from this path.
    m_ResourceFilePath = kResourceFilePath;
    m_LoadingEnabled = true;
    RegisterResource(17, "Internal-ErrorShader.shader", TypeOf::Shader);
    RegisterResource(68, "Internal-Clear.shader", TypeOf::Shader);
    RegisterResource(69, "Internal-Colored.shader", TypeOf::Shader);
    RegisterResource(10001, "Soft.psd", TypeOf::Texture2D);
    RegisterResource(10100, "Arial.ttf", TypeOf::Material);
    RegisterResource(10101, "Font.shader", TypeOf::Shader);
    RegisterResource(10102, "Arial.ttf", TypeOf::Font);
    RegisterResource(10103, "Arial.ttf", TypeOf::Texture2D);
    RegisterResource(10202, "Cube.fbx", TypeOf::Mesh);
    RegisterResource(10206, "New-Cylinder.fbx", TypeOf::Mesh);
    RegisterResource(10207, "New-Sphere.fbx", TypeOf::Mesh);
    RegisterResource(10208, "New-Capsule.fbx", TypeOf::Mesh);
    RegisterResource(10209, "New-Plane.fbx", TypeOf::Mesh);
    RegisterResource(10210, "Quad.fbx", TypeOf::Mesh);
    RegisterResource(10211, "icosphere.fbx", TypeOf::Mesh);
    RegisterResource(10212, "icosahedron.fbx", TypeOf::Mesh);
    RegisterResource(10213, "pyramid.fbx", TypeOf::Mesh);
    RegisterResource(10200, "Sphere.fbx", TypeOf::Mesh);
    RegisterResource(10203, "Cylinder.fbx", TypeOf::Mesh);
    RegisterResource(10204, "Plane.fbx", TypeOf::Mesh);
    RegisterResource(10205, "Capsule.fbx", TypeOf::Mesh);
    RegisterResource(10401, "EscToExit_back.png", TypeOf::Texture2D);
    RegisterResource(10402, "EscToExit_text.png", TypeOf::Texture2D);
    RegisterResource(10411, "WarningSign.psd", TypeOf::Texture2D);
    RegisterResource(10403, "VantoSplash-cube.png", TypeOf::Texture2D);
    RegisterResource(10404, "VantoSplash-cube.png", TypeOf::Sprite);
    RegisterResource(11000, "GameSkin/GameSkin.guiskin", TypeOf::NovaBehaviour);
    // Identifiers follow array position: the first image gets 11001, the twelfth 11012 and the
    // last of the 26 gets 11026. Inserting or reordering an image would bind the later names to
    // the wrong objects.
    int64_t skinImage = 11001;
    for (const char* image : kSkinImages)
        RegisterResource(skinImage++, image, TypeOf::Texture2D);
    RegisterResource(11998, "DeveloperConsole", TypeOf::NovaScript);
    RegisterResource(11999, "UserAuthorizationDialog", TypeOf::NovaScript);
    RegisterResource(12001, "GUISkin", TypeOf::NovaScript);
    // FindResourceInstanceID bisects with this same Less, so the table must be sorted before the
    // first lookup; registration order above is free.
    std::stable_sort(m_Resources.begin(), m_Resources.end(),
                     [](const Resource& a, const Resource& b) { return Less(a.name, a.type, b.name, b.type); });
}

int32_t BuiltinResourceManager::FindResourceInstanceID(const TypeRecord* type, const char* name) const
{
    if (name == nullptr)
        return 0;
    // The 0 is a dummy search value; the real key is the captured name and type. Three entries are
    // called "Arial.ttf", and the class decides which of them the search stops at.
    const Resource* found =
        std::lower_bound(m_Resources.begin(), m_Resources.end(), 0,
                         [&](const Resource& entry, int) { return Less(entry.name, entry.type, name, type); });
    // The search stops at the first entry not below the key, which may be a different one. If the
    // key sorts below that entry, the two differ and there is no match.
    if (found == m_Resources.end() || Less(name, type, found->name, found->type))
        return 0;
    return found->instanceID;
}

Object* BuiltinResourceManager::GetResource(const TypeRecord* type, const char* name) const
{
    // The null test comes first because strcmp needs a real string. "Soft.psd" passes even while
    // loading is off, so a request for it then fails with the logged error instead of silently.
    if (!m_LoadingEnabled && (name == nullptr || std::strcmp(name, "Soft.psd") != 0))
        return nullptr;
    Object* object = ResolvePPtr(FindResourceInstanceID(type, name));
    // The table key must match exactly, but the object itself may be of a class derived from the
    // requested one. A null type never succeeds.
    if (object != nullptr && type != nullptr && object->GetType()->IsDerivedFrom(type))
        return object;
    ErrorString(
        Format("The resource %s could not be loaded from the resource file!", name != nullptr ? name : "").c_str());
    return nullptr;
}

void BuiltinResourceManager::DestroyAllResources()
{
    for (const Resource& resource : m_Resources)
    {
        // Looks only in the registry, so entries that were never requested are skipped rather than
        // loaded just to be destroyed.
        if (Object* object = FindObjectInRegistry(resource.instanceID))
            DestroyAndFreeObject(object);
    }
    // The loading flag stays on, so later requests fail with an error, not silently.
    m_Resources.clear();
}
