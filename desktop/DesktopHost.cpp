/*
 * Turns the game's static host calls into records and queued requests. The constructor registers
 * the rows of hostMethods() with the table backend, and a handler either records its answer at
 * once or puts a request in queue_. The driver empties that queue through runQueued() at the start
 * of a frame, and the hooks it passed in carry the effects back into the game. The handlers
 * capture this, so a DesktopHost must stay at one address while its backend is in use.
 */
#include "desktop/DesktopHost.h"

#include <cstdio>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

#ifndef WR_APP_ACTIVITY_CLASS
#define WR_APP_ACTIVITY_CLASS "com/wimbleroost/game/AppActivity"
#endif
#ifndef WR_CONNECTIVITY_CLASS
#define WR_CONNECTIVITY_CLASS "com/wimbleroost/game/Connectivity"
#endif

namespace desk {
namespace {

constexpr const char* kTag = "host";
constexpr const char* kVoid = "()V";

}  // namespace

// One table drives the registration, the check of --missing-host-method names and the choice of
// class: a row with onConnectivityClass set becomes a boolean on the connectivity class, the
// others void methods on the activity class. The signatures are JNI's, so (Ljava/lang/String;)V
// takes one string and ()Z returns a boolean. A new row needs an entry in the answers map below if
// a call to it should leave a record.
const std::vector<HostMethod>& hostMethods() {
    static const std::vector<HostMethod> methods = {
        {"showBannerAd", kVoid, false},
        {"hideBannerAd", kVoid, false},
        {"ShowFullScreenAd", kVoid, false},
        {"requestFullScreenAd", kVoid, false},
        {"requestRewardedVideo", kVoid, false},
        {"ShowRewardedVideo", kVoid, false},
        {"moreApps", kVoid, false},
        {"rateUs", kVoid, false},
        {"exitGameAdPopup", kVoid, false},
        {"shareImage", "(Ljava/lang/String;)V", false},
        {"isConnectedToInternet", "()Z", true},
    };
    return methods;
}

bool DesktopHostBackend::findStaticMethod(const std::string& classPath, const std::string& method,
                                          const std::string& signature, eng::HostMethodInfo& out) {
    // Counted before the table is asked, so a method left out with --missing-host-method still
    // counts. The key is the method name alone, whatever the class or signature.
    ++lookups_[method];
    return TableHostBackend::findStaticMethod(classPath, method, signature, out);
}

int DesktopHostBackend::lookups(const std::string& method) const {
    const auto it = lookups_.find(method);
    return it == lookups_.end() ? 0 : it->second;
}

DesktopHost::DesktopHost(const DriverOptions& options, Hooks hooks)
    : activityClass_(WR_APP_ACTIVITY_CLASS),
      connectivityClass_(WR_CONNECTIVITY_CLASS),
      offline_(options.offline),
      video_(options.video),
      exitPopup_(options.exitPopup),
      hooks_(std::move(hooks)) {
    // Without a clock, as when the driver makes a host before its start, answer() stamps 0.0.
    if (hooks_.clock) backend_.setClock(hooks_.clock);
    registerMethods(options);
}

void DesktopHost::registerMethods(const DriverOptions& options) {
    // The set drops repeats, so an unknown name given twice is warned about once. The warning does
    // not stop the run.
    const std::set<std::string> missing(options.missingHostMethods.begin(), options.missingHostMethods.end());
    for (const std::string& name : missing) {
        bool known = false;
        for (const HostMethod& m : hostMethods()) known = known || name == m.name;
        if (!known) {
            eng::logMessage(eng::LogLevel::Warn, kTag,
                            "--missing-host-method '%s': the game has no such host method", name.c_str());
        }
    }

    // The host's answers, by method name.
    const std::map<std::string, eng::TableHostBackend::VoidHandler> answers = {
        {"showBannerAd", [this](const std::string*) { answer("banner", "shown"); }},
        {"hideBannerAd", [this](const std::string*) { answer("banner", "hidden"); }},
        {"ShowFullScreenAd", [this](const std::string*) { queue_.push_back(HostRequest::Interstitial); }},
        {"requestFullScreenAd", nullptr},
        {"requestRewardedVideo", nullptr},
        {"ShowRewardedVideo", [this](const std::string*) { queue_.push_back(HostRequest::RewardedVideo); }},
        {"moreApps",
         [this](const std::string*) {
             eng::logMessage(eng::LogLevel::Info, kTag, "more apps: would open the store page");
             answer("store", "more apps");
         }},
        {"rateUs",
         [this](const std::string*) {
             eng::logMessage(eng::LogLevel::Info, kTag, "rate us: would open the store page");
             answer("store", "rate us");
         }},
        {"exitGameAdPopup", [this](const std::string*) { queue_.push_back(HostRequest::ExitPopup); }},
        {"shareImage",
         [this](const std::string* name) {
             // A null name leaves just the writable path as the answer. Nothing is put between
             // path and file, so getWritablePath() must end with a separator.
             const std::string file = name ? *name : std::string();
             const std::string path = eng::FileUtils::getInstance()->getWritablePath() + file;
             eng::logMessage(eng::LogLevel::Info, kTag, "share: the picture is at %s", path.c_str());
             std::printf("shared picture: %s\n", path.c_str());
             std::fflush(stdout);
             answer("share", path);
         }},
    };

    for (const HostMethod& m : hostMethods()) {
        if (missing.count(m.name)) {
            eng::logMessage(eng::LogLevel::Info, kTag, "acting as a host without '%s'", m.name);
            continue;
        }
        if (m.onConnectivityClass) {
            const bool connected = !offline_;
            backend_.registerStaticBoolean(connectivityClass_, m.name, m.signature,
                                           [connected]() { return connected; });
            continue;
        }
        // The two request methods map to nullptr: they are registered, so the host offers them,
        // but with an empty handler, and a call adds nothing to answers_ or queue_.
        const auto it = answers.find(m.name);
        backend_.registerStaticVoid(activityClass_, m.name, m.signature,
                                    it != answers.end() ? it->second : eng::TableHostBackend::VoidHandler());
    }
}

void DesktopHost::answer(const std::string& what, const std::string& text) {
    answers_.push_back({what, text, hooks_.clock ? hooks_.clock() : 0.0});
}

void DesktopHost::runQueued() {
    // A request played here may queue another; that one waits for the next
    // frame, as it would behind a real host's dialog.
    std::deque<HostRequest> now;
    now.swap(queue_);
    for (const HostRequest r : now) {
        switch (r) {
            case HostRequest::Interstitial:
                if (hooks_.enterBackground) hooks_.enterBackground();
                if (hooks_.enterForeground) hooks_.enterForeground();
                answer("interstitial", "shown");
                break;
            case HostRequest::RewardedVideo: {
                // The completion call comes between the two application hooks, so the game hears
                // of the finished video before it returns to the foreground. A skipped video makes
                // the same trip without that call.
                const bool watched = video_ == VideoOutcome::Watched;
                if (hooks_.enterBackground) hooks_.enterBackground();
                if (watched && hooks_.videoCompleted) hooks_.videoCompleted();
                if (hooks_.enterForeground) hooks_.enterForeground();
                answer("rewardedVideo", watched ? "watched" : "skipped");
                break;
            }
            case HostRequest::ExitPopup: {
                const bool quit = hooks_.askQuit ? hooks_.askQuit() : exitPopup_ == ExitPopupAnswer::Quit;
                eng::logMessage(eng::LogLevel::Info, kTag, "exit pop-up: the player chose %s",
                                quit ? "quit" : "stay");
                answer("exitPopup", quit ? "quit" : "stay");
                // Returning drops the rest of the swapped list, since queue_ no longer holds it:
                // with an exit pop-up followed by an interstitial, choosing quit leaves the
                // interstitial unplayed and unrecorded.
                if (quit && hooks_.quit) {
                    hooks_.quit();
                    return;  // nothing else is shown once the game is closing
                }
                break;
            }
        }
    }
}

}  // namespace desk
