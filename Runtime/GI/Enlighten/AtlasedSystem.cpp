/*
 * Destroys the textures that the systems of an atlas share once no binding is left, and has a
 * system flag its two outputs after a solve.
 */
#include "Runtime/GI/Enlighten/AtlasedSystem.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ObjectRegistry.h"

bool AtlasTextureSet::Release()
{
    if (users.load() > 0)
    {
        ErrorString("Attempting to release atlas texture that is in use. Cannot release texture.");
        return false;
    }
    for (int32_t& texture : textures)
    {
        if (Object* object = FindObjectInRegistry(texture))
            DestroyAndFreeObject(object);
        // Cleared even when no object was found, so a released set keeps no stale IDs.
        texture = 0;
    }
    return true;
}

AtlasedSystem::~AtlasedSystem()
{
    if (m_AtlasTextureSet != nullptr)
        m_AtlasTextureSet->users.fetch_sub(2);
}

void AtlasedSystem::UpdateOutput()
{
    gikit::SolutionSpace* space = GetSolutionSpace();
    if (space == nullptr || !space->HasNewOutput())
        return;
    space->FinishOutput();
    if (m_AtlasTextureSet != nullptr)
    {
        m_AtlasTextureSet->dirty[0] = 1;
        m_AtlasTextureSet->dirty[1] = 1;
    }
}
