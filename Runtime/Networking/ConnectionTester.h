#pragma once

#include <cstdint>
#include <memory>

#include "Shims/NetKit/Plugins.h"
#include "Shims/NetKit/Types.h"

namespace netkit
{
class Peer;
}

// One run of the connection test: its own peer asks the connection tester, an outside server, what kind of
// address translation this machine sits behind. The status is -1 until a verdict arrives, -2 when the test
// failed; a run that hears nothing for 61 seconds fails. With no tester address the run never starts its
// peer (no socket is opened) and fails once that time is up.
class ConnectionTestRun
{
public:
    static constexpr double kTimeoutSeconds = 61.0;

    // `testMode` 1 tests NAT punch-through, any other positive value a plain test.
    ConnectionTestRun(int32_t testMode, const netkit::SystemAddress& tester);
    ~ConnectionTestRun();
    ConnectionTestRun(const ConnectionTestRun&) = delete;
    ConnectionTestRun& operator=(const ConnectionTestRun&) = delete;

    // Starts the run's peer and connects it to the tester; false (logged) when no tester is named or the kit
    // refuses.
    bool Start();
    // The frame's work: handles what the tester sent and answers the status.
    int32_t Poll();
    void SendTestRequest();
    // Ends the run with `status` (the tester reached this machine's own peer).
    void Finish(int32_t status);

    int32_t GetStatus() const { return m_Status; }
    int32_t GetTestMode() const { return m_TestMode; }
    netkit::Peer* GetPeer() const { return m_Peer.get(); }

private:
    struct PeerDeleter
    {
        void operator()(netkit::Peer* peer) const;
    };

    void ShutDown();

    int32_t m_Status = -1;
    int32_t m_TestMode = 0;
    std::unique_ptr<netkit::Peer, PeerDeleter> m_Peer;
    std::unique_ptr<netkit::NatPunchthroughClient> m_Plugin;
    netkit::NatPunchthroughClient* m_AttachedPlugin = nullptr;
    netkit::SystemAddress m_Tester;
    double m_StartTime = 0;
};
