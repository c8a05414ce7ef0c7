#pragma once

#include <cstdint>

#include "Runtime/Physics2D/Solver/b2WorldCallbacks.h"

class Collider2D;
class Rigidbody2D;

// The engine's contact listener of the 2D world. It keeps no pairs yet: the collision and trigger
// messages are not delivered in this system so far, so reporting, marking and forgetting find nothing to
// do. The state installs it and the manager and colliders call it where the messages will start.
class CollisionListener2D final : public b2ContactListener
{
public:
    enum ContactState : int32_t
    {
        kEndSilently = 0,
        kEndWithExitReport = 1,
    };

    // Delivers the step's enter, stay and exit messages.
    void ReportCollisions() {}
    // Ends every tracked contact of the collider.
    void MarkColliderContacts(const Collider2D& /*collider*/, ContactState /*state*/) {}
    // Drops every tracked contact of the collider without a message.
    void ForgetCollider(const Collider2D& /*collider*/) {}
    void ForgetRigidbody(const Rigidbody2D& /*rigidbody*/) {}
};
