/*
 * Stores a light field by field in a fixed order, beginning with its object reference and enabled
 * flag. Values are written as the record holds them, with no range checks.
 */
#include "Tools/Serialize/LightWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteLight(const LightRecord& light, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Reference(light.gameObject);
    stream.Byte(light.enabled ? 1 : 0);
    stream.Align();
    stream.Int(light.type);
    stream.Color(light.color.r, light.color.g, light.color.b, light.color.a);
    stream.Float(light.intensity);
    stream.Float(light.range);
    stream.Float(light.spotAngle);
    stream.Float(light.cookieSize);
    // The shadow settings are written one member at a time, so the struct's memory layout has no
    // effect on the file.
    stream.Int(light.shadows.m_Type);
    stream.Int(light.shadows.m_Resolution);
    stream.Int(light.shadows.m_CustomResolution);
    stream.Float(light.shadows.m_Strength);
    stream.Float(light.shadows.m_Bias);
    stream.Float(light.shadows.m_NormalBias);
    stream.Float(light.shadows.m_NearPlane);
    stream.Reference(light.cookie);
    stream.Byte(light.drawHalo ? 1 : 0);
    stream.Align();
    stream.Int(light.bakedIndex);
    stream.Align();
    stream.Reference(light.flare);
    stream.Int(light.renderMode);
    // The mask is unsigned: its default, 0xFFFFFFFF, sets all 32 bits and would not fit a signed
    // integer as a value.
    stream.Word(light.cullingMask);
    stream.Int(light.lightmapping);
    stream.Float(light.areaSize.x);
    stream.Float(light.areaSize.y);
    stream.Float(light.bounceIntensity);
}
