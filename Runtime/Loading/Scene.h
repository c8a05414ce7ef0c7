#pragma once

#include <cstddef>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Objects/ListNode.h"

class Transform;

// A loaded scene as far as the object model needs it: its list of root transforms. A transform is
// in at most one root list, through its scene-root node. Main thread only.
class VantoScene
{
public:
    explicit VantoScene(const char* path);
    ~VantoScene();
    VantoScene(const VantoScene&) = delete;
    VantoScene& operator=(const VantoScene&) = delete;

    const char* GetPath() const { return m_Path.c_str(); }

    // Appends the transform and sets its scene; a transform already in a root list is left alone.
    void AddRootTransform(Transform& transform);
    // Unlinks the transform from whatever root list holds it and clears its scene. The flag has no effect.
    static void RemoveRootTransform(Transform& transform, bool flag);

    List<Transform>& GetRoots() { return m_Roots; }
    size_t GetRootCount() const { return m_Roots.size_slow(); }

private:
    EngineString m_Path;
    List<Transform> m_Roots;
};
