/*
 * Remembers unlocked items as booleans in the stored settings, one key per item. The named setters
 * and getters and the pair that takes a key format meet in storeFlag and readFlag, where flagKey
 * turns format, category and item into the key. A format from a caller must first pass
 * knownFormat. The object itself holds no flags; get() makes one shared instance at the first
 * call.
 */
#include "game/helpers/GameHandler.h"

#include <cstdio>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"

using eng::UserDefault;

GameHandler* GameHandler::_handler = nullptr;

namespace {

// Plain decimal, no padding: (3, 10) and (31, 0) must stay different keys.
std::string flagKey(const char* format, int category, int item) {
    // The longest format needs 40 bytes with two 11-character numbers and the terminator, so no
    // key is cut short, which could make two items share one.
    char key[64];
    std::snprintf(key, sizeof key, format, category, item);
    return key;
}

void storeFlag(const char* format, int category, int item) {
    UserDefault* settings = UserDefault::getInstance();
    settings->setBoolForKey(flagKey(format, category, item), true);
    settings->flush();
}

bool readFlag(const char* format, int category, int item) {
    // A key that was never written reads as false, so an item starts out locked.
    return UserDefault::getInstance()->getBoolForKey(flagKey(format, category, item), false);
}

constexpr const char* kGirlFormat = GameHandler::kGirlDressUpFormat;
constexpr const char* kBoyFormat = GameHandler::kDaddyDressUpFormat;
constexpr const char* kCarFormat = GameHandler::kCarDecoFormat;

// A key format reaches snprintf, so only our own three are taken.
const char* knownFormat(const char* keyFormat) {
    if (!keyFormat) return nullptr;
    for (const char* known : {kGirlFormat, kBoyFormat, kCarFormat}) {
        // Compares the text, not the address, and returns our own constant, so the caller's
        // pointer is not used as a format.
        if (std::string(keyFormat) == known) return known;
    }
    eng::logMessage(eng::LogLevel::Error, "unlock",
                    "unknown unlock flag format \"%s\"; nothing stored or read", keyFormat);
    return nullptr;
}

}  // namespace

GameHandler* GameHandler::get() {
    if (!_handler) _handler = new GameHandler();
    return _handler;
}

void GameHandler::setGirlDPVideoBtn(int category, int item) { storeFlag(kGirlFormat, category, item); }
void GameHandler::setBoyDPVideoBtn(int category, int item) { storeFlag(kBoyFormat, category, item); }
void GameHandler::setCarDecoVideoBtn(int category, int item) { storeFlag(kCarFormat, category, item); }
bool GameHandler::getGirlDPVideoBtn(int category, int item) const {
    return readFlag(kGirlFormat, category, item);
}
bool GameHandler::getBoyDPVideoBtn(int category, int item) const {
    return readFlag(kBoyFormat, category, item);
}
bool GameHandler::getCarDecoVideoBtn(int category, int item) const {
    return readFlag(kCarFormat, category, item);
}

void GameHandler::setVideoBtnFlag(const char* keyFormat, int category, int item) {
    if (const char* format = knownFormat(keyFormat)) storeFlag(format, category, item);
}

bool GameHandler::getVideoBtnFlag(const char* keyFormat, int category, int item) const {
    const char* format = knownFormat(keyFormat);
    return format ? readFlag(format, category, item) : false;
}
