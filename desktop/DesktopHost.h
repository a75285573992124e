// The desktop's stand-in for the host activity: it answers every host method
// the game calls, the way a desktop player would expect (no advertisement
// network, no store), and records what it answered. Things the real host
// would show over the game (a video, an interstitial, the exit pop-up) are
// queued and played between frames by the driver, never inside the game's
// own call.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "desktop/Options.h"
#include "desktop/Report.h"
#include "engine/platform/TableHostBackend.h"

namespace desk {

// Every method of the game's host classes, as (name, signature).
struct HostMethod {
    const char* name;
    const char* signature;
    bool onConnectivityClass;
};
const std::vector<HostMethod>& hostMethods();

// A table host that also counts lookups, found or not: the driver uses that
// to see whether the game asked for something the host does not offer.
class DesktopHostBackend : public eng::TableHostBackend {
public:
    bool findStaticMethod(const std::string& classPath, const std::string& method,
                          const std::string& signature, eng::HostMethodInfo& out) override;
    int lookups(const std::string& method) const;

private:
    std::map<std::string, int> lookups_;
};

enum class HostRequest { Interstitial, RewardedVideo, ExitPopup };

class DesktopHost {
public:
    // What the host needs from the program around it.
    struct Hooks {
        std::function<double()> clock;          // game seconds
        std::function<void()> enterBackground;  // the application's hook
        std::function<void()> enterForeground;
        std::function<void()> videoCompleted;  // the game's native entry point
        std::function<void()> quit;            // ends the game cleanly
        // Asks the player whether to quit (window); unset: use the option.
        std::function<bool()> askQuit;
    };

    DesktopHost(const DriverOptions& options, Hooks hooks);

    DesktopHostBackend& backend() { return backend_; }
    const DesktopHostBackend& backend() const { return backend_; }

    // Plays what the game asked for since the last frame, in order.
    void runQueued();
    bool hasQueued() const { return !queue_.empty(); }

    const std::vector<HostAnswerRecord>& answers() const { return answers_; }

private:
    void registerMethods(const DriverOptions& options);
    void answer(const std::string& what, const std::string& text);

    std::string activityClass_;
    std::string connectivityClass_;
    bool offline_;
    VideoOutcome video_;
    ExitPopupAnswer exitPopup_;
    Hooks hooks_;
    DesktopHostBackend backend_;
    std::deque<HostRequest> queue_;
    std::vector<HostAnswerRecord> answers_;
};

}  // namespace desk
