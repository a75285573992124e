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

private:
    GameHandler() = default;
    static GameHandler* _handler;
};
