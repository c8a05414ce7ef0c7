#include "Classes/VideoPlayback.h"

#include <cmath>

bool VideoCheckScalingModeAspectFill(double videoWidth, double videoHeight, double screenWidth, double screenHeight)
{
    if (videoHeight == 0.0 || screenWidth == 0.0 || screenHeight == 0.0)
        return false;
    const double videoAspect = videoWidth / videoHeight;
    const double screenAspect = screenWidth / screenHeight;
    // Each quotient in double precision, rounded up in single precision: the float step absorbs the
    // last-bit error of equal ratios computed from different sizes.
    const float width = std::ceil(static_cast<float>(videoWidth * videoAspect / screenAspect));
    const float height = std::ceil(static_cast<float>(videoHeight * videoAspect / screenAspect));
    return videoWidth == static_cast<double>(width) && videoHeight == static_cast<double>(height);
}

bool VideoCanPlayToTexture(std::string_view url)
{
    return url.substr(0, 7) == "file://";
}

double VideoSeekTargetSeconds(double seconds)
{
    if (!std::isfinite(seconds))
        return 0.0;
    return std::round(seconds);
}

bool AVKitVideoPlaybackIsSupported()
{
    return false;
}
