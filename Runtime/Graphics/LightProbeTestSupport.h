/*
 * Builds a small tetrahedralised probe grid in the stored form and searches it without the links
 * between cells, so the answer does not depend on them. Build works in stages that read earlier
 * results: positions, hull rays, inner cells, outer cells, then neighbour links. Inner cells come
 * before outer ones in the list, and the linking stage tells them apart by that position alone.
 * FindByBruteForce runs EvaluateCell on one cell after another.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Runtime/Graphics/LightProbes.h"

// Builds a tetrahedralised probe set the way a baker would store it: a grid of n×n×n cubes of side
// `spacing` starting at `origin`, each with a probe at every corner and one at its centre. Every cube face
// is split into two triangles along the diagonal through its lowest-numbered corner (so neighbouring cubes
// agree), and each triangle with the cube's centre is an inner cell. Every hull triangle gets an outer cell
// whose corners extrude along rays from the grid's centre (rays = corner − centre, so the extruded triangle
// at t is the hull triangle scaled by 1 + t about the centre: the outer cells tile the space outside).
struct ProbeSetGenerator
{
    // Replaces the positions, rays and cells and leaves the other lists of data alone. Spacing
    // must not be zero, or the inner matrices would divide by zero. With n = 1 it makes 9 probes,
    // 12 inner and 12 outer cells; with n = 2, 35 probes, 96 inner and 48 outer.
    static void Build(LightProbeData& data, int n, float spacing, const Vector3f& origin)
    {
        const int side = n + 1;
        // x runs fastest, in step with the pushes below: with n = 1, corner (0, 1, 1) is probe 6.
        auto cornerIndex = [side](int x, int y, int z) { return (z * side + y) * side + x; };
        data.m_Positions.clear();
        for (int z = 0; z < side; ++z)
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    data.m_Positions.push_back(
                        Vector3f(origin.x + x * spacing, origin.y + y * spacing, origin.z + z * spacing));
        // Centres follow all the corners in the same x-fastest order, so a cube finds its own by
        // arithmetic. With n = 1 the centre is probe 8.
        const int32_t firstCentre = static_cast<int32_t>(data.m_Positions.size());
        for (int z = 0; z < n; ++z)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    data.m_Positions.push_back(Vector3f(origin.x + (x + 0.5f) * spacing,
                                                        origin.y + (y + 0.5f) * spacing,
                                                        origin.z + (z + 0.5f) * spacing));
        const float half = n * spacing * 0.5f;
        const Vector3f middle(origin.x + half, origin.y + half, origin.z + half);

        std::vector<std::array<int32_t, 4>> inner;
        // Each face's triangles, oriented so that (P2 − P0) × (P1 − P0) points away from the cube's centre.
        std::vector<std::array<int32_t, 3>> faceTriangles;
        for (int z = 0; z < n; ++z)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                {
                    const int32_t centre = firstCentre + (z * n + y) * n + x;
                    for (int axis = 0; axis < 3; ++axis)
                        for (int high = 0; high < 2; ++high)
                        {
                            int32_t quad[4];
                            // k goes round the square as (0,0), (1,0), (1,1), (0,1) in u and v, so
                            // quad[0] and quad[2] are opposite corners. With n = 1 the face at x =
                            // 0 gives 0, 2, 6, 4.
                            for (int k = 0; k < 4; ++k)
                            {
                                int c[3] = {x, y, z};
                                const int u = (axis + 1) % 3;
                                const int v = (axis + 2) % 3;
                                c[axis] += high;
                                c[u] += (k == 1 || k == 2) ? 1 : 0;
                                c[v] += (k >= 2) ? 1 : 0;
                                quad[k] = cornerIndex(c[0], c[1], c[2]);
                            }
                            const int lowest =
                                static_cast<int>(std::min_element(quad, quad + 4) - quad); // around the cycle
                            // The diagonal runs from a to c. Two cubes sharing a face see the same
                            // four indices and cut it alike; if they did not, their triangles
                            // would not match and an inside face would count as hull. Indices 0,
                            // 2, 6, 4 give {0, 2, 6} and {0, 6, 4}.
                            const int32_t a = quad[lowest];
                            const int32_t b = quad[(lowest + 1) % 4];
                            const int32_t c = quad[(lowest + 2) % 4];
                            const int32_t d = quad[(lowest + 3) % 4];
                            for (const std::array<int32_t, 3>& triangle :
                                 {std::array<int32_t, 3>{a, b, c}, std::array<int32_t, 3>{a, c, d}})
                            {
                                std::array<int32_t, 3> oriented = Orient(data, triangle, data.m_Positions[centre]);
                                inner.push_back({oriented[0], oriented[1], oriented[2], centre});
                                faceTriangles.push_back(oriented);
                            }
                        }
                }
        // A face triangle that only one cube has is on the hull.
        std::vector<std::array<int32_t, 3>> hull;
        // A triangle also meets itself here, so a shared one counts 2. The scan is quadratic: n =
        // 10 means 12000 triangles and 144 million comparisons.
        for (size_t i = 0; i < faceTriangles.size(); ++i)
        {
            int uses = 0;
            for (const std::array<int32_t, 3>& other : faceTriangles)
                uses += SameSet(faceTriangles[i], other) ? 1 : 0;
            if (uses == 1)
                hull.push_back(faceTriangles[i]);
        }

        // Cube centres and inside corners get a ray too, because cells index this list by probe
        // number. It must be full before SetOuterMatrix reads it below.
        data.m_Tetrahedralization.m_HullRays.clear();
        for (const Vector3f& p : data.m_Positions)
            data.m_Tetrahedralization.m_HullRays.push_back(Vector3f(p.x - middle.x, p.y - middle.y, p.z - middle.z));

        dynamic_array<Tetrahedron>& cells = data.m_Tetrahedralization.m_Tetrahedra;
        cells.clear();
        for (const std::array<int32_t, 4>& corners : inner)
        {
            Tetrahedron cell;
            std::copy(corners.begin(), corners.end(), cell.indices);
            SetInnerMatrix(data, cell);
            cells.push_back(cell);
        }
        for (const std::array<int32_t, 3>& triangle : hull)
        {
            Tetrahedron cell;
            std::copy(triangle.begin(), triangle.end(), cell.indices);
            // SetOuterMatrix reads just the first three indices, so the fourth can come from its
            // result. Both values are negative, which is what IsOuter tests.
            cell.indices[3] = SetOuterMatrix(data, cell) ? -1 : -2;
            cells.push_back(cell);
        }
        const size_t innerCount = inner.size();
        // Links are indices into the finished list, so this waits until all cells are stored. With
        // n = 1, cell 0 holds probes 0, 2, 6, 8: opposite probe 2 lies cell 1, and opposite the
        // centre lies outer cell 12.
        for (size_t k = 0; k < cells.size(); ++k)
        {
            Tetrahedron& cell = cells[k];
            // In an outer cell, slot 3 leads back through the hull triangle to the inner cell, and
            // slots 0 to 2 lead across its edges to other outer cells. With n = 1, cell 12 has
            // probes 0, 2, 6, and its neighbors[1] is cell 13, over the edge 6 to 0.
            for (int i = 0; i < 4; ++i)
            {
                if (k < innerCount)
                {
                    // The face opposite corner i: another inner cell with it, else the outer cell on it.
                    std::array<int32_t, 3> face = OtherThree(cell.indices, i);
                    cell.neighbors[i] = FindCellWithFace(cells, innerCount, k, face);
                }
                else if (i == 3)
                    cell.neighbors[i] =
                        FindCellWithFace(cells, innerCount, k, {cell.indices[0], cell.indices[1], cell.indices[2]});
                else
                    cell.neighbors[i] = FindOuterCellWithEdge(cells, innerCount, k, cell.indices[(i + 1) % 3],
                                                              cell.indices[(i + 2) % 3]);
            }
        }
    }

    // The cell whose weights are all at least -tolerance, found by evaluating every cell; -1 for none.
    static int32_t FindByBruteForce(const LightProbeData& data, const Vector3f& position, LightProbeWeights& weights,
                                    float tolerance)
    {
        const auto& cells = data.m_Tetrahedralization.m_Tetrahedra;
        // The first fit wins, so a position on a shared face gets the lower index. When nothing
        // fits, weights holds the last cell's values.
        for (size_t k = 0; k < cells.size(); ++k)
        {
            if (EvaluateCell(data, cells[k], position, weights, tolerance))
                return static_cast<int32_t>(k);
        }
        return -1;
    }

    // Writes weights whether or not the position is inside. A weight that is not a number fails
    // its comparison, so that cell is rejected.
    static bool EvaluateCell(const LightProbeData& data, const Tetrahedron& cell, const Vector3f& position,
                             LightProbeWeights& weights, float tolerance)
    {
        if (cell.IsOuter())
        {
            // The value of t is dropped. The (0, 0, 0, -1) given for the inner side of the
            // triangle fails at any tolerance below 1.
            float t = 0.0f;
            GetOuterCellWeights(data.m_Positions[cell.indices[0]], data.m_Positions[cell.indices[1]],
                                data.m_Positions[cell.indices[2]], data.m_Tetrahedralization.m_HullRays.data(),
                                position, cell, weights, t);
        }
        else
        {
            // The matrix works relative to corner 3: a position exactly there has d = 0 and gets
            // the weights (0, 0, 0, 1).
            const Vector3f& c3 = data.m_Positions[cell.indices[3]];
            const Vector3f d(position.x - c3.x, position.y - c3.y, position.z - c3.z);
            for (int r = 0; r < 3; ++r)
                weights.w[r] = cell.matrix.Get(r, 0) * d.x + cell.matrix.Get(r, 1) * d.y + cell.matrix.Get(r, 2) * d.z;
            weights.w[3] = 1.0f - weights.w[0] - weights.w[1] - weights.w[2];
        }
        return weights.w[0] >= -tolerance && weights.w[1] >= -tolerance && weights.w[2] >= -tolerance &&
               weights.w[3] >= -tolerance;
    }

private:
    static Vector3f Minus(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z); }
    static Vector3f CrossOf(const Vector3f& a, const Vector3f& b)
    {
        return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    // Double precision matters where a result is compared with zero or a small threshold, as in
    // Orient and SetOuterMatrix.
    static double DotOf(const Vector3f& a, const Vector3f& b)
    {
        return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
    }

    // A positive dot product means the normal points at the inside, and swapping two corners flips
    // it. In a unit cube at the origin, {0, 2, 6} has normal (-1, 0, 0) and gives -0.5, so it
    // stays; {1, 3, 7} gives 0.5 and becomes {1, 7, 3}.
    static std::array<int32_t, 3> Orient(const LightProbeData& data, std::array<int32_t, 3> t, const Vector3f& inside)
    {
        const Vector3f& p0 = data.m_Positions[t[0]];
        const Vector3f n = CrossOf(Minus(data.m_Positions[t[2]], p0), Minus(data.m_Positions[t[1]], p0));
        if (DotOf(Minus(inside, p0), n) > 0.0)
            std::swap(t[1], t[2]);
        return t;
    }

    // Order is ignored because two cubes wind their shared triangle in opposite ways. The
    // parameters are copies, so sorting leaves the caller's winding alone.
    static bool SameSet(std::array<int32_t, 3> a, std::array<int32_t, 3> b)
    {
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        return a == b;
    }

    static std::array<int32_t, 3> OtherThree(const int32_t (&indices)[4], int skip)
    {
        std::array<int32_t, 3> face{};
        int k = 0;
        for (int i = 0; i < 4; ++i)
            if (i != skip)
                face[k++] = indices[i];
        return face;
    }

    // An inner cell offers four faces, an outer cell just its hull triangle. The cell asking has
    // the face as well, so it must be skipped. In a finished grid one other cell has the face, so
    // the search order does not affect the answer.
    static int32_t FindCellWithFace(const dynamic_array<Tetrahedron>& cells, size_t innerCount, size_t self,
                                    const std::array<int32_t, 3>& face)
    {
        for (size_t k = 0; k < cells.size(); ++k)
        {
            if (k == self)
                continue;
            const Tetrahedron& other = cells[k];
            if (k < innerCount)
            {
                for (int i = 0; i < 4; ++i)
                    if (SameSet(face, OtherThree(other.indices, i)))
                        return static_cast<int32_t>(k);
            }
            else if (SameSet(face, {other.indices[0], other.indices[1], other.indices[2]}))
                return static_cast<int32_t>(k);
        }
        return -1;
    }

    // Two hull triangles meet at a hull edge, so one match is left once self is skipped. Inner
    // cells have these edges too, which is why the search starts at innerCount.
    static int32_t FindOuterCellWithEdge(const dynamic_array<Tetrahedron>& cells, size_t innerCount, size_t self,
                                         int32_t a, int32_t b)
    {
        for (size_t k = innerCount; k < cells.size(); ++k)
        {
            if (k == self)
                continue;
            const int32_t* c = cells[k].indices;
            const bool hasA = c[0] == a || c[1] == a || c[2] == a;
            const bool hasB = c[0] == b || c[1] == b || c[2] == b;
            if (hasA && hasB)
                return static_cast<int32_t>(k);
        }
        return -1;
    }

    // The inverse of the matrix whose columns are corner i − corner 3.
    static void SetInnerMatrix(const LightProbeData& data, Tetrahedron& cell)
    {
        const Vector3f& c3 = data.m_Positions[cell.indices[3]];
        double m[3][3];
        for (int col = 0; col < 3; ++col)
        {
            const Vector3f e = Minus(data.m_Positions[cell.indices[col]], c3);
            m[0][col] = e.x;
            m[1][col] = e.y;
            m[2][col] = e.z;
        }
        // Six times the cell's signed volume. It is zero when the four corners lie in one plane,
        // and the matrix then has no inverse.
        const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
            {
                // Cofactor of (c, r) over the determinant.
                const int r0 = (c + 1) % 3, r1 = (c + 2) % 3, c0 = (r + 1) % 3, c1 = (r + 2) % 3;
                // Picking rows and columns with wrap-around already gives the cofactor its sign.
                // The fourth column stays zero, as inner cells have no constant term.
                cell.matrix.Get(r, c) = static_cast<float>((m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det);
            }
    }

    // Rows A, B, C of the extrusion equation f(t) = ((Q1 − Q0) × (Q2 − Q0)) · (p − Q0) = 0 with
    // Q_i = P_i + t·R_i. Cubic (normalised, true) unless the t³ term vanishes; then quadratic.
    static bool SetOuterMatrix(const LightProbeData& data, Tetrahedron& cell)
    {
        const Vector3f& p0 = data.m_Positions[cell.indices[0]];
        const Vector3f& r0 = data.m_Tetrahedralization.m_HullRays[cell.indices[0]];
        // With these, Q1 − Q0 is e1 + t·d1 and Q2 − Q0 is e2 + t·d2, so their cross product is n0
        // + t·n1 + t²·n2; p − Q0 is q + t·r.
        const Vector3f e1 = Minus(data.m_Positions[cell.indices[1]], p0);
        const Vector3f e2 = Minus(data.m_Positions[cell.indices[2]], p0);
        const Vector3f d1 = Minus(data.m_Tetrahedralization.m_HullRays[cell.indices[1]], r0);
        const Vector3f d2 = Minus(data.m_Tetrahedralization.m_HullRays[cell.indices[2]], r0);
        const Vector3f r(-r0.x, -r0.y, -r0.z);
        const Vector3f n0 = CrossOf(e1, e2);
        const Vector3f c1a = CrossOf(e1, d2);
        const Vector3f c1b = CrossOf(d1, e2);
        const Vector3f n1(c1a.x + c1b.x, c1a.y + c1b.y, c1a.z + c1b.z);
        const Vector3f n2 = CrossOf(d1, d2);
        // The t³ coefficient; dividing by it makes the leading term 1, which needs no row. The
        // threshold is absolute, while a3 shrinks with the cube of the spacing: for n = 1 it is
        // half of spacing³.
        const double a3 = DotOf(n2, r);
        const bool cubic = std::fabs(a3) > 1e-6;
        const double scale = cubic ? 1.0 / a3 : 1.0;
        // Row: normal·p + constant, with q = p − P0.
        const Vector3f normals[3] = {n2, n1, n0};
        const double constants[3] = {DotOf(n1, r) - DotOf(n2, p0), DotOf(n0, r) - DotOf(n1, p0), -DotOf(n0, p0)};
        // For the unit cube's {0, 2, 6} the rows are (2, 0, 0, 2), (4, 0, 0, 1) and (2, 0, 0, 0).
        // At p = (-1, 0.5, 0.5) they give 0, -3 and -2, and t³ − 3t − 2 = 0 at t = 2: the face,
        // 0.5 from the centre, scaled by 3 reaches x = -1.
        for (int row = 0; row < 3; ++row)
        {
            cell.matrix.Get(row, 0) = static_cast<float>(normals[row].x * scale);
            cell.matrix.Get(row, 1) = static_cast<float>(normals[row].y * scale);
            cell.matrix.Get(row, 2) = static_cast<float>(normals[row].z * scale);
            cell.matrix.Get(row, 3) = static_cast<float>(constants[row] * scale);
        }
        return cubic;
    }
};
