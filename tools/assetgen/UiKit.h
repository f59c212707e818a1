#pragma once

#include "Canvas.h"
#include "Shapes.h"

namespace assetgen {

/// The game's look, shared by its buttons, plates, boards and glyphs: a dark outline, a body lit from above with
/// a gloss on its upper half, white glyphs with a soft drop shadow. Coordinates in pixels, row 0 at the top.
namespace ui {

// The palette.
constexpr Rgba kInk{255, 255, 255, 255};
constexpr Rgba kOutline{24, 20, 36, 255};
constexpr Rgba kGold{250, 196, 54, 255};
constexpr Rgba kGoldDark{168, 110, 20, 255};
constexpr Rgba kNavy{28, 42, 84, 255};
constexpr Rgba kGreen{74, 180, 62, 255};
constexpr Rgba kOrange{240, 140, 36, 255};
constexpr Rgba kRed{216, 58, 48, 255};
constexpr Rgba kBlue{52, 128, 226, 255};
constexpr Rgba kPurple{146, 82, 206, 255};
constexpr Rgba kYellow{250, 210, 60, 255};
constexpr Rgba kGrey{120, 124, 138, 255};

/// A glossy pill or rounded button filling the box: outline, lit body of `base`, gloss, a darker lip below.
void button(Canvas& c, float x, float y, float w, float h, float radius, Rgba base);
/// A glossy round button on the circle of centre (cx, cy) and radius r.
void roundButton(Canvas& c, float cx, float cy, float r, Rgba base);
/// A framed panel: outline, a rim of `rim` `rimWidth` wide, an inside lit from `top` to `bottom`.
void panel(Canvas& c, float x, float y, float w, float h, float radius, float rimWidth, Rgba rim, Rgba top,
           Rgba bottom);
/// A gold coin seen from the front, radius r.
void coin(Canvas& c, float cx, float cy, float r);
/// A red heart fitting a box of size s centred on (cx, cy).
void heart(Canvas& c, float cx, float cy, float s, Rgba colour);

/// Glyphs: white shapes with a drop shadow, fitting a square of size s centred on (cx, cy).
namespace glyph {
void play(Canvas& c, float cx, float cy, float s);
void pause(Canvas& c, float cx, float cy, float s);
void speaker(Canvas& c, float cx, float cy, float s, bool on);
void share(Canvas& c, float cx, float cy, float s);
void star(Canvas& c, float cx, float cy, float s);
void cart(Canvas& c, float cx, float cy, float s);
void backArrow(Canvas& c, float cx, float cy, float s);
void upArrow(Canvas& c, float cx, float cy, float s);
void padlock(Canvas& c, float cx, float cy, float s);
void video(Canvas& c, float cx, float cy, float s);
void cross(Canvas& c, float cx, float cy, float s);
void check(Canvas& c, float cx, float cy, float s);
void refresh(Canvas& c, float cx, float cy, float s);
void download(Canvas& c, float cx, float cy, float s);
void gamepad(Canvas& c, float cx, float cy, float s);
void thumbUp(Canvas& c, float cx, float cy, float s);
} // namespace glyph

} // namespace ui

} // namespace assetgen
