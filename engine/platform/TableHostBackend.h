// A host made of registered handlers: the desktop host program fills it with
// its answers to the game's host calls, and tests use it as a recording
// table. Every successful call is recorded with the time of a settable clock
// (the driver sets game time).
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/HostCalls.h"

namespace eng {

struct HostCallRecord {
    std::string classPath;
    std::string methodName;
    std::string signature;
    std::optional<std::string> argument;
    double time = 0.0;
};

class TableHostBackend : public HostCallBackend {
public:
    using VoidHandler = std::function<void(const std::string* arg)>;
    using BooleanHandler = std::function<bool()>;

    TableHostBackend();
    ~TableHostBackend() override;

    // A later registration of the same (class, name, signature) replaces the
    // handler. A null handler registers a method that does nothing (or
    // answers false).
    void registerStaticVoid(const std::string& classPath, const std::string& name,
                            const std::string& signature, VoidHandler handler);
    void registerStaticBoolean(const std::string& classPath, const std::string& name,
                               const std::string& signature, BooleanHandler handler);
    // False when nothing was registered under that name. An info found
    // before stays safe to use: its calls are logged and skipped.
    bool unregister(const std::string& classPath, const std::string& name, const std::string& signature);

    // Seconds; 0 until set.
    void setClock(std::function<double()> clock);

    std::vector<HostCallRecord> getCalls() const;
    void clearCalls();
    // Class references handed out by lookups and not yet deleted.
    int getLiveClassRefs() const;

    bool findStaticMethod(const std::string& classPath, const std::string& method,
                          const std::string& signature, HostMethodInfo& out) override;
    void callStaticVoid(HostMethodInfo& info) override;
    void callStaticVoid(HostMethodInfo& info, const std::string& arg) override;
    bool callStaticBoolean(HostMethodInfo& info) override;
    void deleteLocalRef(HostMethodInfo& info) override;

private:
    enum class Kind { Void, Boolean };
    struct Entry {
        Kind kind = Kind::Void;
        VoidHandler onVoid;
        BooleanHandler onBoolean;
    };

    void registerEntry(const std::string& classPath, const std::string& name, const std::string& signature,
                       Entry entry);
    // Copies the entry the info points at; false (logged) when it is gone or
    // of another kind.
    bool entryFor(const HostMethodInfo& info, Kind kind, Entry& out) const;
    void record(const HostMethodInfo& info, const std::string* arg);

    mutable std::mutex mutex_;
    std::map<std::string, Entry> entries_;
    std::function<double()> clock_;
    std::vector<HostCallRecord> calls_;
    int liveClassRefs_ = 0;
    int classRefToken_ = 0;  // its address marks class references from this table
};

}  // namespace eng
