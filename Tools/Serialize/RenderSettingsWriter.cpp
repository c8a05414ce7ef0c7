/*
 * Flattens one RenderSettingsRecord into bytes by pushing its fields through a SerializeStream,
 * which settles byte order and padding. The output holds no names or tags, so the order and width
 * of the calls are the format, and moving one shifts everything after it.
 */
#include "Tools/Serialize/RenderSettingsWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteRenderSettings(const RenderSettingsRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    auto color = [&stream](const ColorRGBAf& c) { stream.Color(c.r, c.g, c.b, c.a); };
    stream.Byte(settings.fog ? 1 : 0);
    // Fog takes one byte, so three zero bytes bring the colour to offset 4. Padding counts from
    // the start of out, so appended data keeps this layout only if out begins at a multiple of 4.
    stream.Align();
    color(settings.fogColor);
    stream.Int(settings.fogMode);
    stream.Float(settings.fogDensity);
    stream.Float(settings.linearFogStart);
    stream.Float(settings.linearFogEnd);
    color(settings.ambientSkyColor);
    color(settings.ambientEquatorColor);
    color(settings.ambientGroundColor);
    stream.Float(settings.ambientIntensity);
    stream.Int(settings.ambientMode);
    stream.Reference(settings.skyboxMaterial);
    stream.Float(settings.haloStrength);
    stream.Float(settings.flareStrength);
    stream.Float(settings.flareFadeSpeed);
    stream.Reference(settings.haloTexture);
    stream.Reference(settings.spotCookie);
    stream.Int(settings.defaultReflectionMode);
    stream.Int(settings.defaultReflectionResolution);
    stream.Int(settings.reflectionBounces);
    stream.Float(settings.reflectionIntensity);
    stream.Reference(settings.customReflection);
    for (const float coefficient : settings.ambientProbe)
        stream.Float(coefficient);
    stream.Reference(settings.generatedSkyboxReflection);
    stream.Reference(settings.sun);
    color(settings.indirectSpecularColor);
}
