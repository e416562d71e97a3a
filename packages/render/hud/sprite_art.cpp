/*
 * Draws the larger pictures of the interface, such as route cards and the splash scene, from
 * simple shapes instead of image files. drawSpriteArt picks a drawing function by the name's
 * prefix; for a card the rest of the name also selects the landscape. Positions are fractions of
 * an Area, which can be nested, while line widths and shadow offsets are pixels times `scale`.
 * Each scene is painted from back to front, so the order of the calls decides what hides what.
 * Only Area::tri cuts its shape to the area; all other shapes must be placed inside by their
 * numbers.
 */
#include "packages/render/hud/sprite_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "packages/render/hud/icons.h"

namespace ts {

namespace {

// Points in a box by fractions of its width and height, from the bottom-left.
struct Area {
    ScreenBox b;
    float x(float u) const { return b.x0 + (b.x1 - b.x0) * u; }
    float y(float v) const { return b.y0 + (b.y1 - b.y0) * v; }
    float w() const { return b.x1 - b.x0; }
    float h() const { return b.y1 - b.y0; }
    // Fractions outside 0..1 are not cut here, unlike in tri, so a box that must stay in the
    // picture needs all four within that range.
    ScreenBox box(float u0, float v0, float u1, float v1) const {
        return {x(u0), y(v0), x(u1), y(v1)};
    }
    // A triangle, cut to the area (pictures are drawn with no other clipping).
    void tri(HudBatch& batch, float u0, float v0, float u1, float v1, float u2, float v2,
             Colour c) const;
};

// A corner in the same fractions as Area. Clipping happens in these units, so the borders are
// simply 0 and 1 whatever the box's size in pixels.
struct P {
    float u, v;
};

// Keeps the part of a convex polygon where `inside` holds (one edge of the
// unit square at a time).
template <class Inside, class Cross>
std::vector<P> clipAgainst(const std::vector<P>& poly, Inside inside, Cross crossing) {
    // Walks the edges in order, keeping each start point that is inside and adding the crossing
    // point wherever an edge changes sides. The corners stay in order around the shape, which the
    // fan in Area::tri depends on. An empty polygon skips the loop, so the modulo never sees a
    // size of zero.
    std::vector<P> out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        P a = poly[i], b = poly[(i + 1) % poly.size()];
        bool ina = inside(a), inb = inside(b);
        if (ina) out.push_back(a);
        // `crossing` divides by the distance between the two ends across the border. That cannot
        // be zero here, because one end is inside and the other is not.
        if (ina != inb) out.push_back(crossing(a, b));
    }
    return out;
}

void Area::tri(HudBatch& batch, float u0, float v0, float u1, float v1, float u2, float v2,
               Colour c) const {
    // Cuts against the four borders in turn, each pass working on the last one's result. Example:
    // (-0.2, 0), (0.3, 0.5), (0.8, 0) loses its left corner at u = 0 and becomes (0, 0.2), (0.3,
    // 0.5), (0.8, 0), (0, 0).
    std::vector<P> poly{{u0, v0}, {u1, v1}, {u2, v2}};
    auto atU = [](float edge) {
        return [edge](P p, P q) {
            float t = (edge - p.u) / (q.u - p.u);
            return P{edge, p.v + (q.v - p.v) * t};
        };
    };
    auto atV = [](float edge) {
        return [edge](P p, P q) {
            float t = (edge - p.v) / (q.v - p.v);
            return P{p.u + (q.u - p.u) * t, edge};
        };
    };
    poly = clipAgainst(
        poly, [](P p) { return p.u >= 0; }, atU(0));
    poly = clipAgainst(
        poly, [](P p) { return p.u <= 1; }, atU(1));
    poly = clipAgainst(
        poly, [](P p) { return p.v >= 0; }, atV(0));
    poly = clipAgainst(
        poly, [](P p) { return p.v <= 1; }, atV(1));
    // Splits the result into triangles that all share corner 0, so the four corners above give
    // two. Each border adds at most one corner, hence seven at most. Writing i + 1 < size keeps an
    // empty result from wrapping below zero; a triangle wholly outside draws nothing.
    for (std::size_t i = 1; i + 1 < poly.size(); ++i)
        batch.triangle(x(poly[0].u), y(poly[0].v), x(poly[i].u), y(poly[i].v), x(poly[i + 1].u),
                       y(poly[i + 1].v), c);
}

bool startsWith(std::string_view s, std::string_view prefix) {
    // A text shorter than the prefix is simply unequal, since substr cuts at the end of the text.
    return s.substr(0, prefix.size()) == prefix;
}

// A snow-capped peak from its foot (u0..u1 at v0) to its tip (ut, vt).
void peak(HudBatch& b, const Area& a, float u0, float u1, float v0, float ut, float vt,
          Colour rock) {
    // The sunny side, then the shaded one.
    a.tri(b, u0, v0, ut, vt, ut, v0, rock);
    a.tri(b, ut, v0, ut, vt, u1, v0, rock.scaled(0.82f));
    // The same share is used along both slopes and for the height, so the cap's lower corners lie
    // exactly on the slopes. For a foot of -0.1 to 0.6 at 0.25 and a tip at (0.28, 0.92), they are
    // about (0.17, 0.72) and (0.38, 0.72).
    float k = 0.3f;  // the cap's share of the height
    a.tri(b, ut - (ut - u0) * k, vt - (vt - v0) * k, ut, vt, ut + (u1 - ut) * k, vt - (vt - v0) * k,
          rgb(0xf4f7fa));
}

void track(HudBatch& b, const Area& a, float v, float scale) {
    b.line(a.x(0.02f), a.y(v), a.x(0.98f), a.y(v), 3 * scale, rgb(0x5a4a3c));
    b.line(a.x(0.02f), a.y(v) + 1.2f * scale, a.x(0.98f), a.y(v) + 1.2f * scale, 1.2f * scale,
           rgb(0xd7dbe0));
}

void littleTrain(HudBatch& b, const Area& a, float u, float v, float scale, Colour body) {
    // Sized from the area's height alone, so the train keeps its shape in a wide or narrow
    // picture. (u, v) is its lower-left corner. It is not clipped: in a 200 by 100 area it is 33.8
    // wide, about 0.17 of the width, and u must leave room for that.
    float h = a.h() * 0.13f, w = h * 2.6f;
    float x = a.x(u), y = a.y(v);
    b.roundedBox({x, y, x + w, y + h}, h * 0.25f, body);
    for (int i = 0; i < 3; ++i) {
        float wx = x + w * (0.14f + 0.26f * static_cast<float>(i));
        b.roundedBox({wx, y + h * 0.45f, wx + w * 0.16f, y + h * 0.8f}, 1.5f * scale,
                     rgb(0xfff2c0));
    }
}

// The route is searched for key words, and the first branch that matches wins. "desert-bridge"
// therefore gets the bridge scene under a desert sky, because `desert` is worked out beforehand
// and colours the sky and sun of every scene. A route with no key word gets plain hills and a
// track without a train.
void landscape(HudBatch& b, const Area& a, std::string_view route, float scale) {
    const bool desert = route.find("desert") != std::string_view::npos;
    b.verticalGradient(a.b, desert ? rgb(0x4f86c6) : rgb(0x4d8fd6),
                       desert ? rgb(0xf2d9ad) : rgb(0xcfe6f5));
    b.circle(a.x(0.8f), a.y(0.74f), a.h() * 0.11f, desert ? rgb(0xfff0c8) : rgb(0xfff6d8));
    if (route.find("lake") != std::string_view::npos) {
        a.tri(b, 0.0f, 0.38f, 0.28f, 0.66f, 0.62f, 0.38f, rgb(0x6f9a86));
        a.tri(b, 0.4f, 0.38f, 0.74f, 0.6f, 1.0f, 0.38f, rgb(0x5f8c78));
        // The water reaches 0.39 and the hills stand on 0.38, so their feet are covered. The other
        // scenes hide such joints with the same small overlap.
        b.roundedBox(a.box(0, 0.2f, 1, 0.39f), 0, rgb(0x4f8fc8));
        b.roundedBox(a.box(0, 0, 1, 0.21f), 0, rgb(0x6fa64a));
        track(b, a, 0.1f, scale);
        littleTrain(b, a, 0.18f, 0.11f, scale, rgb(0xb8332e));
    } else if (route.find("valley") != std::string_view::npos) {
        peak(b, a, -0.2f, 0.55f, 0.2f, 0.16f, 0.8f, rgb(0x7d8a86));
        peak(b, a, 0.45f, 1.2f, 0.2f, 0.86f, 0.72f, rgb(0x6f7d78));
        b.roundedBox(a.box(0, 0, 1, 0.22f), 0, rgb(0x6fa64a));
        track(b, a, 0.11f, scale);
        littleTrain(b, a, 0.5f, 0.12f, scale, rgb(0x2f6f8f));
    } else if (route.find("bridge") != std::string_view::npos) {
        b.roundedBox(a.box(0, 0, 1, 0.16f), 0, rgb(0x4f8fc8));
        a.tri(b, 0.0f, 0.0f, 0.0f, 0.52f, 0.3f, 0.0f, rgb(0x8b6b4e));
        b.roundedBox(a.box(0, 0.0f, 0.22f, 0.52f), 0, rgb(0x8b6b4e));
        b.roundedBox(a.box(0.78f, 0.0f, 1, 0.52f), 0, rgb(0x7a5c43));
        a.tri(b, 1.0f, 0.0f, 1.0f, 0.52f, 0.7f, 0.0f, rgb(0x7a5c43));
        // The iron truss over the gorge.
        Colour iron = rgb(0x3d4650);
        b.line(a.x(0.2f), a.y(0.52f), a.x(0.8f), a.y(0.52f), 3 * scale, iron);
        b.line(a.x(0.2f), a.y(0.66f), a.x(0.8f), a.y(0.66f), 2 * scale, iron);
        for (int i = 0; i < 6; ++i) {
            // Six panels of 0.1 span 0.2 to 0.8. Even ones climb from the deck at 0.52 to the top
            // bar at 0.66 and odd ones come down again, so the braces join into one zigzag.
            float u0 = 0.2f + 0.1f * static_cast<float>(i), u1 = u0 + 0.1f;
            b.line(a.x(u0), a.y(i % 2 ? 0.66f : 0.52f), a.x(u1), a.y(i % 2 ? 0.52f : 0.66f),
                   1.6f * scale, iron);
        }
        // Added after the truss, so the grass covers the deck's ends, which run 0.02 into each
        // cliff.
        b.roundedBox(a.box(0, 0.5f, 0.22f, 0.55f), 0, rgb(0x6fa64a));
        b.roundedBox(a.box(0.78f, 0.5f, 1, 0.55f), 0, rgb(0x6fa64a));
        littleTrain(b, a, 0.36f, 0.54f, scale, rgb(0xb8332e));
    } else if (desert) {
        a.tri(b, 0.52f, 0.3f, 0.64f, 0.52f, 0.78f, 0.3f, rgb(0xd9b27a));
        a.tri(b, 0.64f, 0.52f, 0.78f, 0.3f, 0.68f, 0.3f, rgb(0xb98f5c));
        b.roundedBox(a.box(0, 0, 1, 0.31f), 0, rgb(0xe2bf86));
        a.tri(b, -0.1f, 0.0f, 0.25f, 0.36f, 0.6f, 0.0f, rgb(0xd6a96c));
        a.tri(b, 0.45f, 0.0f, 0.8f, 0.26f, 1.1f, 0.0f, rgb(0xcc9e62));
        track(b, a, 0.14f, scale);
        littleTrain(b, a, 0.12f, 0.15f, scale, rgb(0x8f3a2a));
    } else if (route.find("mountain") != std::string_view::npos) {
        peak(b, a, -0.1f, 0.6f, 0.25f, 0.28f, 0.92f, rgb(0x6c7883));
        peak(b, a, 0.35f, 1.1f, 0.25f, 0.72f, 0.8f, rgb(0x5f6b76));
        b.roundedBox(a.box(0, 0, 1, 0.26f), 0, rgb(0x5e8f46));
        for (float u : {0.08f, 0.2f, 0.82f, 0.93f})
            a.tri(b, u - 0.05f, 0.18f, u, 0.42f, u + 0.05f, 0.18f, rgb(0x2f5d3a));
        track(b, a, 0.1f, scale);
        littleTrain(b, a, 0.4f, 0.11f, scale, rgb(0xb8332e));
    } else {
        a.tri(b, -0.2f, 0.0f, 0.3f, 0.5f, 0.8f, 0.0f, rgb(0x76a85a));
        a.tri(b, 0.3f, 0.0f, 0.75f, 0.42f, 1.2f, 0.0f, rgb(0x679a4c));
        track(b, a, 0.12f, scale);
    }
    b.roundedOutline(a.b, 3 * scale, 1.5f * scale, rgb(0xffffff, 70));
}

void card(HudBatch& b, std::string_view route, const ScreenBox& box, Colour tint, float scale) {
    // The corner radius is at most a fifth of the shorter side. At scale 1 a 200 by 60 card gets
    // 12, and a 200 by 120 one gets the full 16.
    float r = std::min(16 * scale, std::min(box.x1 - box.x0, box.y1 - box.y0) * 0.2f);
    b.roundedBox({box.x0, box.y0 - 4 * scale, box.x1, box.y1 - 4 * scale}, r, rgb(0x000000, 90),
                 9 * scale);
    b.roundedBox(box, r, tint);
    // A lighter sheen over the upper part, then the picture in it.
    Area a{box};
    b.roundedBox(a.box(0, 0.5f, 1, 1), r, rgb(0xffffff, 16));
    // The picture takes only a strip near the top, from 0.655 to 0.885 of the height. The part
    // below stays plain.
    landscape(b, Area{a.box(0.07f, 0.655f, 0.93f, 0.885f)}, route, scale);
}

void badge(HudBatch& b, const ScreenBox& box, Colour tint, float scale) {
    float h = box.y1 - box.y0;
    b.roundedBox({box.x0, box.y0 - 2 * scale, box.x1, box.y1 - 2 * scale}, h / 2, rgb(0x000000, 80),
                 5 * scale);
    b.roundedBox(box, h / 2, tint);
    b.roundedOutline(box, h / 2, 1.5f * scale, rgb(0xffffff, 90));
}

void frame(HudBatch& b, const ScreenBox& box, Colour tint, float scale) {
    float r = std::min(20 * scale, std::min(box.x1 - box.x0, box.y1 - box.y0) * 0.2f);
    float g = 5 * scale;
    Colour solid = tint.withAlpha(235);
    // The glow is pushed out by g and its radius grows by g too, which keeps its corners parallel
    // to the inner line. Only outlines are drawn, so whatever is inside the box stays visible.
    // Both alphas are fixed, so the tint's own alpha has no effect.
    b.roundedOutline({box.x0 - g, box.y0 - g, box.x1 + g, box.y1 + g}, r + g, 2.2f * g,
                     tint.withAlpha(60));
    b.roundedOutline(box, r, 3.5f * scale, solid);
}

void logo(HudBatch& b, const ScreenBox& box, float scale) {
    Area a{box};
    // The emblem hangs from the top edge and takes at most 72% of the height. In a 300 by 200 box
    // its size is 144 and its centre lies 72 below the top, leaving the lowest 56 pixels empty.
    float size = std::min(a.w(), a.h() * 0.72f);
    float cx = a.x(0.5f), cy = box.y1 - size / 2;
    b.circle(cx, cy - 4 * scale, size * 0.47f, rgb(0x000000, 90), 10 * scale);
    b.circle(cx, cy, size * 0.47f, rgb(0xffb627));
    b.circle(cx, cy, size * 0.4f, rgb(0x163a5c));
    // The icon's square reaches 0.26 * 1.414, about 0.37 of the size, at its corners. That stays
    // within the dark disc's radius of 0.4.
    drawIcon(b, "train",
             {cx - size * 0.26f, cy - size * 0.26f, cx + size * 0.26f, cy + size * 0.26f},
             rgb(0xffffff));
}

void splash(HudBatch& b, const ScreenBox& box, float scale) {
    Area a{box};
    float r = 18 * scale;
    b.roundedBox({box.x0, box.y0 - 5 * scale, box.x1, box.y1 - 5 * scale}, r, rgb(0x000000, 110),
                 12 * scale);
    // The scene is inset by 2% and 3%, so the dark box behind it shows as a rim.
    Area pic{a.box(0.02f, 0.03f, 0.98f, 0.97f)};
    b.roundedBox(box, r, rgb(0x1f3b66));
    b.verticalGradient(pic.b, rgb(0x2b4f86), rgb(0xf2a45e));
    b.circle(pic.x(0.72f), pic.y(0.34f), pic.h() * 0.16f, rgb(0xffd98a));
    // Hills, the platform with its canopy and lamps, the train waiting.
    pic.tri(b, 0.0f, 0.26f, 0.3f, 0.46f, 0.62f, 0.26f, rgb(0x3d5a56));
    pic.tri(b, 0.45f, 0.26f, 0.8f, 0.42f, 1.0f, 0.26f, rgb(0x344e4b));
    b.roundedBox(pic.box(0, 0, 1, 0.27f), 0, rgb(0x2c3a33));
    b.roundedBox(pic.box(0.05f, 0.27f, 0.62f, 0.33f), 0, rgb(0x9a948a));
    b.roundedBox(pic.box(0.08f, 0.58f, 0.58f, 0.63f), 2 * scale, rgb(0x8a2f2a));
    for (float u : {0.12f, 0.32f, 0.52f})
        b.roundedBox(pic.box(u, 0.33f, u + 0.012f, 0.58f), 0, rgb(0x2a2a2a));
    for (float u : {0.22f, 0.42f})
        b.circle(pic.x(u), pic.y(0.52f), pic.h() * 0.025f, rgb(0xfff0b0));
    track(b, pic, 0.2f, scale);
    // A nested area: the train's own fractions apply to this part of the scene, so it can be moved
    // or resized here in one place. The bottom, 0.21, sits just above the track at 0.2.
    Area trainArea{pic.box(0.55f, 0.21f, 1.0f, 0.45f)};
    b.roundedBox(trainArea.box(0, 0, 1, 0.8f), 6 * scale, rgb(0xb8332e));
    for (int i = 0; i < 4; ++i) {
        float u = 0.08f + 0.22f * static_cast<float>(i);
        b.roundedBox(trainArea.box(u, 0.38f, u + 0.14f, 0.66f), 2 * scale, rgb(0xfff2c0));
    }
    b.roundedOutline(box, r, 2 * scale, rgb(0xffffff, 60));
}

}  // namespace

// Has to list the same prefixes as drawSpriteArt; a new kind must be added to both.
bool isSpriteArt(std::string_view s) {
    return startsWith(s, "card-") || startsWith(s, "badge-") || startsWith(s, "frame-") ||
           startsWith(s, "logo-") || startsWith(s, "splash-");
}

bool drawSpriteArt(HudBatch& b, std::string_view s, const ScreenBox& box, Colour tint, bool hasTint,
                   float scale) {
    // The prefix match guarantees at least five characters, so substr(5) cannot throw. "card-lake"
    // passes "lake", and a bare "card-" passes an empty route, which gives the plain hills. For
    // the other kinds the rest of the name is ignored. Without a tint each kind falls back to its
    // own colour; logo and splash take no tint at all.
    if (startsWith(s, "card-"))
        card(b, s.substr(5), box, hasTint ? tint : rgb(0x2a4d6e), scale);
    else if (startsWith(s, "badge-"))
        badge(b, box, hasTint ? tint : rgb(0x2fa35a), scale);
    else if (startsWith(s, "frame-"))
        frame(b, box, hasTint ? tint : rgb(0xffd700), scale);
    else if (startsWith(s, "logo-"))
        logo(b, box, scale);
    else if (startsWith(s, "splash-"))
        splash(b, box, scale);
    else
        return false;
    return true;
}

}  // namespace ts
