/*
 * Fills a caller's edge with one chain segment and its neighbouring vertices.
 */
#include "Runtime/Physics2D/Solver/b2ChainShape.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Physics2D/Solver/b2EdgeShape.h"

void b2ChainShape::GetChildEdge(b2EdgeShape* edge, int32_t index) const
{
    // A chain of count vertices has count - 1 segments.
    VANTO_ASSERT(0 <= index && index < count - 1);
    edge->m_Type = b2_edgeShape;
    edge->m_Radius = radius;
    edge->m_Vertex1 = vertices[index];
    edge->m_Vertex2 = vertices[index + 1];
    if (index > 0)
    {
        edge->m_Vertex0 = vertices[index - 1];
        edge->m_HasVertex0 = true;
    }
    else
    {
        edge->m_Vertex0 = prevVertex;
        edge->m_HasVertex0 = hasPrevVertex;
    }
    // With 4 vertices, segment 1 takes vertex 3 from the array, while segment 2 is the last and
    // takes nextVertex and its flag.
    if (index < count - 2)
    {
        edge->m_Vertex3 = vertices[index + 2];
        edge->m_HasVertex3 = true;
    }
    else
    {
        edge->m_Vertex3 = nextVertex;
        edge->m_HasVertex3 = hasNextVertex;
    }
}
