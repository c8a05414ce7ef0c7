#include "Runtime/GI/Enlighten/AtlasedSystem.h"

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
