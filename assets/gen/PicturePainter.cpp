/*
 * Draws a manifest entry's steps onto a Canvas and saves the result as a PNG. paint checks the
 * size, then runs the steps in order through paintStep, which sorts a step's tokens into numbers,
 * quoted words and keys. A shape step becomes a ShapeFrame plus a distance function, which the
 * canvas erases or fills and outlines; a text step goes to paintText, which renders glyphs with
 * SDL_ttf and blends them in. The first failure ends the picture with a message before anything is
 * saved. SDL_ttf must be initialised before a text step runs.
 */
#include "assets/gen/PicturePainter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace gen {

namespace {

constexpr float kPi = 3.14159265f;

struct NamedColour {
    const char* name;
    uint32_t rgb;
};

// Colours the manifests use by name, so a picture reads as words.
const NamedColour kNamedColours[] = {
    {"white", 0xffffff},  {"black", 0x000000}, {"red", 0xe84a4a},      {"orange", 0xff9a2e},
    {"yellow", 0xffd83a}, {"green", 0x5cc45a}, {"teal", 0x2fb8b0},     {"blue", 0x3f8fe8},
    {"purple", 0x9a62d8}, {"pink", 0xff8fc0},  {"brown", 0x8a5a34},    {"grey", 0x9aa0a8},
    {"navy", 0x2c3e78},   {"skin", 0xffd7b5},  {"skinline", 0xd9976b}, {"cheek", 0xff9fa8},
    {"lip", 0xe0506a},    {"hair", 0x6b3a1f},  {"dadhair", 0x3a2a20},  {"sky", 0x8fd3ff},
    {"grass", 0x7cd36a},  {"wood", 0xc98d52},  {"gold", 0xf5c542},     {"dirt", 0x7a5a2a},
    {"water", 0x6cc8f0},  {"foam", 0xf4fbff},  {"steel", 0xb8c4cc},    {"dark", 0x303642},
};

// The kid palette behind "@": one bright colour per range number.
const uint32_t kPalette[10] = {0xe84a4a, 0xff9a2e, 0xffd83a, 0x5cc45a, 0x2fb8b0,
                               0x3f8fe8, 0x9a62d8, 0xff8fc0, 0x8a5a34, 0x2c3e78};

// Takes 0xRRGGBB and returns straight alpha, the form Canvas expects: 0xff9a2e gives r = 255/255,
// g = 154/255, b = 46/255.
Rgba fromRgb(uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

// The whole string must be a number, so "12px" fails, though out has been overwritten with 12 by
// then. The empty string needs its own test: strtof would stop at the terminator at once and look
// like a success.
bool parseNumber(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0';
}

float length(Point p) { return std::sqrt(p.x * p.x + p.y * p.y); }

DistanceFn circleDistance(Point c, float r) {
    return [c, r](Point p) { return length({p.x - c.x, p.y - c.y}) - r; };
}

DistanceFn ellipseDistance(Point c, float rx, float ry) {
    return [c, rx, ry](Point p) {
        const float x = p.x - c.x, y = p.y - c.y;
        const float k0 = std::sqrt((x * x) / (rx * rx) + (y * y) / (ry * ry));
        const float k1 = std::sqrt((x * x) / (rx * rx * rx * rx) + (y * y) / (ry * ry * ry * ry));
        // At the centre k1 is 0 and the formula would divide by it; the nearest edge is the
        // shorter radius away.
        if (k1 < 1e-6f) return -std::min(rx, ry);
        return k0 * (k0 - 1.0f) / k1;
    };
}

// Measures to a core box shrunk by r on each side, then subtracts r to round the corners. The
// radius is capped at half the shorter side, so 100 x 40 with r = 50 uses 20 and becomes a pill.
DistanceFn roundedRectDistance(float x, float y, float w, float h, float r) {
    r = std::min(r, std::min(w, h) * 0.5f);
    const Point c{x + w * 0.5f, y + h * 0.5f};
    const float hx = w * 0.5f - r, hy = h * 0.5f - r;
    return [c, hx, hy, r](Point p) {
        const float qx = std::fabs(p.x - c.x) - hx, qy = std::fabs(p.y - c.y) - hy;
        const float outside = length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
        // The first term counts outside the core box, the second inside it, where the nearer side
        // wins: the centre of a 10 x 10 box with r = 0 gives -5.
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

// Takes the smallest squared distance to an edge and flips the sign at each edge crossed, so
// either winding works and doubly covered areas, as in a self-crossing outline, count as outside.
// v must not be empty, because v[0] is read first.
DistanceFn polygonDistance(std::vector<Point> v) {
    return [v](Point p) {
        float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
        float s = 1.0f;
        // j trails i and starts at the last vertex, which closes the outline without repeating the
        // first point.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const Point e{v[j].x - v[i].x, v[j].y - v[i].y};
            const Point w{p.x - v[i].x, p.y - v[i].y};
            const float ee = e.x * e.x + e.y * e.y;
            // Repeated vertices give an edge of length zero; t = 0 then measures to the vertex
            // itself.
            const float t = ee > 0 ? std::min(1.0f, std::max(0.0f, (w.x * e.x + w.y * e.y) / ee)) : 0.0f;
            const Point b{w.x - e.x * t, w.y - e.y * t};
            d = std::min(d, b.x * b.x + b.y * b.y);
            // The test includes one end of an edge's y range and leaves out the other, so a vertex
            // level with p is not counted twice.
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

// Clamping h to 0..1 measures to the nearer end beyond the segment, which gives round caps. Equal
// end points give a dot of radius halfWidth.
DistanceFn segmentDistance(Point a, Point b, float halfWidth) {
    return [a, b, halfWidth](Point p) {
        const Point pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
        const float bb = ba.x * ba.x + ba.y * ba.y;
        const float h = bb > 0 ? std::min(1.0f, std::max(0.0f, (pa.x * ba.x + pa.y * ba.y) / bb)) : 0.0f;
        return length({pa.x - ba.x * h, pa.y - ba.y * h}) - halfWidth;
    };
}

// An arc from angle `from` to `to` in degrees, clockwise on screen from +x.
DistanceFn arcDistance(Point c, float r, float from, float to, float halfWidth) {
    const float a0 = from * kPi / 180.0f, a1 = to * kPi / 180.0f;
    const Point e0{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
    const Point e1{c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
    return [c, r, a0, a1, e0, e1, halfWidth](Point p) {
        // atan2 returns -180 to 180 degrees, so the angle is shifted by full turns into the turn
        // that starts at a0. For an arc from 300 to 420, a point at 10 degrees becomes 370 and
        // counts as on the arc.
        float a = std::atan2(p.y - c.y, p.x - c.x);
        while (a < a0) a += 2 * kPi;
        while (a > a0 + 2 * kPi) a -= 2 * kPi;
        float d;
        if (a <= a1) {
            d = std::fabs(length({p.x - c.x, p.y - c.y}) - r);
        } else {
            // Outside the sweep the nearer end point counts, which rounds the ends.
            d = std::min(length({p.x - e0.x, p.y - e0.y}), length({p.x - e1.x, p.y - e1.y}));
        }
        return d - halfWidth;
    };
}

// Alternates outer and inner radius, starting at -90 degrees, which is straight up because y grows
// downwards. Five points give ten vertices 36 degrees apart. inner is a fraction of r.
std::vector<Point> starPoints(Point c, float r, float inner, int points) {
    std::vector<Point> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = -kPi / 2 + i * kPi / points;
        const float rr = (i % 2 == 0) ? r : r * inner;
        v.push_back({c.x + rr * std::cos(a), c.y + rr * std::sin(a)});
    }
    return v;
}

// A step's tokens after its name, sorted by kind. Flags are keys with an empty value, so has()
// finds them while number() returns the fallback, as it does for a value that is not a number.
struct StepOptions {
    std::vector<float> numbers;
    std::vector<std::string> words;  // quoted tokens (text)
    std::map<std::string, std::string> keys;
    bool has(const std::string& k) const { return keys.count(k) != 0; }
    float number(const std::string& k, float fallback) const {
        auto it = keys.find(k);
        float v;
        return (it != keys.end() && parseNumber(it->second, v)) ? v : fallback;
    }
};

}  // namespace

// number is the entry's range number, used by the "@" forms. out is written only on success, so a
// caller's default survives a false return.
bool parseColour(const std::string& text, int number, Rgba& out) {
    if (text == "none") {
        out = {0, 0, 0, 0};
        return true;
    }
    if (!text.empty() && text[0] == '@') {
        int offset = 0;
        if (text.size() > 1) {
            if (text[1] != '+' || text.size() < 3) return false;
            offset = std::atoi(text.c_str() + 2);
        }
        // Range numbers count from 1, so 1 picks the first colour and 11 wraps back to it. "@+3"
        // with number 9 gives (8 + 3) % 10 = 1, the second colour. The second modulo keeps the
        // index in 0..9 when the sum is negative: number 0 gives 9.
        const int index = (((number - 1 + offset) % 10) + 10) % 10;
        out = fromRgb(kPalette[index]);
        return true;
    }
    if (!text.empty() && text[0] == '#') {
        const std::string hex = text.substr(1);
        // Checked before strtoul, which would accept a sign or stop quietly at the first odd
        // character.
        if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
        const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
        if (hex.size() == 3) {
            const uint32_t r = (v >> 8) & 0xf, g = (v >> 4) & 0xf, b = v & 0xf;
            // Multiplying by 17 doubles a hex digit: #f80 gives 255, 136, 0, the same as #ff8800.
            out = fromRgb((r * 17) << 16 | (g * 17) << 8 | (b * 17));
            return true;
        }
        if (hex.size() == 6) {
            out = fromRgb(static_cast<uint32_t>(v));
            return true;
        }
        if (hex.size() == 8) {
            // The last two digits are alpha, so #00000080 is black at 128/255.
            out = fromRgb(static_cast<uint32_t>(v >> 8), (v & 0xff) / 255.0f);
            return true;
        }
        return false;
    }
    // name or name/alpha, e.g. black/0.6
    const size_t slash = text.find('/');
    // Without a slash find returns npos and substr takes the whole text.
    const std::string name = text.substr(0, slash);
    float alpha = 1.0f;
    if (slash != std::string::npos && !parseNumber(text.substr(slash + 1), alpha)) return false;
    for (const NamedColour& c : kNamedColours) {
        if (name == c.name) {
            out = fromRgb(c.rgb, alpha);
            return true;
        }
    }
    return false;
}

// fonts maps the names used in font= to the file paths that paintText opens.
PicturePainter::PicturePainter(std::map<std::string, std::string> fonts, std::string defaultFont)
    : fonts_(std::move(fonts)), defaultFont_(std::move(defaultFont)) {}

bool PicturePainter::readSize(const ManifestEntry& entry, int& width, int& height, std::string& error) {
    if (entry.head.size() != 2) {
        error = entry.where() + ": a picture head is NAME WxH [A..B]";
        return false;
    }
    const std::string& s = entry.head[1].text;
    const size_t x = s.find('x');
    // atoi gives 0 for text that does not start with a number, so a malformed size falls into the
    // range check below instead of needing its own test.
    width = x == std::string::npos ? 0 : std::atoi(s.substr(0, x).c_str());
    height = x == std::string::npos ? 0 : std::atoi(s.substr(x + 1).c_str());
    // At the limit a canvas holds 4096 * 4096 pixels of four floats, 256 MiB with 4-byte floats.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        error = entry.where() + ": bad size '" + s + "' (want WxH)";
        return false;
    }
    return true;
}

bool PicturePainter::paint(const ManifestEntry& entry, const std::string& outPath, std::string& error) {
    int w = 0, h = 0;
    if (!readSize(entry, w, h, error)) return false;
    if (entry.steps.empty()) {
        error = entry.where() + ": picture " + entry.head[0].text + " has no drawing steps";
        return false;
    }
    Canvas canvas(w, h);
    // Order matters: later steps cover earlier ones, and an erase cuts through just what has been
    // drawn so far.
    for (const auto& step : entry.steps) {
        if (!paintStep(canvas, entry, step, error)) return false;
    }
    if (!canvas.hasVisiblePixels()) {
        error = entry.where() + ": picture " + entry.head[0].text + " came out fully transparent";
        return false;
    }
    std::vector<uint8_t> pixels = canvas.toRgba8();
    // The surface borrows the buffer instead of copying it, so pixels must outlive it, and
    // SDL_FreeSurface leaves the buffer to the vector. RGBA32 means bytes in R, G, B, A order on
    // any machine, as toRgba8 writes them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = entry.where() + ": cannot make a surface: " + SDL_GetError();
        return false;
    }
    // The result is kept so that the surface is freed on success and failure alike.
    const int rc = IMG_SavePNG(surface, outPath.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        error = entry.where() + ": cannot save " + outPath + ": " + IMG_GetError();
        return false;
    }
    return true;
}

// step must hold at least one token, which readManifest ensures. Order of the tokens after the
// name matters for numbers and not for different keys.
bool PicturePainter::paintStep(Canvas& canvas, const ManifestEntry& entry, const std::vector<Token>& step,
                               std::string& error) {
    const std::string op = step[0].text;
    const std::string where = entry.where() + ": " + entry.head[0].text + ": " + op + ": ";
    StepOptions o;
    for (size_t i = 1; i < step.size(); ++i) {
        const Token& t = step[i];
        float v;
        const size_t eq = t.text.find('=');
        // Quoted tokens are tested first, so words such as "12" or "a=b" stay text. Of the rest, a
        // key splits at its first '=', a repeated key keeps its last value, and whatever is not a
        // number becomes a flag.
        if (t.quoted) {
            o.words.push_back(t.text);
        } else if (eq != std::string::npos) {
            o.keys[t.text.substr(0, eq)] = t.text.substr(eq + 1);
        } else if (parseNumber(t.text, v)) {
            o.numbers.push_back(v);
        } else {
            o.keys[t.text] = "";  // a flag such as "erase" or "radial"
        }
    }
    const auto& n = o.numbers;
    auto need = [&](size_t count) {
        if (n.size() == count) return true;
        error = where + "wants " + std::to_string(count) + " numbers, got " + std::to_string(n.size());
        return false;
    };

    Paint paint;
    // Opaque white is the fill when none is given. With fill2 alone the gradient therefore starts
    // from white.
    paint.from = {1, 1, 1, 1};
    if (o.has("fill") && !parseColour(o.keys["fill"], entry.number, paint.from)) {
        error = where + "bad colour '" + o.keys["fill"] + "'";
        return false;
    }
    if (o.has("fill2")) {
        if (!parseColour(o.keys["fill2"], entry.number, paint.to)) {
            error = where + "bad colour '" + o.keys["fill2"] + "'";
            return false;
        }
        paint.gradient = true;
        // radial has an effect only together with fill2.
        paint.radial = o.has("radial");
    }
    Rgba lineColour;
    const bool hasLine = o.has("line");
    if (hasLine && !parseColour(o.keys["line"], entry.number, lineColour)) {
        error = where + "bad colour '" + o.keys["line"] + "'";
        return false;
    }
    const float width = o.number("width", 4.0f);

    if (op == "text") {
        if (o.words.size() != 1 || !need(3)) {
            // need may already have stored the more exact message about the count, which is kept.
            if (error.empty()) error = where + "wants \"WORDS\" CX CY SIZE";
            return false;
        }
        const std::string font = o.has("font") ? o.keys["font"] : defaultFont_;
        return paintText(canvas, o.words[0], n[0], n[1], n[2], font, o.number("maxw", 0.0f), paint.from,
                         hasLine ? &lineColour : nullptr, width, error);
    }

    ShapeFrame frame;
    // Set before the shape is known; each branch that rebuilds frame passes this value on, and
    // leaving it out there would reset the rotation to 0.
    frame.rotationDeg = o.number("rot", 0.0f);
    DistanceFn distance;
    bool strokeOnly = false;  // lines and arcs are drawn with their fill colour
    if (op == "rect") {
        // A rect without numbers covers the whole canvas, handy for backgrounds.
        float x = 0, y = 0, w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
        if (!n.empty()) {
            if (!need(4)) return false;
            x = n[0], y = n[1], w = n[2], h = n[3];
        }
        frame = {{x + w / 2, y + h / 2}, x, y, x + w, y + h, frame.rotationDeg};
        distance = roundedRectDistance(x, y, w, h, o.number("r", 0.0f));
    } else if (op == "circle") {
        if (!need(3)) return false;
        frame = {{n[0], n[1]}, n[0] - n[2], n[1] - n[2], n[0] + n[2], n[1] + n[2], frame.rotationDeg};
        distance = circleDistance({n[0], n[1]}, n[2]);
    } else if (op == "ellipse") {
        if (!need(4)) return false;
        frame = {{n[0], n[1]}, n[0] - n[2], n[1] - n[3], n[0] + n[2], n[1] + n[3], frame.rotationDeg};
        distance = ellipseDistance({n[0], n[1]}, n[2], n[3]);
    } else if (op == "star") {
        if (!need(3)) return false;
        frame = {{n[0], n[1]}, n[0] - n[2], n[1] - n[2], n[0] + n[2], n[1] + n[2], frame.rotationDeg};
        distance = polygonDistance(starPoints({n[0], n[1]}, n[2], o.number("inner", 0.45f),
                                              std::max(3, static_cast<int>(o.number("points", 5)))));
    } else if (op == "poly") {
        if (n.size() < 6 || n.size() % 2 != 0) {
            error = where + "wants at least three X Y pairs";
            return false;
        }
        std::vector<Point> v;
        // The bounds start inverted so that the first vertex sets all four.
        float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f, sx = 0, sy = 0;
        for (size_t i = 0; i < n.size(); i += 2) {
            v.push_back({n[i], n[i + 1]});
            l = std::min(l, n[i]), r = std::max(r, n[i]), t = std::min(t, n[i + 1]),
            b = std::max(b, n[i + 1]);
            sx += n[i], sy += n[i + 1];
        }
        const float count = static_cast<float>(v.size());
        // The pivot is the average of the vertices, not the middle of the bounds: (0,0), (30,0),
        // (0,30) turn about (10,10), while the bounds centre is (15,15).
        frame = {{sx / count, sy / count}, l, t, r, b, frame.rotationDeg};
        distance = polygonDistance(std::move(v));
    } else if (op == "line") {
        if (!need(4)) return false;
        // The bounds grow by half the width, otherwise the thickness and round ends would be cut
        // off.
        const float half = width / 2;
        frame = {{(n[0] + n[2]) / 2, (n[1] + n[3]) / 2},
                 std::min(n[0], n[2]) - half,
                 std::min(n[1], n[3]) - half,
                 std::max(n[0], n[2]) + half,
                 std::max(n[1], n[3]) + half,
                 frame.rotationDeg};
        distance = segmentDistance({n[0], n[1]}, {n[2], n[3]}, half);
        strokeOnly = true;
    } else if (op == "arc") {
        if (!need(5)) return false;
        // An arc that crosses the +x direction needs an end above 360, such as 300 to 420.
        if (n[4] <= n[3]) {
            error = where + "the end angle must be above the start angle";
            return false;
        }
        // The radius runs along the middle of the band, so the outer edge lies half a width
        // further out.
        const float reach = n[2] + width / 2;
        frame = {{n[0], n[1]}, n[0] - reach, n[1] - reach, n[0] + reach, n[1] + reach, frame.rotationDeg};
        distance = arcDistance({n[0], n[1]}, n[2], n[3], n[4], width / 2);
        strokeOnly = true;
    } else if (op == "rays") {
        if (!need(3)) return false;
        const int count = std::max(3, static_cast<int>(o.number("count", 12)));
        const Point c{n[0], n[1]};
        frame = {c, n[0] - n[2], n[1] - n[2], n[0] + n[2], n[1] + n[2], frame.rotationDeg};
        std::vector<DistanceFn> wedges;
        for (int i = 0; i < count; ++i) {
            // Each wedge fills half its share of the circle: 12 rays start 30 degrees apart and
            // are 15 wide, with gaps of 15.
            const float a0 = 2 * kPi * i / count, a1 = a0 + kPi / count;
            // A wedge ends in a straight chord that dips towards the centre. At the widest, 60
            // degrees for three rays, it still lies 1.5 * cos(30) = 1.3 radii out, so the rim
            // stays round.
            const float r = n[2] * 1.5f;  // past the rim; the circle below trims it
            wedges.push_back(polygonDistance({c,
                                              {c.x + r * std::cos(a0), c.y + r * std::sin(a0)},
                                              {c.x + r * std::cos(a1), c.y + r * std::sin(a1)}}));
        }
        const DistanceFn rim = circleDistance(c, n[2]);
        // min joins the wedges and max with the rim keeps what lies in both. The lambda copies
        // wedges and rim, since it is called after this block has ended.
        distance = [wedges, rim](Point p) {
            float d = 1e9f;
            for (const auto& w : wedges) d = std::min(d, w(p));
            return std::max(d, rim(p));
        };
    } else {
        error = where + "unknown step (rect, circle, ellipse, star, poly, line, arc, rays, text)";
        return false;
    }

    // Erasing returns early, so colours given in the same step are parsed but not painted.
    if (o.has("erase")) {
        canvas.erase(frame, distance);
        return true;
    }
    // fill=none skips the fill even when fill2 is given, leaving just the outline. The outline is
    // painted second because it lies inside the edge and the fill would cover it.
    if (strokeOnly || !o.has("fill") || o.keys["fill"] != "none") canvas.fill(frame, distance, paint);
    if (hasLine && !strokeOnly) canvas.stroke(frame, distance, lineColour, width);
    return true;
}

bool PicturePainter::paintText(Canvas& canvas, const std::string& words, float cx, float cy, float size,
                               const std::string& font, float maxWidth, const Rgba& colour,
                               const Rgba* outline, float outlineWidth, std::string& error) {
    auto it = fonts_.find(font);
    if (it == fonts_.end()) {
        error = "text \"" + words + "\": font '" + font + "' is not in fonts.txt";
        return false;
    }
    // Held until the method returns, so the font work under this mutex runs one thread at a time;
    // shape steps do not take it.
    std::lock_guard<std::mutex> lock(textMutex_);
    // Lines split at '|'; the block is centred on (cx, cy).
    std::vector<std::string> lines;
    std::stringstream ss(words);
    // An empty part between two bars is kept as a blank line, while a single trailing bar adds
    // none.
    for (std::string line; std::getline(ss, line, '|');) lines.push_back(line);

    int pointSize = std::max(4, static_cast<int>(size));
    TTF_Font* f = nullptr;
    int widest = 0;
    // Reopens the font about a tenth smaller until the widest line fits: 40, 36, 32, 28, 25 and so
    // on, stopping at 6 even if the text is still too wide. maxWidth 0 means no limit. The break
    // leaves f open for the drawing below, and it is closed at the end.
    for (;;) {
        f = TTF_OpenFont(it->second.c_str(), pointSize);
        if (!f) {
            error = "cannot open font " + it->second + ": " + TTF_GetError();
            return false;
        }
        widest = 0;
        for (const auto& line : lines) {
            int w = 0, h = 0;
            TTF_SizeUTF8(f, line.c_str(), &w, &h);
            widest = std::max(widest, w);
        }
        // The outline adds its width on both the left and the right, so width 4 takes 8 pixels
        // from the room for the text.
        const int pad = outline ? static_cast<int>(outlineWidth) * 2 : 0;
        if (maxWidth <= 0 || widest + pad <= maxWidth || pointSize <= 6) break;
        TTF_CloseFont(f);
        pointSize = std::max(6, pointSize * 9 / 10);
    }
    const int lineHeight = TTF_FontLineSkip(f);
    // With a line height of 30, two lines and cy = 100, the block starts at 70 and the lines are
    // centred at 85 and 115.
    const float blockTop = cy - lineHeight * static_cast<float>(lines.size()) / 2.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Skipped lines still take up their height, because the position comes from i.
        if (lines[i].empty()) continue;
        const float lineCentreY = blockTop + lineHeight * (i + 0.5f);
        // Renders in white so that multiplying by the tint yields the tint itself, with the
        // glyph's alpha as coverage. The conversion gives the R, G, B, A byte order blendPixels
        // reads.
        auto blit = [&](int outlinePx, const Rgba& tint) {
            TTF_SetFontOutline(f, outlinePx);
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) return;
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
            if (!rgba) return;
            // Centred by the rendered size, so the larger outline image and the plain letters
            // share one centre.
            const int x = static_cast<int>(std::lround(cx - rgba->w / 2.0f));
            const int y = static_cast<int>(std::lround(lineCentreY - rgba->h / 2.0f));
            canvas.blendPixels(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch, x, y,
                               tint);
            SDL_FreeSurface(rgba);
        };
        // The outline goes first because its shape also covers the letters' area. At least 1 is
        // passed, since 0 would turn the outline off.
        if (outline) blit(std::max(1, static_cast<int>(outlineWidth)), *outline);
        blit(0, colour);
    }
    TTF_SetFontOutline(f, 0);
    TTF_CloseFont(f);
    return true;
}

}  // namespace gen
