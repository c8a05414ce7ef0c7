#pragma once

#include <string>

#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PersistentManager.h"

// Undoes a test's load of a file: its objects destroyed, its stream unloaded and its remapper entry gone,
// so the next test that writes a file at the same path reads it afresh.
inline void ForgetLoadedFile(PersistentManager& manager, const std::string& path)
{
    InstanceIDSet loaded;
    manager.GetInstanceIDsLoadedFromFile(path, loaded);
    for (int32_t instanceID : loaded)
        DestroyObjectByInstanceID(instanceID);
    manager.UnloadStream(path, true);
    static_cast<void>(manager.RemoveFileFromRemapper(path));
}
