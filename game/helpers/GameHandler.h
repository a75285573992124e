// Unlock flags of the items behind rewarded videos, kept in the stored
// settings for good: a flag is only ever set, never cleared.
#pragma once

class GameHandler {
public:
    static GameHandler* get();

    void setGirlDPVideoBtn(int category, int item);
    void setBoyDPVideoBtn(int category, int item);
    void setCarDecoVideoBtn(int category, int item);
    bool getGirlDPVideoBtn(int category, int item) const;
    bool getBoyDPVideoBtn(int category, int item) const;
    bool getCarDecoVideoBtn(int category, int item) const;

    // The same flags by their key format, for the video locks, which are one
    // piece shared by scenes that keep their flags under different formats.
    // Only the three formats below are known; any other is refused (logged).
    void setVideoBtnFlag(const char* keyFormat, int category, int item);
    bool getVideoBtnFlag(const char* keyFormat, int category, int item) const;

    static constexpr const char* kGirlDressUpFormat = "GirlDPVideoBtn_%d_%d";
    static constexpr const char* kDaddyDressUpFormat = "BoyDPVideoBtn_%d_%d";
    static constexpr const char* kCarDecoFormat = "CarDecoVideoBtn_%d_%d";

private:
    GameHandler() = default;
    static GameHandler* _handler;
};
