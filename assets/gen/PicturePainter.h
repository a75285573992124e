// Turns a picture entry of a manifest into pixels. The head is
// "NAME WxH [A..B]"; each step below it is one shape:
//   rect [X Y W H] r=R      circle CX CY R      ellipse CX CY RX RY
//   star CX CY R inner=F points=N               poly X1 Y1 X2 Y2 X3 Y3 ...
//   line X1 Y1 X2 Y2 width=W                    arc CX CY R FROM TO width=W
//   rays CX CY R count=N    text "WORDS" CX CY SIZE font=F maxw=W
// with options fill=C fill2=C radial line=C width=W rot=DEG erase.
// Coordinates are pixels from the top-left corner, y down.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "assets/gen/Canvas.h"
#include "assets/gen/Manifest.h"

namespace gen {

class PicturePainter {
public:
    // fonts: the names of fonts.txt mapped to their files; the first one is
    // the default for text steps.
    PicturePainter(std::map<std::string, std::string> fonts, std::string defaultFont);

    // Reads the size from the head; false with a message on a bad head.
    static bool readSize(const ManifestEntry& entry, int& width, int& height, std::string& error);

    // Paints and saves the picture as PNG with alpha. False with a message
    // ("file:line: what") when a step is wrong or the file cannot be saved.
    bool paint(const ManifestEntry& entry, const std::string& outPath, std::string& error);

private:
    bool paintStep(Canvas& canvas, const ManifestEntry& entry, const std::vector<Token>& step,
                   std::string& error);
    bool paintText(Canvas& canvas, const std::string& words, float cx, float cy, float size,
                   const std::string& font, float maxWidth, const Rgba& colour, const Rgba* outline,
                   float outlineWidth, std::string& error);

    std::map<std::string, std::string> fonts_;
    std::string defaultFont_;
    std::mutex textMutex_;  // the font library is not safe across threads
};

// Colours: #rgb, #rrggbb, #rrggbbaa, a few names (white, black, skin, ...),
// "none", and "@" or "@+K" for the kid palette entry of the range number.
bool parseColour(const std::string& text, int number, Rgba& out);

}  // namespace gen
