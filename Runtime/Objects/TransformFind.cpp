/*
 * Resolves slash-separated paths to transforms and builds such paths back from a transform. Find
 * consumes one segment per call and recurses into the father or a child with the rest; a leading
 * slash leaves the current transform and searches the active game objects, whose match hands the
 * remainder back to Find. Paths travel as pointer and length, so segments need no copies or
 * terminators. One nesting counter spans all these calls and bounds the recursion.
 */
#include <cstring>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
constexpr int kMaxFindNesting = 2000;

// Lookups run on the main thread only.
int s_FindNesting = 0;

// Ties the counter to the lifetime of a call, so each return path in Find restores it. Copying is
// disabled because a copy would decrement without having incremented.
struct FindNestingScope
{
    FindNestingScope() { ++s_FindNesting; }
    ~FindNestingScope() { --s_FindNesting; }
    FindNestingScope(const FindNestingScope&) = delete;
    FindNestingScope& operator=(const FindNestingScope&) = delete;
};

bool NameEquals(const char* name, const char* text, size_t length)
{
    // The length test comes first: it rejects "Arm" against "Ar" and keeps memcmp inside the name.
    return std::strlen(name) == length && std::memcmp(name, text, length) == 0;
}

Transform* FindGameObjectByPathFromRoot(const char* path, size_t length, GameObject& gameObject, bool absolute)
{
    const char* name = gameObject.GetName();
    const size_t nameLength = std::strlen(name);
    if (length < nameLength || std::memcmp(path, name, nameLength) != 0)
        return nullptr;
    Transform* transform = gameObject.QueryTransform();
    // An absolute path must begin at a transform without a parent; otherwise an object at any
    // depth may match the first name.
    if (transform == nullptr || (absolute && transform->GetParent() != nullptr))
        return nullptr;
    size_t offset = nameLength;
    if (offset < length && path[offset] == '/')
        ++offset;
    // Nothing left means the object itself is the target, so both "Foo" and "Foo/" return Foo.
    if (offset == length)
        return transform;
    return transform->Find(path + offset, length - offset, true);
}

Transform* FindGameObjectByPath(const char* path, size_t length)
{
    const bool absolute = length > 0 && path[0] == '/';
    if (absolute)
    {
        ++path;
        --length;
    }
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (length == 0 || lists == nullptr)
        return nullptr;
    // The first hit wins, so with equal names a tagged object is found before an untagged one.
    for (List<GameObject>* list : {&lists->tagged, &lists->untagged})
    {
        for (GameObject& gameObject : *list)
        {
            if (Transform* found = FindGameObjectByPathFromRoot(path, length, gameObject, absolute))
                return found;
        }
    }
    return nullptr;
}
} // namespace

Transform* Transform::Find(const char* path, bool requireActive)
{
    return Find(path, std::strlen(path), requireActive);
}

Transform* Transform::Find(const char* path, size_t length, bool requireActive)
{
    const FindNestingScope scope;
    // The counter includes this call: 2000 nested calls proceed, and the next one returns null.
    if (s_FindNesting > kMaxFindNesting)
        return nullptr;
    if (length == 0)
        return this;

    const char* slash = static_cast<const char*>(std::memchr(path, '/', length));
    const size_t segment = slash != nullptr ? static_cast<size_t>(slash - path) : length;
    if (segment == 2 && path[0] == '.' && path[1] == '.')
    {
        if (segment == length)
            return m_Father;
        // Skips the two dots and the slash: "../X" continues at the father with "X". At a root the
        // result is null.
        return m_Father != nullptr ? m_Father->Find(path + 3, length - 3, false) : nullptr;
    }
    if (path[0] == '/')
        return FindGameObjectByPath(path, length);

    // requireActive filters just the children compared here, since the recursive calls pass false.
    for (Transform* child : m_Children)
    {
        GameObject* gameObject = child->GetGameObjectPtr();
        if (requireActive && (gameObject == nullptr || !gameObject->IsActive()))
            continue;
        if (!NameEquals(child->GetName(), path, segment))
            continue;
        if (segment == length)
            return child;
        // A failed descent does not end the loop: if two children are named A and the second alone
        // holds X, "A/X" is still found.
        if (Transform* found = child->Find(path + segment + 1, length - segment - 1, false))
            return found;
    }
    return nullptr;
}

Transform* FindGameObjectByPath(const char* path)
{
    return FindGameObjectByPath(path, std::strlen(path));
}

// Names are gathered from the node upwards and joined in reverse: for A/B/C with root A the list
// is C, B and the result "B/C". The root's own name is left out, so the path is relative to it. A
// null root, or one that is not an ancestor, gives the path from the top; the root itself gives an
// empty path.
EngineString CalculateTransformPath(const Transform& transform, const Transform* root)
{
    dynamic_array<const char*> names(kMemTempAlloc);
    for (const Transform* each = &transform; each != nullptr && each != root; each = each->GetParent())
        names.push_back(each->GetName());
    EngineString path;
    for (size_t i = names.size(); i-- > 0;)
    {
        path += names[i];
        if (i != 0)
            path += '/';
    }
    return path;
}
