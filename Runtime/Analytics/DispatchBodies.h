#pragma once

// The request bodies of the upload protocol. Event texts go in exactly as stored: no escaping, no
// added spaces. Only events whose text begins with "{" and ends with "}" are written.

#include <cstddef>

#include "Runtime/Core/Containers/EngineString.h"

namespace VantoEngine::Analytics
{
class DataBlock;
struct DispatchConfig;

bool IsJsonObjectText(const EngineString& text);

struct DispatchBodyCounts
{
    size_t written = 0;
    size_t skipped = 0;
};

// {"<header key>":<header>,"<events key>":[e1,e2]}; the header member only when the block has one.
DispatchBodyCounts WriteJsonEnvelope(const DataBlock& block, size_t count, const DispatchConfig& config,
                                     EngineString& body);
// {"<common key>":<header>} on a first line when there is a header, then one event a line, each line
// ending in a line feed.
DispatchBodyCounts WriteLineBody(const DataBlock& block, size_t count, const DispatchConfig& config,
                                 EngineString& body);
// The "delete_failed" error event about a block folder that could not be deleted, with what the
// file-by-file deletion met.
void WriteDeleteFailedBody(const DataBlock& block, const EngineString& archiveFolder, const DispatchConfig& config,
                           EngineString& body);
} // namespace VantoEngine::Analytics
