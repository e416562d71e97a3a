/*
 * Turns a sprite name into a small picture built from lines, triangles, boxes, circles and arcs.
 * drawIcon hands the name to findIcon, which drops a prefix, swaps an alias for its real name and
 * searches a table that pairs names with plain functions. The function found gets a square Frame
 * fitted into the caller's box and adds its shapes to the batch. Strokes and radii are multiples
 * of the frame's half size, so a picture scales as a whole. Shapes go in back to front, so a
 * detail has to follow the body it sits on. The only shared data are constant tables.
 */
#include "packages/render/hud/icons.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ts {

namespace {

// The icon's frame: centre and half size; points are given in -1..1.
struct Frame {
    // With cx = 100 and h = 20, x(-0.5) is 90 and x(1) is 120. Positive v is towards the top of
    // the screen, which is why up() passes dy = +1. Nothing is clamped, so a point beyond 1 lands
    // outside the square.
    float cx, cy, h;
    float x(float u) const { return cx + u * h; }
    float y(float v) const { return cy + v * h; }
    // Takes the lower-left corner first, then the upper-right one.
    ScreenBox box(float u0, float v0, float u1, float v1) const {
        return {x(u0), y(v0), x(u1), y(v1)};
    }
};

using Draw = void (*)(HudBatch&, const Frame&, Colour);

// One shape serves four directions by rotating its points. (dx, dy) has to be a unit vector along
// an axis or any other direction; a longer one would stretch the points but not the stroke width.
void arrow(HudBatch& b, const Frame& f, Colour c, float dx, float dy) {
    // A chevron-headed arrow pointing along (dx, dy).
    auto px = [&](float along, float across) { return f.x(along * dx - across * dy); };
    // For left(), with (dx, dy) = (-1, 0), the tip at along 0.85 becomes (-0.85, 0) and the head
    // corner (0.1, 0.62) becomes (-0.1, -0.62).
    auto py = [&](float along, float across) { return f.y(along * dy + across * dx); };
    // The shaft runs on to 0.35, past the head's base at 0.1, so no gap can show between the two.
    b.line(px(-0.7f, 0), py(-0.7f, 0), px(0.35f, 0), py(0.35f, 0), f.h * 0.3f, c);
    b.triangle(px(0.85f, 0), py(0.85f, 0), px(0.1f, 0.62f), py(0.1f, 0.62f), px(0.1f, -0.62f),
               py(0.1f, -0.62f), c);
}

void left(HudBatch& b, const Frame& f, Colour c) {
    arrow(b, f, c, -1, 0);
}
void right(HudBatch& b, const Frame& f, Colour c) {
    arrow(b, f, c, 1, 0);
}
void up(HudBatch& b, const Frame& f, Colour c) {
    arrow(b, f, c, 0, 1);
}
void down(HudBatch& b, const Frame& f, Colour c) {
    arrow(b, f, c, 0, -1);
}

// `side` is +1 or -1 and multiplies every horizontal coordinate, so the left arrow is the exact
// mirror of the right one while the heights stay the same.
void turnArrow(HudBatch& b, const Frame& f, Colour c, float side) {
    // Up, then bending towards `side`.
    b.line(f.x(-0.3f * side), f.y(-0.85f), f.x(-0.3f * side), f.y(0.05f), f.h * 0.28f, c);
    // Starts at the very point where the upright stroke ends, and ends inside the arrowhead.
    b.line(f.x(-0.3f * side), f.y(0.05f), f.x(0.25f * side), f.y(0.35f), f.h * 0.28f, c);
    b.triangle(f.x(0.85f * side), f.y(0.6f), f.x(0.05f * side), f.y(0.72f), f.x(0.38f * side),
               f.y(0.0f), c);
}
void turnLeft(HudBatch& b, const Frame& f, Colour c) {
    turnArrow(b, f, c, -1);
}
void turnRight(HudBatch& b, const Frame& f, Colour c) {
    turnArrow(b, f, c, 1);
}

void pause(HudBatch& b, const Frame& f, Colour c) {
    b.roundedBox(f.box(-0.55f, -0.7f, -0.15f, 0.7f), f.h * 0.08f, c);
    b.roundedBox(f.box(0.15f, -0.7f, 0.55f, 0.7f), f.h * 0.08f, c);
}

void play(HudBatch& b, const Frame& f, Colour c) {
    b.triangle(f.x(-0.45f), f.y(-0.7f), f.x(0.75f), f.y(0), f.x(-0.45f), f.y(0.7f), c);
}

void home(HudBatch& b, const Frame& f, Colour c) {
    // The roof's foot is at 0.05 and the walls reach 0.1, so the two overlap rather than meet on a
    // hairline. The roof is also wider, 0.85 against 0.58, which makes the eaves.
    b.triangle(f.x(-0.85f), f.y(0.05f), f.x(0), f.y(0.85f), f.x(0.85f), f.y(0.05f), c);
    b.roundedBox(f.box(-0.58f, -0.8f, 0.58f, 0.1f), f.h * 0.06f, c);
    // The door is a darker shade of the icon's own colour, so it works with whatever colour is
    // passed. withAlpha puts the icon's alpha on it, so it fades together with the house.
    b.roundedBox(f.box(-0.16f, -0.8f, 0.16f, -0.25f), 0, c.scaled(0.35f).withAlpha(c.a));
}

// The arc arguments are a start and a sweep in degrees: from 40 over 290 to 330, which leaves a
// gap of 70. The arrowhead sits at the start of the arc.
void restart(HudBatch& b, const Frame& f, Colour c) {
    b.arc(f.cx, f.cy, f.h * 0.72f, f.h * 0.26f, 40, 290, c);
    b.triangle(f.x(0.2f), f.y(0.95f), f.x(0.65f), f.y(0.52f), f.x(0.12f), f.y(0.32f), c);
}

void next(HudBatch& b, const Frame& f, Colour c) {
    b.triangle(f.x(-0.8f), f.y(-0.65f), f.x(0.2f), f.y(0), f.x(-0.8f), f.y(0.65f), c);
    b.triangle(f.x(-0.1f), f.y(-0.65f), f.x(0.8f), f.y(0), f.x(-0.1f), f.y(0.65f), c);
}

void close(HudBatch& b, const Frame& f, Colour c) {
    b.line(f.x(-0.6f), f.y(-0.6f), f.x(0.6f), f.y(0.6f), f.h * 0.26f, c);
    b.line(f.x(-0.6f), f.y(0.6f), f.x(0.6f), f.y(-0.6f), f.h * 0.26f, c);
}

void check(HudBatch& b, const Frame& f, Colour c) {
    b.line(f.x(-0.65f), f.y(0.0f), f.x(-0.2f), f.y(-0.5f), f.h * 0.26f, c);
    b.line(f.x(-0.2f), f.y(-0.5f), f.x(0.7f), f.y(0.55f), f.h * 0.26f, c);
}

void lock(HudBatch& b, const Frame& f, Colour c) {
    b.arc(f.cx, f.y(0.2f), f.h * 0.42f, f.h * 0.16f, -90, 180, c);
    // Added after the shackle and reaching 0.22, just above the arc's centre at 0.2, so the body
    // covers the shackle's two ends.
    b.roundedBox(f.box(-0.62f, -0.8f, 0.62f, 0.22f), f.h * 0.12f, c);
    b.circle(f.cx, f.y(-0.28f), f.h * 0.12f, c.scaled(0.3f).withAlpha(c.a));
}

// Five equal wedges, 72 degrees apart, the first pointing straight up. Each has an outer triangle
// for the point and an inner one that fills the middle.
void star(HudBatch& b, const Frame& f, Colour c) {
    const float kPi = 3.14159265f;
    for (int i = 0; i < 5; ++i) {
        float a = kPi / 2 + 2 * kPi * i / 5;
        // The notches lie 36 degrees either side of the point. For i = 0 the point is at 90
        // degrees and the notches at 54 and 126; 126 is also the first notch of i = 1, so
        // neighbouring wedges share an edge.
        float a0 = a - kPi / 5, a1 = a + kPi / 5;
        b.triangle(f.x(std::cos(a) * 0.95f), f.y(std::sin(a) * 0.95f), f.x(std::cos(a0) * 0.38f),
                   f.y(std::sin(a0) * 0.38f), f.x(std::cos(a1) * 0.38f), f.y(std::sin(a1) * 0.38f),
                   c);
        b.triangle(f.cx, f.cy, f.x(std::cos(a0) * 0.38f), f.y(std::sin(a0) * 0.38f),
                   f.x(std::cos(a1) * 0.38f), f.y(std::sin(a1) * 0.38f), c);
    }
}

void horn(HudBatch& b, const Frame& f, Colour c) {
    b.roundedBox(f.box(-0.85f, -0.22f, -0.45f, 0.22f), f.h * 0.05f, c);
    // The flare is a four-sided shape cut into two triangles along the diagonal from (-0.5, -0.15)
    // to (0.35, 0.55). Both triangles must keep these two corners, or a gap opens between them.
    b.triangle(f.x(-0.5f), f.y(-0.15f), f.x(0.35f), f.y(-0.55f), f.x(0.35f), f.y(0.55f), c);
    b.triangle(f.x(-0.5f), f.y(-0.15f), f.x(0.35f), f.y(0.55f), f.x(-0.5f), f.y(0.15f), c);
    b.arc(f.x(0.3f), f.cy, f.h * 0.45f, f.h * 0.1f, 45, 90, c);
    b.arc(f.x(0.3f), f.cy, f.h * 0.7f, f.h * 0.1f, 50, 80, c);
}

void bell(HudBatch& b, const Frame& f, Colour c) {
    b.circle(f.cx, f.y(0.15f), f.h * 0.48f, c);
    // As wide as the dome's circle and starting at its centre height, 0.15, so the round top runs
    // into straight sides without a step.
    b.roundedBox(f.box(-0.48f, -0.45f, 0.48f, 0.15f), f.h * 0.05f, c);
    b.roundedBox(f.box(-0.75f, -0.62f, 0.75f, -0.42f), f.h * 0.1f, c);
    b.circle(f.cx, f.y(-0.75f), f.h * 0.16f, c);
    b.circle(f.cx, f.y(0.72f), f.h * 0.1f, c);
}

void engine(HudBatch& b, const Frame& f, Colour c) {
    // The power symbol.
    b.arc(f.cx, f.cy, f.h * 0.75f, f.h * 0.22f, 35, 290, c);
    b.line(f.cx, f.y(0.05f), f.cx, f.y(0.85f), f.h * 0.22f, c);
}

void lights(HudBatch& b, const Frame& f, Colour c) {
    // A headlamp with beams.
    b.arc(f.x(-0.15f), f.cy, f.h * 0.55f, f.h * 0.5f, 180, 180, c);
    // The beams spread as they leave the lamp: the outer two start at 0.32 above and below the
    // middle and end at 0.42, while i = 0 gives a level one.
    for (int i = -1; i <= 1; ++i)
        b.line(f.x(0.2f), f.y(0.32f * i), f.x(0.85f), f.y(0.42f * i), f.h * 0.14f, c);
}

void bulb(HudBatch& b, const Frame& f, Colour c) {
    b.circle(f.cx, f.y(0.2f), f.h * 0.52f, c);
    b.roundedBox(f.box(-0.26f, -0.55f, 0.26f, -0.1f), f.h * 0.06f, c);
    b.roundedBox(f.box(-0.2f, -0.82f, 0.2f, -0.6f), f.h * 0.06f, c);
}

void door(HudBatch& b, const Frame& f, Colour c) {
    b.roundedOutline(f.box(-0.55f, -0.85f, 0.55f, 0.85f), f.h * 0.06f, f.h * 0.16f, c);
    b.roundedBox(f.box(-0.3f, 0.05f, 0.3f, 0.6f), f.h * 0.04f, c);
    b.circle(f.x(0.32f), f.y(-0.15f), f.h * 0.09f, c);
}

void camera(HudBatch& b, const Frame& f, Colour c) {
    b.roundedBox(f.box(-0.85f, -0.55f, 0.85f, 0.45f), f.h * 0.12f, c);
    b.roundedBox(f.box(-0.35f, 0.4f, 0.3f, 0.62f), f.h * 0.06f, c);
    b.circle(f.cx, f.y(-0.05f), f.h * 0.32f, c.scaled(0.3f).withAlpha(c.a));
    b.circle(f.cx, f.y(-0.05f), f.h * 0.18f, c);
}

void brake(HudBatch& b, const Frame& f, Colour c) {
    // A brake disc with its calliper.
    b.ring(f.cx, f.cy, f.h * 0.8f, f.h * 0.18f, c);
    b.circle(f.cx, f.cy, f.h * 0.3f, c);
    // Starting at 300 and sweeping 120, the arc passes through 360 and ends at 60, so it is
    // centred on the top of the disc.
    b.arc(f.cx, f.cy, f.h * 0.98f, f.h * 0.12f, 300, 120, c);
}

void stop(HudBatch& b, const Frame& f, Colour c) {
    const float kPi = 3.14159265f;
    for (int i = 0; i < 8; ++i) {
        // The corners start at 22.5 degrees and step by 45. That turns the octagon so that it has
        // a flat side at the top (67.5 to 112.5 degrees) instead of a corner.
        float a0 = kPi / 8 + 2 * kPi * i / 8, a1 = kPi / 8 + 2 * kPi * (i + 1) / 8;
        b.triangle(f.cx, f.cy, f.x(std::cos(a0) * 0.9f), f.y(std::sin(a0) * 0.9f),
                   f.x(std::cos(a1) * 0.9f), f.y(std::sin(a1) * 0.9f), c);
    }
    b.roundedBox(f.box(-0.55f, -0.12f, 0.55f, 0.12f), f.h * 0.04f, c.scaled(0.25f).withAlpha(c.a));
}

void speed(HudBatch& b, const Frame& f, Colour c) {
    // The sweep goes from -120 to 120 degrees and leaves a third of the circle open at the bottom.
    // slow() uses the same dial with the needle leaning the other way, so a change to one dial
    // belongs in both.
    b.arc(f.cx, f.cy, f.h * 0.85f, f.h * 0.16f, -120, 240, c);
    b.line(f.cx, f.cy, f.x(0.45f), f.y(0.42f), f.h * 0.14f, c);
    b.circle(f.cx, f.cy, f.h * 0.14f, c);
}

void warning(HudBatch& b, const Frame& f, Colour c) {
    b.triangle(f.x(-0.92f), f.y(-0.78f), f.x(0), f.y(0.85f), f.x(0.92f), f.y(-0.78f), c);
    // The mark is chosen for contrast, near-black on a light colour and white on a dark one, since
    // a darker shade of an already dark colour would hardly show. info() uses the same rule.
    Colour ink = c.luminance() > 0.5f ? rgb(0x1a1a1a, c.a) : rgb(0xffffff, c.a);
    b.line(f.cx, f.y(-0.05f), f.cx, f.y(0.4f), f.h * 0.16f, ink);
    b.circle(f.cx, f.y(-0.42f), f.h * 0.09f, ink);
}

void info(HudBatch& b, const Frame& f, Colour c) {
    b.circle(f.cx, f.cy, f.h * 0.9f, c);
    Colour ink = c.luminance() > 0.5f ? rgb(0x1a1a1a, c.a) : rgb(0xffffff, c.a);
    b.line(f.cx, f.y(-0.5f), f.cx, f.y(0.1f), f.h * 0.2f, ink);
    b.circle(f.cx, f.y(0.45f), f.h * 0.12f, ink);
}

void soundOn(HudBatch& b, const Frame& f, Colour c) {
    b.roundedBox(f.box(-0.85f, -0.28f, -0.45f, 0.28f), f.h * 0.04f, c);
    b.triangle(f.x(-0.55f), f.y(-0.28f), f.x(0.05f), f.y(-0.75f), f.x(0.05f), f.y(0.75f), c);
    b.triangle(f.x(-0.55f), f.y(-0.28f), f.x(0.05f), f.y(0.75f), f.x(-0.55f), f.y(0.28f), c);
    b.arc(f.x(0.05f), f.cy, f.h * 0.45f, f.h * 0.12f, 45, 90, c);
    b.arc(f.x(0.05f), f.cy, f.h * 0.75f, f.h * 0.12f, 45, 90, c);
}

void soundOff(HudBatch& b, const Frame& f, Colour c) {
    b.roundedBox(f.box(-0.85f, -0.28f, -0.45f, 0.28f), f.h * 0.04f, c);
    b.triangle(f.x(-0.55f), f.y(-0.28f), f.x(0.05f), f.y(-0.75f), f.x(0.05f), f.y(0.75f), c);
    b.triangle(f.x(-0.55f), f.y(-0.28f), f.x(0.05f), f.y(0.75f), f.x(-0.55f), f.y(0.28f), c);
    // The speaker is the same as in soundOn; a cross takes the place of the sound waves. The two
    // switch places on one control, so the speaker shapes should stay equal.
    b.line(f.x(0.3f), f.y(-0.35f), f.x(0.85f), f.y(0.35f), f.h * 0.14f, c);
    b.line(f.x(0.3f), f.y(0.35f), f.x(0.85f), f.y(-0.35f), f.h * 0.14f, c);
}

void music(HudBatch& b, const Frame& f, Colour c) {
    b.circle(f.x(-0.42f), f.y(-0.55f), f.h * 0.26f, c);
    b.circle(f.x(0.48f), f.y(-0.4f), f.h * 0.26f, c);
    b.line(f.x(-0.2f), f.y(-0.5f), f.x(-0.2f), f.y(0.7f), f.h * 0.12f, c);
    b.line(f.x(0.7f), f.y(-0.35f), f.x(0.7f), f.y(0.85f), f.h * 0.12f, c);
    b.line(f.x(-0.2f), f.y(0.7f), f.x(0.7f), f.y(0.85f), f.h * 0.22f, c);
}

void train(HudBatch& b, const Frame& f, Colour c) {
    b.roundedBox(f.box(-0.7f, -0.45f, 0.7f, 0.85f), f.h * 0.22f, c);
    Colour ink = c.scaled(0.3f).withAlpha(c.a);
    b.roundedBox(f.box(-0.5f, 0.15f, 0.5f, 0.6f), f.h * 0.08f, ink);
    b.circle(f.x(-0.38f), f.y(-0.15f), f.h * 0.1f, ink);
    b.circle(f.x(0.38f), f.y(-0.15f), f.h * 0.1f, ink);
    b.line(f.x(-0.45f), f.y(-0.6f), f.x(-0.7f), f.y(-0.9f), f.h * 0.12f, c);
    b.line(f.x(0.45f), f.y(-0.6f), f.x(0.7f), f.y(-0.9f), f.h * 0.12f, c);
}

void passengers(HudBatch& b, const Frame& f, Colour c) {
    // Each body is 0.64 wide around its centre, so they cover -0.74 to -0.1 and 0.1 to 0.74, with
    // a gap of 0.2 between them.
    for (float x : {-0.42f, 0.42f}) {
        b.circle(f.x(x), f.y(0.45f), f.h * 0.22f, c);
        b.roundedBox(f.box(x - 0.32f, -0.8f, x + 0.32f, 0.12f), f.h * 0.16f, c);
    }
}

void switchTrack(HudBatch& b, const Frame& f, Colour c) {
    b.line(f.x(0), f.y(-0.85f), f.x(0), f.y(0.0f), f.h * 0.2f, c);
    b.line(f.x(0), f.y(0.0f), f.x(-0.6f), f.y(0.8f), f.h * 0.2f, c);
    b.line(f.x(0), f.y(0.0f), f.x(0.6f), f.y(0.8f), f.h * 0.2f, c);
}

void slow(HudBatch& b, const Frame& f, Colour c) {
    b.arc(f.cx, f.cy, f.h * 0.85f, f.h * 0.16f, -120, 240, c);
    b.line(f.cx, f.cy, f.x(-0.5f), f.y(0.35f), f.h * 0.14f, c);
    b.circle(f.cx, f.cy, f.h * 0.14f, c);
}

void shield(HudBatch& b, const Frame& f, Colour c) {
    b.roundedBox(f.box(-0.7f, -0.05f, 0.7f, 0.85f), f.h * 0.12f, c);
    // The point's upper edge lies at 0.05, inside the box that ends at -0.05. The overlap closes
    // the joint between the two halves.
    b.triangle(f.x(-0.7f), f.y(0.05f), f.x(0), f.y(-0.92f), f.x(0.7f), f.y(0.05f), c);
    Colour ink = c.scaled(0.3f).withAlpha(c.a);
    b.line(f.x(-0.32f), f.y(0.12f), f.x(-0.08f), f.y(-0.14f), f.h * 0.14f, ink);
    b.line(f.x(-0.08f), f.y(-0.14f), f.x(0.36f), f.y(0.42f), f.h * 0.14f, ink);
}

void grid(HudBatch& b, const Frame& f, Colour c) {
    // Four squares of side 0.72. Along each axis they cover -0.81 to -0.09 and 0.09 to 0.81, which
    // leaves a gap of 0.18.
    for (float x : {-0.45f, 0.45f})
        for (float y : {-0.45f, 0.45f})
            b.roundedBox(f.box(x - 0.36f, y - 0.36f, x + 0.36f, y + 0.36f), f.h * 0.1f, c);
}

void help(HudBatch& b, const Frame& f, Colour c) {
    b.arc(f.cx, f.y(0.35f), f.h * 0.5f, f.h * 0.2f, -80, 250, c);
    b.line(f.x(0.3f), f.y(0.05f), f.cx, f.y(-0.2f), f.h * 0.2f, c);
    b.line(f.cx, f.y(-0.2f), f.cx, f.y(-0.38f), f.h * 0.2f, c);
    b.circle(f.cx, f.y(-0.75f), f.h * 0.13f, c);
}

void exitDoor(HudBatch& b, const Frame& f, Colour c) {
    b.roundedOutline(f.box(-0.8f, -0.85f, 0.15f, 0.85f), f.h * 0.05f, f.h * 0.15f, c);
    b.line(f.x(-0.25f), f.cy, f.x(0.5f), f.cy, f.h * 0.18f, c);
    b.triangle(f.x(0.9f), f.cy, f.x(0.42f), f.y(0.38f), f.x(0.42f), f.y(-0.38f), c);
}

void musicOff(HudBatch& b, const Frame& f, Colour c) {
    // Reuses the note in a frame with the same centre and 85% of the size, so the slash, drawn in
    // the full frame, sticks out beyond it.
    music(b, Frame{f.cx, f.cy, f.h * 0.85f}, c);
    b.line(f.x(-0.85f), f.y(-0.85f), f.x(0.85f), f.y(0.85f), f.h * 0.14f, c);
}

// Has no entry in kIcons; clickOff calls it directly.
void pointer(HudBatch& b, const Frame& f, Colour c) {
    b.triangle(f.x(-0.55f), f.y(0.85f), f.x(-0.55f), f.y(-0.45f), f.x(0.45f), f.y(0.05f), c);
    b.line(f.x(-0.15f), f.y(-0.05f), f.x(0.2f), f.y(-0.7f), f.h * 0.2f, c);
}

void clickOff(HudBatch& b, const Frame& f, Colour c) {
    pointer(b, Frame{f.cx, f.cy, f.h * 0.85f}, c);
    b.line(f.x(-0.85f), f.y(-0.85f), f.x(0.85f), f.y(0.85f), f.h * 0.14f, c);
}

void wheel(HudBatch& b, const Frame& f, Colour c) {
    b.ring(f.cx, f.cy, f.h * 0.88f, f.h * 0.18f, c);
    const float kPi = 3.14159265f;
    for (int i = 0; i < 3; ++i) {
        // Each line runs right through the centre, so three lines at 0, 60 and 120 degrees give
        // six spokes.
        float a = kPi * static_cast<float>(i) / 3;
        b.line(f.x(std::cos(a) * 0.75f), f.y(std::sin(a) * 0.75f), f.x(-std::cos(a) * 0.75f),
               f.y(-std::sin(a) * 0.75f), f.h * 0.12f, c);
    }
    b.circle(f.cx, f.cy, f.h * 0.2f, c);
}

// A still picture of a spinner: no time comes in, so each call draws the same dots. Motion would
// have to come from outside.
void loading(HudBatch& b, const Frame& f, Colour c) {
    const float kPi = 3.14159265f;
    for (int i = 0; i < 8; ++i) {
        // Starts at the top and goes clockwise, because the angle falls by 45 degrees a step.
        float a = kPi / 2 - 2 * kPi * static_cast<float>(i) / 8;
        // Alpha drops by a tenth of the icon's own alpha per dot, down to 0.3 of it for i = 7, and
        // the radius shrinks from 0.2 to 0.116. The factor stays positive for eight dots; from the
        // eleventh on it would be zero or less.
        Colour dot =
            c.withAlpha(static_cast<std::uint8_t>(c.a * (1.0f - 0.1f * static_cast<float>(i))));
        b.circle(f.x(std::cos(a) * 0.7f), f.y(std::sin(a) * 0.7f),
                 f.h * (0.2f - 0.012f * static_cast<float>(i)), dot);
    }
}

struct IconEntry {
    std::string_view name;
    Draw draw;
};

// The length is deduced from the entries, so a new icon needs just its function above and a line
// here. Names must be unique, as the search stops at the first match, and they need not equal the
// function's name: "privacy" is drawn by shield.
constexpr std::array kIcons = {
    IconEntry{"arrow-left", left},
    IconEntry{"arrow-right", right},
    IconEntry{"arrow-up", up},
    IconEntry{"arrow-down", down},
    IconEntry{"turn-left", turnLeft},
    IconEntry{"turn-right", turnRight},
    IconEntry{"pause", pause},
    IconEntry{"play", play},
    IconEntry{"home", home},
    IconEntry{"restart", restart},
    IconEntry{"next", next},
    IconEntry{"close", close},
    IconEntry{"check", check},
    IconEntry{"lock", lock},
    IconEntry{"star", star},
    IconEntry{"horn", horn},
    IconEntry{"bell", bell},
    IconEntry{"engine", engine},
    IconEntry{"lights", lights},
    IconEntry{"cabin-lights", bulb},
    IconEntry{"door", door},
    IconEntry{"camera", camera},
    IconEntry{"brake", brake},
    IconEntry{"stop", stop},
    IconEntry{"speed", speed},
    IconEntry{"slow", slow},
    IconEntry{"warning", warning},
    IconEntry{"info", info},
    IconEntry{"sound-on", soundOn},
    IconEntry{"sound-off", soundOff},
    IconEntry{"music", music},
    IconEntry{"train", train},
    IconEntry{"passengers", passengers},
    IconEntry{"switch", switchTrack},
    IconEntry{"privacy", shield},
    IconEntry{"more", grid},
    IconEntry{"help", help},
    IconEntry{"exit", exitDoor},
    IconEntry{"music-off", musicOff},
    IconEntry{"click-off", clickOff},
    IconEntry{"wheel", wheel},
    IconEntry{"loading", loading},
};

// Other names content uses for the same pictures.
struct IconAlias {
    std::string_view alias, name;
};
// The second column has to be a name from kIcons; otherwise the alias finds nothing.
constexpr std::array kAliases = {
    IconAlias{"tick", "check"},           IconAlias{"back", "arrow-left"},
    IconAlias{"lamp-on", "cabin-lights"}, IconAlias{"lamp", "cabin-lights"},
    IconAlias{"sound", "sound-on"},       IconAlias{"power", "engine"},
    IconAlias{"route", "train"},          IconAlias{"forward", "arrow-right"},
};

// Returns a pointer into the constant table, valid for the whole run, or null for an unknown name.
// The prefix goes before the aliases are tried, so "icon-tick" becomes "tick" and then "check".
// Only one prefix is removed, and a name shorter than five characters is fine, because substr from
// 0 just gives what is there.
const IconEntry* findIcon(std::string_view name) {
    // "icon-lock" is the lock.
    if (name.substr(0, 5) == "icon-") name.remove_prefix(5);
    // The loop goes on after a match, so an alias pointing to a later alias would be followed too,
    // but one pointing to an earlier alias would not.
    for (const IconAlias& a : kAliases)
        if (a.alias == name) name = a.name;
    for (const IconEntry& e : kIcons)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace

bool isIconName(std::string_view name) {
    // Uses the same lookup as drawIcon, so the two agree on every name.
    return findIcon(name) != nullptr;
}

bool drawIcon(HudBatch& batch, std::string_view name, const ScreenBox& box, Colour colour) {
    const IconEntry* e = findIcon(name);
    if (!e) return false;
    float w = box.x1 - box.x0, h = box.y1 - box.y0;
    // The shorter side sets the size: a 60 by 40 box gives h = 20, a 40 by 40 square in the middle
    // with 10 pixels free on the left and right. A box without area gives h = 0, and the call
    // still returns true.
    Frame f{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2, std::min(w, h) / 2};
    e->draw(batch, f, colour);
    return true;
}

}  // namespace ts
