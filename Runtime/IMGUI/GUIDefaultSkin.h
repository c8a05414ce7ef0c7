#pragma once

// The built-in GUI skin, "GameSkin/GameSkin.guiskin": remembered by instance identifier once found, looked
// up again whenever the remembered one no longer resolves. Null when the built-in resources hold none.

class Object;

Object* GetDefaultGUISkin();
