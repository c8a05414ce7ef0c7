#pragma once

#include <string_view>

// The shell's movie services. Nothing in this program starts a movie, and this system has none of
// the platform's movie players, player view controllers or media readers to play one with; what is
// kept are the rules that do not need a player: the aspect test that switches a movie from
// aspect-fit to aspect-fill, which URLs can play into a texture, and where a seek lands.

// True when the video has the screen's aspect ratio, so that filling the screen leaves no thin bars.
bool VideoCheckScalingModeAspectFill(double videoWidth, double videoHeight, double screenWidth, double screenHeight);
// Playing into a texture reads the file directly: file URLs only.
bool VideoCanPlayToTexture(std::string_view url);
// Seeks go to whole seconds (a time scale of 1).
double VideoSeekTargetSeconds(double seconds);
// Whether the platform's player view controller exists; never here.
bool AVKitVideoPlaybackIsSupported();
