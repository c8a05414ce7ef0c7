/*
 * Stores a rectangle as a corner and a size, and derives its maximum edges, centre and containment
 * from them on demand. Nothing is normalised, so a negative width or height stays as given.
 */
#pragma once

#include "Runtime/Core/Math/Vector2f.h"

// Axis-aligned rectangle: corner (x, y) and size; x grows right, y grows in the axis's direction.
struct Rectf
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static const char* GetTypeString() { return "Rectf"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    constexpr Rectf() = default;
    constexpr Rectf(float inX, float inY, float inWidth, float inHeight)
        : x(inX), y(inY), width(inWidth), height(inHeight)
    {
    }

    constexpr float GetXMin() const { return x; }
    constexpr float GetYMin() const { return y; }
    constexpr float GetXMax() const { return x + width; }
    constexpr float GetYMax() const { return y + height; }
    constexpr Vector2f GetPosition() const { return Vector2f(x, y); }
    constexpr Vector2f GetSize() const { return Vector2f(width, height); }
    constexpr Vector2f GetCenter() const { return Vector2f(x + width * 0.5f, y + height * 0.5f); }
    // Negative sizes count as empty too, and for finite values Contains is then false for every
    // point.
    constexpr bool IsEmpty() const { return width <= 0.0f || height <= 0.0f; }

    // Edges 2 and 5 give a width of 3; swapped edges give -3, which IsEmpty reports as empty.
    void SetMinMax(float xMin, float yMin, float xMax, float yMax)
    {
        x = xMin;
        y = yMin;
        width = xMax - xMin;
        height = yMax - yMin;
    }

    // Half-open: the minimum edges are inside, the maximum edges are not.
    constexpr bool Contains(float px, float py) const
    {
        // Rectangles that share an edge do not both claim a point on it.
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    constexpr bool Contains(const Vector2f& p) const { return Contains(p.x, p.y); }

    constexpr bool operator==(const Rectf& r) const
    {
        // Exact comparison without a tolerance; a NaN member makes a rectangle unequal even to
        // itself.
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    constexpr bool operator!=(const Rectf& r) const { return !(*this == r); }
};
