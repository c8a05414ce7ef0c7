/*
 * Feeds the broad phase's overlapping proxy pairs through AddPair, which drops pairs that are
 * already known or refused and links the rest into three lists: the tracker's own and one on
 * either body. Collide walks the tracker's list, rechecks flagged contacts against the filter, and
 * either destroys or updates those that have an awake, non-static body. Destroy undoes what
 * AddPair linked, so a change to the links or to m_ContactCount in one needs its counterpart in
 * the other.
 */
#include "Runtime/Physics2D/Solver/b2ContactTracker.h"

#include "Runtime/Physics2D/Solver/b2Contact.h"
#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"
#include "Runtime/Physics2D/Solver/b2WorldCallbacks.h"

namespace
{
// Takes the neighbours from the link itself, so no walk over the list is needed. A link at the
// head has no prev, so the body's head pointer moves on instead.
void Unlink(b2ContactLink& link, b2PhysicsBody* body)
{
    if (link.prev != nullptr)
        link.prev->next = link.next;
    if (link.next != nullptr)
        link.next->prev = link.prev;
    if (&link == body->m_ContactList)
        body->m_ContactList = link.next;
}

void PushFront(b2ContactLink& link, b2PhysicsBody* body)
{
    link.prev = nullptr;
    link.next = body->m_ContactList;
    // The old head must learn its new neighbour before m_ContactList is overwritten, or Unlink
    // could not remove it correctly later.
    if (body->m_ContactList != nullptr)
        body->m_ContactList->prev = &link;
    body->m_ContactList = &link;
}
} // namespace

bool b2ContactFilter::ShouldCollide(b2BodyShape* shapeA, b2BodyShape* shapeB)
{
    const b2ShapeFilter& a = shapeA->m_Filter;
    const b2ShapeFilter& b = shapeB->m_Filter;
    // A shared nonzero group overrides the masks: two shapes in group 3 collide and two in group
    // −3 do not, whatever their bits. Group 0 and differing groups fall through to the masks.
    if (a.groupIndex == b.groupIndex && a.groupIndex != 0)
        return a.groupIndex > 0;
    // Both sides have to accept: if A has category 2 and mask 1, a B of category 1 still needs bit
    // 2 in its own mask.
    return (a.maskBits & b.categoryBits) != 0 && (a.categoryBits & b.maskBits) != 0;
}

b2ContactFilter* b2GetDefaultContactFilter()
{
    static b2ContactFilter filter;
    return &filter;
}

b2ContactListener* b2GetDefaultContactListener()
{
    static b2ContactListener listener;
    return &listener;
}

b2ContactTracker::b2ContactTracker()
    : m_ContactFilter(b2GetDefaultContactFilter()), m_ContactListener(b2GetDefaultContactListener())
{
}

void b2ContactTracker::AddPair(b2ShapeProxy* proxyA, b2ShapeProxy* proxyB)
{
    if (m_PairSuppression)
        return;

    b2BodyShape* shapeA = proxyA->shape;
    b2BodyShape* shapeB = proxyB->shape;
    const int32_t indexA = proxyA->childIndex;
    const int32_t indexB = proxyB->childIndex;
    b2PhysicsBody* bodyA = shapeA->m_Body;
    b2PhysicsBody* bodyB = shapeB->m_Body;
    if (bodyA == bodyB)
        return;

    // A contact hangs in the lists of both its bodies, so searching one of them is enough.
    for (const b2ContactLink* link = bodyB->m_ContactList; link != nullptr; link = link->next)
    {
        if (link->other != bodyA)
            continue;
        const b2Contact* c = link->contact;
        // The contact may hold the shapes in the opposite order, so both orders count as the same
        // pair. The child indices swap together with their shapes.
        if ((c->m_ShapeA == shapeA && c->m_IndexA == indexA && c->m_ShapeB == shapeB && c->m_IndexB == indexB) ||
            (c->m_ShapeA == shapeB && c->m_IndexA == indexB && c->m_ShapeB == shapeA && c->m_IndexB == indexA))
            return;
    }

    if (!bodyB->ShouldCollide(bodyA))
        return;
    if (m_ContactFilter != nullptr && !m_ContactFilter->ShouldCollide(shapeA, shapeB))
        return;

    b2Contact* contact = b2Contact::Create(shapeA, indexA, shapeB, indexB, m_Allocator);
    if (contact == nullptr)
        return;

    // From here on the contact's own order counts, which may differ from the arguments. m_NodeA
    // must go into the list of m_ShapeA's body, because Destroy unlinks it from there.
    shapeA = contact->m_ShapeA;
    shapeB = contact->m_ShapeB;
    bodyA = shapeA->m_Body;
    bodyB = shapeB->m_Body;

    contact->m_Prev = nullptr;
    contact->m_Next = m_ContactList;
    if (m_ContactList != nullptr)
        m_ContactList->m_Prev = contact;
    m_ContactList = contact;

    contact->m_NodeA.contact = contact;
    contact->m_NodeA.other = bodyB;
    PushFront(contact->m_NodeA, bodyA);
    contact->m_NodeB.contact = contact;
    contact->m_NodeB.other = bodyA;
    PushFront(contact->m_NodeB, bodyB);

    // A trigger wakes nothing, unless it sits on a static body: then the body entering it is woken.
    const bool sensorA = shapeA->m_Sensor;
    const bool sensorB = shapeB->m_Sensor;
    const bool wake = (!sensorA && !sensorB) || (sensorA && bodyA->m_Type == b2_staticBody) ||
                      (sensorB && bodyB->m_Type == b2_staticBody);
    if (wake)
    {
        bodyA->SetAwake(true);
        bodyB->SetAwake(true);
    }

    ++m_ContactCount;
}

void b2ContactTracker::FindNewContacts()
{
    m_BroadPhase.UpdatePairs(
        [this](void* userDataA, void* userDataB)
        { AddPair(static_cast<b2ShapeProxy*>(userDataA), static_cast<b2ShapeProxy*>(userDataB)); });
}

void b2ContactTracker::FlushPairs()
{
    // Raised just for this one update. Left on, it would make AddPair drop the pairs of later
    // updates too.
    m_PairSuppression = true;
    FindNewContacts();
    m_PairSuppression = false;
}

void b2ContactTracker::Collide()
{
    b2Contact* contact = m_ContactList;
    while (contact != nullptr)
    {
        // Read before anything below can destroy the contact and its m_Next with it.
        b2Contact* next = contact->m_Next;
        b2BodyShape* shapeA = contact->m_ShapeA;
        b2BodyShape* shapeB = contact->m_ShapeB;
        b2PhysicsBody* bodyA = shapeA->m_Body;
        b2PhysicsBody* bodyB = shapeB->m_Body;

        // The filter is asked again only when the flag is set, and a contact that passes loses the
        // flag, so later steps skip the question.
        if ((contact->m_Flags & b2Contact::kFilterFlag) != 0)
        {
            if (!bodyB->ShouldCollide(bodyA) ||
                (m_ContactFilter != nullptr && !m_ContactFilter->ShouldCollide(shapeA, shapeB)))
            {
                Destroy(contact);
                contact = next;
                continue;
            }
            contact->m_Flags &= ~b2Contact::kFilterFlag;
        }

        // A static body never counts as active, even when awake. With no active side the contact
        // stays as it is, without a box test.
        const bool activeA = bodyA->IsAwake() && bodyA->m_Type != b2_staticBody;
        const bool activeB = bodyB->IsAwake() && bodyB->m_Type != b2_staticBody;
        if (!activeA && !activeB)
        {
            contact = next;
            continue;
        }

        const int32_t proxyIdA = shapeA->m_Proxies[contact->m_IndexA].proxyId;
        const int32_t proxyIdB = shapeB->m_Proxies[contact->m_IndexB].proxyId;
        if (!m_BroadPhase.TestOverlap(proxyIdA, proxyIdB))
        {
            Destroy(contact);
            contact = next;
            continue;
        }

        contact->Update(m_ContactListener);
        contact = next;
    }
}

void b2ContactTracker::Destroy(b2Contact* contact)
{
    b2PhysicsBody* bodyA = contact->m_ShapeA->m_Body;
    b2PhysicsBody* bodyB = contact->m_ShapeB->m_Body;
    // The listener is told while the contact is still linked and its data still readable; the
    // memory goes last.
    if (m_ContactListener != nullptr && contact->IsTouching())
        m_ContactListener->EndContact(contact);

    if (contact->m_Prev != nullptr)
        contact->m_Prev->m_Next = contact->m_Next;
    if (contact->m_Next != nullptr)
        contact->m_Next->m_Prev = contact->m_Prev;
    if (contact == m_ContactList)
        m_ContactList = contact->m_Next;

    Unlink(contact->m_NodeA, bodyA);
    Unlink(contact->m_NodeB, bodyB);

    b2Contact::Destroy(contact, m_Allocator);
    --m_ContactCount;
}
