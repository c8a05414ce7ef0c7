#pragma once

#include "Runtime/Core/Containers/EngineString.h"

// Where the files of a mounted bundle archive appear under "archive:/". The bundle load, the scene
// lookup and the bundle unload all derive the paths from the archive's first node with these two.

// Empty, or a name ending in '/'. Prefixes compare bytes exactly, letter case included.
EngineString GetArchiveMountName(const EngineString& nodeName);
// "archive:/" followed by the mount name.
EngineString GetArchiveMountPath(const EngineString& nodeName);
