#pragma once

class EngineSplashScreen;

// What the start-up splash puts on the screen each rendered frame, in screen pixels through the GUI texture
// material: the background (colour or image) fading out at the end, and the corner mark of a debug build.
// Main thread only, inside the device's open frame.

// One frame of the sequence; clearFirst clears the target to the configured background colour first.
void DrawEngineSplashScreen(EngineSplashScreen& splash, bool clearFirst);
// Draws the built-in texture of that name at the screen's right edge, its top at pixel row y (a negative y
// counts from the bottom); the texture's height, or 0 when no such built-in texture loads.
int DrawCornerImage(const char* imageName, int y);
// The step after each display's GUI: a debug build's corner mark, then the splash while it runs.
void TextureEndOfGUIStep();
