#pragma once

#include <memory>

// A picture shared by whoever draws it; render/image.h says what one is.
struct Sprite;
using SpriteHandle = std::shared_ptr<const Sprite>;
