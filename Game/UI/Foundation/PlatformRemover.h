#pragma once

// Takes its object out of the scene at start on the runtime platforms it lists: a part that has no
// meaning on a platform (a phone service on a desktop player) is never seen there. It says in the log
// which platform it started on, and again when it removes the object.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class PlatformRemover : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PlatformRemover)
public:
    // Scene data: runtime platform codes, each at most once.
    scriptrt::List<int32_t>* platforms = nullptr;

    void Construct();
    void Start();
    // The start for that platform code: true when the object was removed.
    bool RemoveOn(int32_t platform);
    // Adds a code not listed yet.
    void AddPlatform(int32_t platform);
};
} // namespace Game
