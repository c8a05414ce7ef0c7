#pragma once

// One download of an image's bytes from an https address, which its owner polls each frame: nothing is called
// back, so an owner destroyed first only has to destroy the fetch, which cancels the download and frees what it
// held. The engine's downloads make them; tests put a starter of their own in its place. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Game
{
class ImageFetch
{
public:
    virtual ~ImageFetch() = default;
    virtual bool IsDone() = 0;
    // Once done: empty when the download succeeded, else why not.
    virtual std::string GetError() = 0;
    // Once done without an error: the bytes received.
    virtual std::vector<uint8_t> GetBytes() = 0;
};

using ImageFetchStarter = std::function<std::unique_ptr<ImageFetch>(const std::string& address)>;

std::unique_ptr<ImageFetch> StartImageFetch(const std::string& address);
// Replaces the engine's downloads (an empty starter puts them back).
void SetImageFetchStarter(ImageFetchStarter starter);
} // namespace Game
