// Reads the input as the bytes a client sends the developer console: the request head within its
// bound, then the target's route and, for a file, its resolution below a folder that does not exist
// (so nothing is ever opened). The reader never reads past the bytes, and a complete head's method and
// target come from within its first line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Game/Rules/Console/ConsoleRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Game::ConsoleRequestHead head;
    const Game::ConsoleHeadResult result = Game::ConsoleRequest::ReadHead(bytes, head);
    if (result != Game::ConsoleHeadResult::Complete)
        return 0;
    const size_t lineEnd = bytes.find('\n');
    if (lineEnd == std::string_view::npos || lineEnd >= Game::ConsoleRequest::kMaximumHeadBytes ||
        head.method.size() + head.target.size() > lineEnd)
        std::abort();
    const Game::ConsoleRoute route = Game::ConsoleRequest::ParseTarget(head.target);
    if (route.kind == Game::ConsoleRouteKind::File)
    {
        std::string resolved;
        if (Game::ConsoleRequest::ResolveFile("/nonexistent-console-fuzz-folder", route.path, resolved))
            std::abort();
    }
    return 0;
}
