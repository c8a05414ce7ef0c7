#pragma once

#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/TransferMacros.h"

// Base of the engine's singleton settings and service objects, each reachable through its slot of
// the manager table (ManagerTable.h). Adds no fields: a manager stores only its own class's fields.
class GameManager : public Object
{
public:
    explicit GameManager(MemLabelIdentifier label) : Object(label) {}
    const TypeRecord* GetType() const override;
    // Clears every table slot that still points at this manager.
    void CleanupBeforeDestroy() override;

    // The scene navigation settings answer whether they hold navigation data; other managers answer yes.
    virtual bool HasNavigationData() const { return true; }
    // Called on the networking managers when the application quits and once per frame.
    virtual void ShutdownOnQuit() {}
    virtual void FrameUpdate() {}

    // True when the last read of a manager that reads whole ran out of stored data: it kept the values it
    // held before, and the loaders leave it out of its slot.
    bool IsStoredFormDamaged() const { return m_StoredFormDamaged; }

    VANTO_DECLARE_TRANSFERS;

protected:
    void SetStoredFormDamaged(bool damaged) { m_StoredFormDamaged = damaged; }

private:
    bool m_StoredFormDamaged = false;
};

// A project-wide manager, stored in the global managers file.
class GlobalGameManager : public GameManager
{
public:
    explicit GlobalGameManager(MemLabelIdentifier label) : GameManager(label) {}
    const TypeRecord* GetType() const override;
    // The manager's class name.
    const char* GetName() const override;

    VANTO_DECLARE_TRANSFERS;
};

// A scene-wide manager, stored in each scene.
class LevelGameManager : public GameManager
{
public:
    explicit LevelGameManager(MemLabelIdentifier label) : GameManager(label) {}
    const TypeRecord* GetType() const override;
    // The manager's class name.
    const char* GetName() const override;

    VANTO_DECLARE_TRANSFERS;
};
