/*
 * Builds the upload bodies by appending text to a caller's buffer: one JSON envelope, a
 * line-by-line form, or an error report. Stored headers and events are copied in unparsed, and
 * events are admitted by a look at their first and last characters. Both event writers take at
 * most `count` events from the front of the block, and written plus skipped tells how many they
 * went through.
 */
#include "Runtime/Analytics/DispatchBodies.h"

#include "Runtime/Analytics/DataBlock.h"
#include "Runtime/Analytics/DataDispatcher.h"
#include "Runtime/Analytics/QueuedEvent.h"

namespace VantoEngine::Analytics
{
namespace
{
// The name is not escaped, so it must already be valid inside a JSON string.
void AppendMemberName(EngineString& body, const EngineString& name)
{
    body += '"';
    body += name;
    body += "\":";
}

// The trailing comma is written here, so the caller must append another member next. With an empty
// session header neither member nor comma appears.
void AppendHeaderMember(EngineString& body, const DataBlock& block, const DispatchConfig& config)
{
    if (block.sessionHeader.empty())
        return;
    AppendMemberName(body, config.headerKey);
    body += block.sessionHeader;
    body += ',';
}

// Folder paths are outside text: quotes, backslashes and control characters are escaped so the report
// stays one valid JSON object whatever the path holds.
void AppendJsonStringText(EngineString& body, const EngineString& text)
{
    static const char kHex[] = "0123456789abcdef";
    for (const char c : text)
    {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, pass the control
        // character test and index outside kHex. Unsigned, it is copied unchanged.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
        {
            body += '\\';
            body += c;
        }
        else if (byte < 0x20)
        {
            body += "\\u00";
            body += kHex[byte >> 4];
            body += kHex[byte & 15];
        }
        else
        {
            body += c;
        }
    }
}
} // namespace

bool IsJsonObjectText(const EngineString& text)
{
    // The emptiness test comes first because front and back need a character. A lone "{" fails on
    // its last character.
    return !text.empty() && text.front() == '{' && text.back() == '}';
}

DispatchBodyCounts WriteJsonEnvelope(const DataBlock& block, size_t count, const DispatchConfig& config,
                                     EngineString& body)
{
    DispatchBodyCounts counts;
    body.assign("{");
    AppendHeaderMember(body, block, config);
    AppendMemberName(body, config.eventsKey);
    body += '[';
    for (size_t i = 0; i < count && i < block.events.size(); ++i)
    {
        const EngineString& text = block.events[i]->text;
        if (!IsJsonObjectText(text))
        {
            ++counts.skipped;
            continue;
        }
        // The comma depends on what was written, not on i: if the first of three events is
        // skipped, the array is still [e2,e3].
        if (counts.written++ != 0)
            body += ',';
        body += text;
    }
    body += "]}";
    return counts;
}

DispatchBodyCounts WriteLineBody(const DataBlock& block, size_t count, const DispatchConfig& config, EngineString& body)
{
    DispatchBodyCounts counts;
    body.clear();
    if (!block.sessionHeader.empty())
    {
        // The header line is a complete object of its own, so each line can be parsed separately.
        body += '{';
        AppendMemberName(body, config.commonKey);
        body += block.sessionHeader;
        body += "}\n";
    }
    for (size_t i = 0; i < count && i < block.events.size(); ++i)
    {
        const EngineString& text = block.events[i]->text;
        if (!IsJsonObjectText(text))
        {
            ++counts.skipped;
            continue;
        }
        ++counts.written;
        body += text;
        body += '\n';
    }
    return counts;
}

void WriteDeleteFailedBody(const DataBlock& block, const EngineString& archiveFolder, const DispatchConfig& config,
                           EngineString& body)
{
    const auto flag = [](bool value) { return value ? "1" : "0"; };
    body.assign("{");
    AppendHeaderMember(body, block, config);
    AppendMemberName(body, config.eventsKey);
    body += "[{\"type\":\"error\",\"name\":\"delete_failed\",\"custom_params\":{\"path\":\"";
    AppendJsonStringText(body, archiveFolder);
    body += "\",\"folder\":\"";
    AppendJsonStringText(body, block.folderName);
    body += "\",\"files\":[{\"name\":\"e\",\"result\":";
    body += flag(block.eventsDeleted);
    body += ",\"locked\":";
    body += flag(block.eventsLocked);
    body += "},{\"name\":\"s\",\"result\":";
    body += flag(block.headerDeleted);
    body += ",\"locked\":";
    body += flag(block.headerLocked);
    // Closes, in order, the second file, the file list, the parameters, the event, the event list
    // and the body.
    body += "}]}}]}";
}
} // namespace VantoEngine::Analytics
