#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2f.h"

// One outline point in pixel-corner units. Tracing fills the position; the rest are the
// working fields of simplification.
struct OutlinePoint
{
    float x;
    float y;
    // Averaged normal of the two edges at the point, away from the opaque region.
    float normalX;
    float normalY;
    // +1 when the point lies on the positive side of the chord between its neighbours, else -1.
    int32_t side;
    // Costs of removed neighbours handed on to this point.
    float accumulatedCost;
    // Price of removing the point; -1 marks a point that may not be removed.
    float cost;
    // For a side -1 point: how far its neighbours move along their normals when it is removed.
    float shift;

    Vector2f GetPosition() const { return Vector2f(x, y); }
    Vector2f GetNormal() const { return Vector2f(normalX, normalY); }
};
static_assert(sizeof(OutlinePoint) == 32, "outline points are handed to the tessellator with a 32-byte stride");

using OutlinePoints = dynamic_array<OutlinePoint>;

// One closed outline (implicitly closed from the last point back to the first) of a traced image.
class OutlinePath
{
public:
    enum Kind : int32_t
    {
        kOuter = '+',
        kHole = '-',
    };

    OutlinePath();

    // Straightens the traced contour, moves it `offset` along its normals, computes its bounds
    // and saves the result as the starting point of every simplification.
    void Build(const OutlinePoints& traced, int32_t imageWidth, int32_t imageHeight, int32_t kind, float area,
               float offset);
    // For outlines supplied by the caller instead of traced: stores the image size and recomputes the bounds.
    void SetImageSize(int32_t imageWidth, int32_t imageHeight);

    // Reduces the outline from the saved points. Mode 1 removes the cheapest points while the
    // outline does not cross itself, then clips an outer outline to its bounds; any other mode
    // keeps the points farthest from the outline's chords. `reduction` in [0, 1] is the part of
    // the points to remove (negative: none).
    void Simplify(int32_t mode, float reduction);

    // Internal stages, public so that they can be checked one by one.
    bool Straighten(float offset);
    void SplitStraight(int32_t from, int32_t to, dynamic_array<int32_t>& kept) const;
    bool ComputeNormal(int32_t index);
    void ComputeBounds();
    bool ComputeSide(int32_t index);
    bool ComputeDropCost(int32_t index);
    bool ComputeMoveCost(int32_t index);
    int32_t FindCheapestVertex() const;
    bool RemoveCheapestVertex();
    bool SegmentCrossesPath(const Vector2f& a, const Vector2f& b) const;
    void ClipToBounds();

    OutlinePoints& GetPoints() { return m_Points; }
    const OutlinePoints& GetPoints() const { return m_Points; }
    OutlinePoints& GetSavedPoints() { return m_SavedPoints; }
    const OutlinePoints& GetSavedPoints() const { return m_SavedPoints; }
    const dynamic_array<int32_t>& GetRecomputeQueue() const { return m_RecomputeQueue; }

    int32_t GetImageWidth() const { return m_ImageWidth; }
    int32_t GetImageHeight() const { return m_ImageHeight; }
    int32_t GetKind() const { return m_Kind; }
    float GetArea() const { return m_Area; }
    float GetMinX() const { return m_MinX; }
    float GetMinY() const { return m_MinY; }
    float GetMaxX() const { return m_MaxX; }
    float GetMaxY() const { return m_MaxY; }

private:
    int32_t Wrap(int32_t index) const;
    void SimplifyByCost(int32_t target);
    void SimplifyByRefinement(int32_t target);

    OutlinePoints m_Points;
    int32_t m_ImageWidth = 0;
    int32_t m_ImageHeight = 0;
    int32_t m_Kind = kOuter;
    // Absolute enclosed area of the traced contour, in pixels squared.
    float m_Area = 0.0f;
    // Bounds of the straightened outline, clamped into the image.
    float m_MinX = 0.0f;
    float m_MinY = 0.0f;
    float m_MaxX = 0.0f;
    float m_MaxY = 0.0f;
    OutlinePoints m_SavedPoints;
    // Indices whose normal, side and cost are refreshed before the next removal.
    dynamic_array<int32_t> m_RecomputeQueue;
};
