#pragma once

class Texture;

// A rectangle of one level of one element (cube face, array slice) copied into a level and element of another
// texture, or of the same one elsewhere: on the device always, and in the CPU pixels too when both sides keep
// them uncompressed, so that readable textures stay what the device shows. Each refusal is reported and
// answers false; nothing changes then.
bool ValidateCopyTextureArgs(const Texture* source, const Texture* destination);
bool ValidateCopyTextureElementArgs(const Texture* source, int sourceElement, int sourceMip, const Texture* destination,
                                    int destinationElement, int destinationMip);
bool CopyTexture(Texture* source, int sourceElement, int sourceMip, int sourceX, int sourceY, int width, int height,
                 Texture* destination, int destinationElement, int destinationMip, int destinationX, int destinationY);
