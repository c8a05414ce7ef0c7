#pragma once

#include <list>
#include <map>

#include "Runtime/Analytics/CloudServiceHandler.h"
#include "Runtime/Objects/GameManager.h"

// Manager 20 of the manager table: it owns one cloud service handler per service kind and updates the
// initialised ones each frame from the player loop's cloud-services slot. It stores nothing of its own.
// Main thread.
class CloudWebServicesManager final : public GlobalGameManager
{
public:
    using CloudServiceHandler = VantoEngine::Analytics::CloudServiceHandler;
    using CloudServiceKind = VantoEngine::Analytics::CloudServiceKind;

    explicit CloudWebServicesManager(MemLabelIdentifier label);
    ~CloudWebServicesManager() override;
    const TypeRecord* GetType() const override;

    // The kind's handler, made (not initialised) on the first ask; null for the unknown kind and the count.
    CloudServiceHandler* GetServiceHandler(CloudServiceKind kind);
    // Updates the frame list in order; a handler that answers true leaves it. A handler may be shut down
    // or let go (by a listener) while the list is walked.
    void UpdateHandlers();

    void AddToFrameList(CloudServiceHandler& handler) { m_FrameList.push_back(&handler); }
    void RemoveFromFrameList(CloudServiceHandler& handler);
    // A handler going away leaves the map and the frame list.
    void ForgetHandler(CloudServiceHandler& handler);
    size_t GetFrameListSize() const { return m_FrameList.size(); }

    VANTO_DECLARE_TRANSFERS;

private:
    void ReleaseAllHandlers();

    std::map<CloudServiceKind, CloudServiceHandler*> m_Handlers;
    std::list<CloudServiceHandler*> m_FrameList;
    // While the list is walked, leaving handlers are blanked and unlinked after the walk.
    bool m_UpdatingHandlers = false;
};

CloudWebServicesManager* GetCloudWebServicesManagerPtr();
