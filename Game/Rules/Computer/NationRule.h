#pragma once

// The base of one computer-nation rule: its fixed name and kind (0 to 16, set by each rule's
// constructor), the controller that owns it and through it the nation it decides for. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class Nation;
class NationController;

// also called NationAIBehaviour, NationBehaviour
class NationRule : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationRule)
public:
    scriptrt::String* GetName() const { return name; }
    NationController* GetController() const { return controller; }
    // Rules that cache what they read often extend it.
    virtual void SetController(NationController* value) { controller = value; }
    // The controller's nation; null without a live controller.
    Nation* GetNation() const;
    int32_t GetKind() const { return kind; }
    void SetKind(int32_t value) { kind = value; }
    bool GetFlag() const { return flag; }
    void SetFlag(bool value) { flag = value; }

protected:
    scriptrt::String* name = nullptr;
    NationController* controller = nullptr;
    int32_t kind = 0;
    bool flag = false;
};
} // namespace Game
