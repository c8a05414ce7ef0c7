/*
 * Records a response body in memory, one piece per write, and joins the pieces in order on
 * request.
 */
#include "Game/Rules/Console/HttpResponse.h"

namespace Game
{
void MemoryHttpResponse::Write(const uint8_t* bytes, size_t count)
{
    writes.emplace_back(bytes, bytes + count);
}

std::string MemoryHttpResponse::Body() const
{
    std::string body;
    for (const std::vector<uint8_t>& piece : writes)
        body.append(piece.begin(), piece.end());
    return body;
}
} // namespace Game
