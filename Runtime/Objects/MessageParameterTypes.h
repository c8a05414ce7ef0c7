#pragma once

#include <cstdint>

// Persistent identifiers of the pseudo types that describe message data which is not an
// engine class; the type registry holds them as roots of their own.
enum MessageParameterTypeID : int32_t
{
    kIntMessageParameterTypeID = 100000,
    kBoolMessageParameterTypeID = 100001,
    kFloatMessageParameterTypeID = 100002,
    kNovaObjectMessageParameterTypeID = 100003,
    kCollisionMessageParameterTypeID = 100004,
    kVector3fMessageParameterTypeID = 100005,
    kRootMotionDataMessageParameterTypeID = 100006,
    kCollision2DMessageParameterTypeID = 100007,
    kAudioMixerLiveUpdateFloatMessageParameterTypeID = 100008,
    kAudioMixerLiveUpdateBoolMessageParameterTypeID = 100009,
    kPolygon2DMessageParameterTypeID = 100010,
    kVoidMessageParameterTypeID = 100011,
};
