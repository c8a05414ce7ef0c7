#pragma once

// The five tuning values of the nations' ties: the peace and bloc factors of a tie's share, the capital
// distances between which the distance part grows, and its factor. The session's stage table holds the
// designer's values; these defaults serve without one.

namespace Game
{
struct NationTieSettings
{
    float peaceFactor = 0.5f;
    float blocFactor = 0.3f;
    float nearDistance = 5.0f;
    float farDistance = 20.0f;
    float distanceFactor = 0.2f;
};
} // namespace Game
