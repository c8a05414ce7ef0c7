// Natives of VantoEngine.QualitySettings: the current quality level's per-pixel light count and vertical sync, and
// the colour space the player settings name. Without quality settings the counts read 0 and writes are dropped.
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
int32_t QualitySettings_get_pixelLightCount()
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr ? settings->GetCurrent().pixelLightCount : 0;
}

void QualitySettings_set_pixelLightCount(int32_t count)
{
    if (QualitySettings* settings = GetQualitySettingsPtr())
        settings->SetPixelLightCount(count);
}

int32_t QualitySettings_get_vSyncCount()
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr ? settings->GetCurrent().vSyncCount : 0;
}

int32_t QualitySettings_get_activeColorSpace()
{
    return GetActiveColorSpace();
}

const InternalCallEntry kQualitySettingsCalls[] = {
    {"get_pixelLightCount", reinterpret_cast<const void*>(&QualitySettings_get_pixelLightCount)},
    {"set_pixelLightCount", reinterpret_cast<const void*>(&QualitySettings_set_pixelLightCount)},
    {"get_vSyncCount", reinterpret_cast<const void*>(&QualitySettings_get_vSyncCount)},
    {"get_activeColorSpace", reinterpret_cast<const void*>(&QualitySettings_get_activeColorSpace)},
};
const InternalCallRegistrar s_QualitySettingsCalls("VantoEngine.QualitySettings", kQualitySettingsCalls);
} // namespace
