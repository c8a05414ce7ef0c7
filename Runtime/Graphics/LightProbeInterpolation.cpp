#include <cmath>
#include <cstdio>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/TriangleBarycentric.h"
#include "Runtime/Graphics/LightProbes.h"

namespace
{
// t³ + A·t² + B·t + C = 0 in double precision: the smallest root that is not negative, else the largest.
float SolveCubic(float A, float B, float C)
{
    const double a = static_cast<double>(A) / 3.0;
    const double b = B;
    const double c = C;
    const double q0 = b / 3.0 - a * a;
    const double r0 = a * a * a - a * b / 2.0 + c / 2.0;
    const double d = q0 * q0 * q0 + r0 * r0;
    if (d > 0.0)
    {
        const double u = std::sqrt(d) - r0;
        const double e = u > 0.0 ? std::pow(u, 1.0 / 3.0) : -std::pow(-u, 1.0 / 3.0);
        return static_cast<float>(e - a - q0 / e);
    }
    const double rho = std::sqrt(-q0 * q0 * q0);
    if (rho == 0.0)
        return static_cast<float>(-a); // a triple root
    // Rounding can push the cosine just past ±1.
    double cosine = -r0 / rho;
    cosine = cosine < -1.0 ? -1.0 : cosine > 1.0 ? 1.0 : cosine;
    const double phi = std::acos(cosine);
    const double cubeRoot = std::pow(rho, 1.0 / 3.0);
    const double m = cubeRoot - q0 / cubeRoot;
    const double kTheta[3] = {0.0, static_cast<double>(6.2831854820251465f), static_cast<double>(12.566370964050293f)};
    double best = 0.0;
    bool haveNonNegative = false;
    double largest = -HUGE_VAL;
    for (const double theta : kTheta)
    {
        const double root = m * std::cos((phi + theta) / 3.0) - a;
        if (root >= 0.0 && (!haveNonNegative || root < best))
        {
            best = root;
            haveNonNegative = true;
        }
        largest = root > largest ? root : largest;
    }
    return static_cast<float>(haveNonNegative ? best : largest);
}

// A·t² + B·t + C = 0 in single precision.
float SolveQuadratic(float A, float B, float C)
{
    if (std::fabs(A) < 1e-5f)
        return std::fabs(B) > 1e-5f ? -C / B : 0.0f;
    const float discriminant = B * B - 4.0f * A * C;
    if (discriminant < 0.0f)
        return 0.0f;
    return (std::sqrt(discriminant) - B) * (0.5f / A);
}

// Weights that are all numbers (a NaN or infinite position or stored value spoils them).
bool AllFinite(const float* w)
{
    return std::isfinite(w[0]) && std::isfinite(w[1]) && std::isfinite(w[2]) && std::isfinite(w[3]);
}

bool InRange(int32_t index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}
} // namespace

void GetOuterCellWeights(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, const Vector3f* hullRays,
                         const Vector3f& position, const Tetrahedron& cell, LightProbeWeights& weights, float& t)
{
    const Vector3f normal = Cross(p2 - p0, p1 - p0);
    const float side = Dot(position - p0, normal);
    t = side;
    if (side < 0.0f)
    {
        // Inside the hull: the walk steps to the inner cell behind the triangle.
        weights.w[0] = weights.w[1] = weights.w[2] = 0.0f;
        weights.w[3] = -1.0f;
        return;
    }
    const Matrix3x4f& m = cell.matrix;
    float coefficients[3];
    for (int row = 0; row < 3; ++row)
        coefficients[row] =
            m.Get(row, 0) * position.x + m.Get(row, 1) * position.y + m.Get(row, 2) * position.z + m.Get(row, 3);
    t = cell.indices[3] == -1 ? SolveCubic(coefficients[0], coefficients[1], coefficients[2])
                              : SolveQuadratic(coefficients[0], coefficients[1], coefficients[2]);
    const Vector3f* corners[3] = {&p0, &p1, &p2};
    Vector3f extruded[3];
    for (int i = 0; i < 3; ++i)
    {
        const Vector3f& ray = hullRays[cell.indices[i]];
        extruded[i] = Vector3f(corners[i]->x + t * ray.x, corners[i]->y + t * ray.y, corners[i]->z + t * ray.z);
    }
    const Vector3f corner = TriangleBarycentric(extruded, position);
    weights.w[0] = corner.x;
    weights.w[1] = corner.y;
    weights.w[2] = corner.z;
    weights.w[3] = 0.0f;
}

bool LightProbeData::IsUsableCell(const Tetrahedron& cell) const
{
    const size_t probes = m_Positions.size();
    const size_t cells = m_Tetrahedralization.m_Tetrahedra.size();
    const bool outer = cell.IsOuter();
    for (int i = 0; i < 4; ++i)
    {
        if (!InRange(cell.neighbors[i], cells))
            return false;
        if (i == 3 && outer)
            break;
        if (!InRange(cell.indices[i], probes))
            return false;
        // Outer cells extrude along their corners' hull rays.
        if (outer && !InRange(cell.indices[i], m_Tetrahedralization.m_HullRays.size()))
            return false;
    }
    return true;
}

bool LightProbeData::FindTetrahedronWeights(const Vector3f& position, int32_t& cellIndex, LightProbeWeights& weights,
                                            float& t) const
{
    const dynamic_array<Tetrahedron>& cells = m_Tetrahedralization.m_Tetrahedra;
    const int32_t count = static_cast<int32_t>(cells.size());
    if (cellIndex < 0 || cellIndex >= count)
        cellIndex = 0;
    if (count == 0)
        return false;
    int32_t oneBack = -1;
    int32_t twoBack = -1;
    for (int32_t evaluation = 0; evaluation < count; ++evaluation)
    {
        const int32_t c = cellIndex;
        const Tetrahedron& cell = cells[static_cast<size_t>(c)];
        if (!IsUsableCell(cell))
        {
            if (!m_ReportedBadCell.exchange(true, std::memory_order_relaxed))
            {
                char message[160];
                std::snprintf(message, sizeof message,
                              "Light probe cell %d refers outside the probe data; the ambient probe is used instead",
                              static_cast<int>(c));
                WarningString(message);
            }
            cellIndex = -1;
            return false;
        }
        float* w = weights.w;
        if (!cell.IsOuter())
        {
            const Vector3f& corner3 = m_Positions[static_cast<size_t>(cell.indices[3])];
            const Vector3f d = (position - corner3);
            const Matrix3x4f& m = cell.matrix;
            for (int row = 0; row < 3; ++row)
                w[row] = m.Get(row, 0) * d.x + m.Get(row, 1) * d.y + m.Get(row, 2) * d.z;
            w[3] = 1.0f - w[0] - w[1] - w[2];
        }
        else
        {
            GetOuterCellWeights(m_Positions[static_cast<size_t>(cell.indices[0])],
                                m_Positions[static_cast<size_t>(cell.indices[1])],
                                m_Positions[static_cast<size_t>(cell.indices[2])],
                                m_Tetrahedralization.m_HullRays.data(), position, cell, weights, t);
        }
        // A weight that is not a number fails these tests.
        if (w[0] >= 0.0f && w[1] >= 0.0f && w[2] >= 0.0f && w[3] >= 0.0f)
            return true;
        // Back and forth between two cells: stop on the one evaluated two steps ago. Weights that are not
        // numbers there give no lighting to blend.
        if (c == twoBack)
            return AllFinite(w);
        twoBack = oneBack;
        oneBack = c;
        int corner = 3;
        if (w[0] < w[1] && w[0] < w[2] && w[0] < w[3])
            corner = 0;
        else if (w[1] < w[2] && w[1] < w[3])
            corner = 1;
        else if (w[2] < w[3])
            corner = 2;
        cellIndex = cell.neighbors[corner];
    }
    // The bound is spent: the hint is on the next neighbour while the weights are the last cell's, so they
    // cannot be blended with the hint's corners.
    return false;
}
