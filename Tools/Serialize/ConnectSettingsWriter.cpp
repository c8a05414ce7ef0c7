#include "Tools/Serialize/ConnectSettingsWriter.h"

#include "Tools/Serialize/SerializeStream.h"

namespace
{
void Text(SerializeStream& stream, const std::string& text)
{
    stream.Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void Flag(SerializeStream& stream, bool value)
{
    stream.Byte(value ? 1 : 0);
}
} // namespace

void WriteConnectSettings(const ConnectSettingsRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    Flag(stream, settings.enabled);
    Flag(stream, settings.testMode);
    stream.Align();
    Text(stream, settings.testEventUrl);
    Text(stream, settings.testConfigUrl);

    Text(stream, settings.crashReporting.eventUrl);
    Flag(stream, settings.crashReporting.enabled);
    stream.Align();

    Flag(stream, settings.analytics.enabled);
    Flag(stream, settings.analytics.initializeOnStartup);
    Flag(stream, settings.analytics.testMode);
    stream.Align();
    Text(stream, settings.analytics.testEventUrl);
    Text(stream, settings.analytics.testConfigUrl);

    Flag(stream, settings.ads.enabled);
    Flag(stream, settings.ads.initializeOnStartup);
    Flag(stream, settings.ads.testMode);
    stream.Align();
    stream.Word(settings.ads.enabledPlatforms);
    Text(stream, settings.ads.iosGameId);
    Text(stream, settings.ads.androidGameId);
}
