/*
 * Stores unlock flags as booleans in the user settings, one key per kind, category and item.
 * Nothing is cached here: each read and write goes to the settings.
 */
#include "game/app/GameHandler.h"

#include <cstdio>
#include <string>

#include "engine/platform/UserDefault.h"

using eng::UserDefault;

GameHandler* GameHandler::_handler = nullptr;

namespace {

// Plain decimal, no padding: (3, 10) and (31, 0) must stay different keys.
std::string flagKey(const char* format, int category, int item) {
    // Category 3 and item 10 give "GirlDPVideoBtn_3_10". The longest key, two 11-character ints
    // after "CarDecoVideoBtn_", takes 39 characters and fits.
    char key[64];
    std::snprintf(key, sizeof key, format, category, item);
    return key;
}

void storeFlag(const char* format, int category, int item) {
    UserDefault* settings = UserDefault::getInstance();
    settings->setBoolForKey(flagKey(format, category, item), true);
    // Flushed at once, so an unlock doesn't wait for some later save.
    settings->flush();
}

bool readFlag(const char* format, int category, int item) {
    // A flag never stored reads as false, still locked.
    return UserDefault::getInstance()->getBoolForKey(flagKey(format, category, item), false);
}

// These texts are the stored keys: changing one would orphan the unlocks players already have.
constexpr const char* kGirlFormat = "GirlDPVideoBtn_%d_%d";
constexpr const char* kBoyFormat = "BoyDPVideoBtn_%d_%d";
constexpr const char* kCarFormat = "CarDecoVideoBtn_%d_%d";

}  // namespace

GameHandler* GameHandler::get() {
    if (!_handler) _handler = new GameHandler();
    return _handler;
}

void GameHandler::setGirlDPVideoBtn(int category, int item) { storeFlag(kGirlFormat, category, item); }
void GameHandler::setBoyDPVideoBtn(int category, int item) { storeFlag(kBoyFormat, category, item); }
void GameHandler::setCarDecoVideoBtn(int category, int item) { storeFlag(kCarFormat, category, item); }
bool GameHandler::getGirlDPVideoBtn(int category, int item) const { return readFlag(kGirlFormat, category, item); }
bool GameHandler::getBoyDPVideoBtn(int category, int item) const { return readFlag(kBoyFormat, category, item); }
bool GameHandler::getCarDecoVideoBtn(int category, int item) const { return readFlag(kCarFormat, category, item); }
