#pragma once

#include "render/image.h"

// The image resized smoothly, then every pixel put back on the picture's own
// main tones and alpha levels: outlines stay round and smooth, as a smooth
// resize gives, and as crisp as pixel art, at any stretch. A picture with no
// main tones (every colour rare, as in a photograph) keeps the smooth colours.
SpriteHandle stretch_crisply(const Sprite& image, int w, int h);
