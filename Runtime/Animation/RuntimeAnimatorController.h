#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/UserList.h"

struct AnimationSetBindings;
namespace kinetra
{
struct ControllerConstant;
}

// The kind of asset an animator plays: a compiled controller and the texts behind its hashes. Two user
// lists: its users (animators, playables) and its dependencies (the clips it plays), so that a clip's
// change reaches the controller and the controller's reaches its users.
class RuntimeAnimatorController : public NamedObject
{
public:
    explicit RuntimeAnimatorController(MemLabelIdentifier label) : NamedObject(label) {}
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "RuntimeAnimatorController"; }

    // Null while the asset holds no compiled controller.
    virtual const kinetra::ControllerConstant* GetControllerConstant() const = 0;
    // The value layout all users of the controller share; null until built (or for a kind that builds none).
    virtual const AnimationSetBindings* GetAnimationSet() const { return nullptr; }
    // The text the hash was computed from; "" for a hash the asset does not know.
    virtual EngineString GetStringFromHash(uint32_t hash) const = 0;
    // The instance identifiers of every clip the controller plays, once per use.
    virtual void GetClipInstanceIDs(dynamic_array<int32_t>& instanceIDs) const = 0;

    // Relinks the dependency list with the user list of every clip that exists, one link per use.
    void RebuildClipDependencies();
    UserList& GetUserList() { return m_Users; }
    UserList& GetDependencyList() { return m_Dependencies; }
    void NotifyUsers(const MessageIdentifier& message) { m_Users.SendNotification(message); }

    // Tells the users it goes, then unlinks both lists.
    void CleanupBeforeDestroy() override;

    VANTO_DECLARE_TRANSFERS;

private:
    UserList m_Users{this};
    UserList m_Dependencies{this};
};
