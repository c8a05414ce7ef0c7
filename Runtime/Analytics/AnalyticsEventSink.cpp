/*
 * Turns accepted analytics events into one-line JSON objects and keeps them locally.
 * LocalAnalyticsSink passes an event first to a bounded ring in memory, then to a size-capped file
 * if a path is set, and last to the connect client if there is one. The file holds one event per
 * line, which lets it drop its oldest events by cutting at line breaks.
 */
#include "Runtime/Analytics/AnalyticsEventSink.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "Runtime/Analytics/VantoConnectClient.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"

namespace VantoEngine::Analytics
{
namespace
{
// Works byte by byte. Bytes from 0x80 upwards are copied unchanged, so multi-byte UTF-8 characters
// stay whole.
void AppendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text)
    {
        switch (c)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // The cast matters where char is signed: a byte such as 0xC3 would otherwise be
            // negative, count as below 0x20 and be escaped wrongly.
            if (static_cast<unsigned char>(c) < 0x20)
            {
                char escaped[8];
                std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            }
            else
                out += c;
        }
    }
    out += '"';
}

void AppendJsonString(std::string& out, const EngineString& text)
{
    AppendJsonString(out, std::string_view(text.data(), text.size()));
}

void AppendKey(std::string& out, const char* key)
{
    AppendJsonString(out, std::string_view(key));
    out += ':';
}

void AppendDouble(std::string& out, double value)
{
    // JSON has no spelling for NaN or the infinities.
    if (!std::isfinite(value))
    {
        out += "null";
        return;
    }
    char text[32];
    // Seventeen significant digits let a reader recover the exact double, at the price of output
    // like 0.10000000000000001 for 0.1. The longest results have 24 characters and fit the buffer.
    std::snprintf(text, sizeof(text), "%.17g", value);
    out += text;
}

void AppendInteger(std::string& out, int64_t value)
{
    // The longest value, -9223372036854775808, needs 20 characters and the terminator.
    char text[24];
    std::snprintf(text, sizeof(text), "%" PRId64, value);
    out += text;
}

void AppendParameter(std::string& out, const UserCustomEvent::Parameter& parameter)
{
    using Kind = UserCustomEvent::ValueKind;
    AppendJsonString(out, parameter.key);
    out += ':';
    switch (parameter.kind)
    {
    case Kind::Int32:
    case Kind::UInt32:
    case Kind::Int64:
        // Printed as signed, so an unsigned 64-bit maximum added by a script appears as -1.
        AppendInteger(out, parameter.integer);
        break;
    case Kind::Double:
        AppendDouble(out, parameter.real);
        break;
    case Kind::Bool:
        out += parameter.integer != 0 ? "true" : "false";
        break;
    case Kind::String:
        AppendJsonString(out, parameter.text);
        break;
    }
}

// An event without parameters has no custom_params member at all. With one it reads
// {"type":"custom","name":"game_start","custom_params":{"year":1936}}.
void AppendCustom(std::string& out, const UserCustomEvent& event)
{
    out += "{\"type\":\"custom\",";
    AppendKey(out, "name");
    AppendJsonString(out, event.GetName());
    if (!event.GetParameters().empty())
    {
        out += ",\"custom_params\":{";
        bool first = true;
        for (const UserCustomEvent::Parameter& parameter : event.GetParameters())
        {
            if (!first)
                out += ',';
            first = false;
            AppendParameter(out, parameter);
        }
        out += '}';
    }
    out += '}';
}

void AppendTransaction(std::string& out, const TransactionRecord& record)
{
    out += "{\"type\":\"transaction\",";
    AppendKey(out, "productid");
    AppendJsonString(out, record.productId);
    out += ',';
    AppendKey(out, "amount");
    AppendDouble(out, record.amount);
    out += ',';
    AppendKey(out, "currency");
    AppendJsonString(out, record.currency);
    out += ',';
    AppendKey(out, "transactionid");
    AppendInteger(out, static_cast<int64_t>(record.transactionId));
    out += ',';
    AppendKey(out, "iap_service");
    out += record.usesPurchasingService ? "true" : "false";
    // The receipt object appears when at least one part is present, and the comma inside it only
    // when both are. A signature alone gives "receipt":{"signature":"..."}.
    if (!record.receiptData.empty() || !record.receiptSignature.empty())
    {
        out += ",\"receipt\":{";
        if (!record.receiptData.empty())
        {
            AppendKey(out, "data");
            AppendJsonString(out, record.receiptData);
        }
        if (!record.receiptSignature.empty())
        {
            if (!record.receiptData.empty())
                out += ',';
            AppendKey(out, "signature");
            AppendJsonString(out, record.receiptSignature);
        }
        out += '}';
    }
    out += '}';
}

void AppendScenePerformance(std::string& out, const ScenePerformanceRecord& record)
{
    out += "{\"type\":\"sceneLoadingTime\",";
    AppendKey(out, "scene_name");
    AppendJsonString(out, record.sceneName);
    const std::pair<const char*, uint64_t> times[] = {{"background_time", record.backgroundTime},
                                                      {"integrate_time", record.integrateTime},
                                                      {"ts_integrate_time", record.threadedIntegrateTime},
                                                      {"total_time", record.totalTime}};
    for (const auto& [key, value] : times)
    {
        out += ',';
        AppendKey(out, key);
        AppendInteger(out, static_cast<int64_t>(value));
    }
    out += '}';
}

bool AppendToFile(const EngineString& path, const std::string& bytes)
{
    FileAccessor accessor;
    if (!accessor.Open(GetFileSystem().ToAbsolute(path.c_str()).c_str(), kAppendPermission))
        return false;
    uint64_t written = 0;
    const bool wrote = accessor.Write(bytes.size(), bytes.data(), &written) && written == bytes.size();
    // Close comes first in the expression so that it runs even after a failed write. A short write
    // counts as a failure too.
    return accessor.Close() && wrote;
}
} // namespace

// The line has no line break of its own, and breaks inside texts are escaped, so the one the file
// adds is the only one per event.
std::string FormatAnalyticsEventLine(const AcceptedAnalyticsEvent& event)
{
    std::string line;
    if (const auto* custom = std::get_if<UserCustomEvent>(&event))
        AppendCustom(line, *custom);
    else if (const auto* transaction = std::get_if<TransactionRecord>(&event))
        AppendTransaction(line, *transaction);
    else
        AppendScenePerformance(line, std::get<ScenePerformanceRecord>(event));
    return line;
}

void AnalyticsEventRing::Accept(const AcceptedAnalyticsEvent& event)
{
    // Without this test an empty ring of capacity 0 would count as full, and pop_front on an empty
    // container is undefined.
    if (m_Capacity == 0)
        return;
    if (m_Events.size() == m_Capacity)
        m_Events.pop_front();
    m_Events.push_back(event);
}

void AnalyticsEventFile::Accept(const AcceptedAnalyticsEvent& event)
{
    const std::string line = FormatAnalyticsEventLine(event) + '\n';
    // A line larger than the whole file is dropped before anything is touched; otherwise every
    // older event would be cut and it still would not fit.
    if (line.size() > m_Capacity)
        return;
    const uint64_t length = IsFile(m_Path) ? GetFileLength(m_Path) : 0;
    if (length + line.size() <= m_Capacity)
    {
        static_cast<void>(AppendToFile(m_Path, line));
        return;
    }
    // Full: the oldest whole lines make room, and the rest is written back with the new line.
    std::string kept;
    // If the old content cannot be read, the file starts again with the new line alone.
    if (!ReadStringFromFile(kept, m_Path))
        kept.clear();
    size_t start = 0;
    // With a capacity of 100, two kept lines of 40 and a new one of 30, the total of 110 is too
    // much; start moves to 40 and 70 bytes remain. A tail without a line break is dropped whole.
    while (start < kept.size() && kept.size() - start + line.size() > m_Capacity)
    {
        const size_t end = kept.find('\n', start);
        start = end == std::string::npos ? kept.size() : end + 1;
    }
    kept.erase(0, start);
    kept += line;
    static_cast<void>(WriteBytesToFile(kept.data(), kept.size(), m_Path));
}

void LocalAnalyticsSink::Accept(const AcceptedAnalyticsEvent& event)
{
    m_Ring.Accept(event);
    if (m_File)
        m_File->Accept(event);
    // Looked up for each event, so a client that appears or goes away later is respected.
    if (VantoConnectClient* client = GetVantoConnectClient())
        client->Accept(event);
}

// An empty path turns the file off; the ring and the client go on receiving events.
void LocalAnalyticsSink::SetFilePath(const EngineString& path)
{
    if (path.empty())
        m_File.reset();
    else
        m_File.emplace(path, kAnalyticsEventFileCapacity);
}
} // namespace VantoEngine::Analytics
