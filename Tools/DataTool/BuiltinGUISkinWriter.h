#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Serialize/TypeTree.h"

class SerializedFileWriter;

// The immediate-mode GUI's default skin in the built-in resources file: its 26 images, the skin
// "GameSkin/GameSkin.guiskin" and the script record of its class.
inline constexpr int64_t kBuiltinGUISkinID = 11000;
inline constexpr int64_t kFirstBuiltinGUISkinImageID = 11001;
inline constexpr int kBuiltinGUISkinImageCount = 26;
inline constexpr int64_t kBuiltinGUISkinScriptID = 12001;

// The objects of the built-in resources file by path identifier, each its type's index and stored body: the
// file stores them in path identifier order.
using BuiltinObjectBodies = std::map<int64_t, std::pair<uint32_t, std::vector<uint8_t>>>;

// The image names, in identifier order from kFirstBuiltinGUISkinImageID ("GameSkin/box.png", ...).
const char* BuiltinGUISkinImageName(int index);

// Adds the images (type `textureType`): plain 8 by 8 frames, lighter for the hover, active and on looks, drawn
// nine-sliced over a 3-pixel border.
void AddBuiltinGUISkinImages(uint32_t textureType, BuiltinObjectBodies& objects);

// Whether the skin can be made here: the loaded engine assembly has the skin class, the natives of its styles,
// which hold the styles' stored records, are registered, and the GUI module that stores those records runs.
bool CanMakeBuiltinGUISkin();

// Adds the script record "GUISkin" and the skin, whose styled looks show the images and whose font is left to
// the built-in "Arial.ttf", when it can be made (nothing otherwise).
// `path` is where the file is written, so that the skin's references into it are stored as references into
// that file. False, with `error`, when the skin cannot be made or its fields set.
// Their types are added to `writer`, with type trees kept in `trees` until the file is written.
[[nodiscard]] bool AddBuiltinGUISkin(SerializedFileWriter& writer, std::deque<TypeTree>& trees, const std::string& path,
                                     BuiltinObjectBodies& objects, std::string& error);
