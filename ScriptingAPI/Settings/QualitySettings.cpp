/*
 * Passes the quality getters and the one setter through to the engine's natives and registers the
 * class and its ColorSpace enum with the script runtime. No value is kept or checked on this side,
 * so what a getter returns is the engine's answer at that moment.
 */
#include "ScriptingAPI/Settings/QualitySettings.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<int32_t()>
    s_QualitySettingsGetPixelLightCount("VantoEngine.QualitySettings::get_pixelLightCount()");
const Binding::InternalCall<void(int32_t)>
    s_QualitySettingsSetPixelLightCount("VantoEngine.QualitySettings::set_pixelLightCount(System.Int32)");
const Binding::InternalCall<int32_t()> s_QualitySettingsGetVSyncCount("VantoEngine.QualitySettings::get_vSyncCount()");
// The enum has int32_t as its underlying type, so the native's integer arrives as a ColorSpace
// without conversion.
const Binding::InternalCall<ColorSpace()>
    s_QualitySettingsGetActiveColorSpace("VantoEngine.QualitySettings::get_activeColorSpace()");
} // namespace

int32_t QualitySettings::get_pixelLightCount()
{
    return s_QualitySettingsGetPixelLightCount();
}

void QualitySettings::set_pixelLightCount(int32_t value)
{
    s_QualitySettingsSetPixelLightCount(value);
}

int32_t QualitySettings::get_vSyncCount()
{
    return s_QualitySettingsGetVSyncCount();
}

ColorSpace QualitySettings::get_activeColorSpace()
{
    return s_QualitySettingsGetActiveColorSpace();
}

SCRIPTRT_CLASS(QualitySettings, "VantoEngine.dll", "VantoEngine", "QualitySettings", scriptrt::ManagedObject)
{
    using Self = QualitySettings;
    c.Sealed();
    c.AddMethod<&Self::get_pixelLightCount>("get_pixelLightCount");
    c.AddMethod<&Self::set_pixelLightCount>("set_pixelLightCount");
    c.AddMethod<&Self::get_vSyncCount>("get_vSyncCount");
    c.AddMethod<&Self::get_activeColorSpace>("get_activeColorSpace");
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::ColorSpace, ColorSpace, "VantoEngine.dll", "VantoEngine", "ColorSpace")
{
    // These numbers repeat the C++ enum by hand, and the two must agree: a native answer of 1 has
    // to be Linear on both sides.
    c.EnumValue("Uninitialized", -1);
    c.EnumValue("Gamma", 0);
    c.EnumValue("Linear", 1);
}
