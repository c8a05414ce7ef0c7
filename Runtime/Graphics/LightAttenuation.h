#pragma once

// The light fall-off curve: x is the squared distance over the squared range. 1 / (1 + 25 x) near the
// light, faded linearly to 0 between x = 0.64 and 1, 0 beyond. The built-in attenuation texture and the
// global-illumination code sample it.
float LightAttenuation(float x);
