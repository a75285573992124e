/*
 * Answers the game's host calls from a map of registered handlers. A lookup fills an info with the
 * names it was found by; a call takes that info, looks the entry up again, copies it, appends a
 * record and then runs the handler. Giving back the class reference lowers the count that the
 * lookup raised. One non-recursive mutex guards the map, the clock, the records and the count, and
 * it is released before a handler, the clock or the log runs, so these can call back into the
 * table.
 */
#include "engine/platform/TableHostBackend.h"

#include <utility>

#include "engine/platform/Log.h"

namespace eng {
namespace {

const char* const kTag = "host";

// The line breaks keep the three parts apart: without them "ab" + "c" and "a" + "bc" would give
// the same key.
std::string tableKey(const std::string& classPath, const std::string& name, const std::string& signature) {
    return classPath + '\n' + name + '\n' + signature;
}

// "(...)R": anything between the parentheses is a parameter.
bool takesArgument(const std::string& signature) { return signature.size() > 1 && signature[1] != ')'; }

}  // namespace

TableHostBackend::TableHostBackend() = default;

TableHostBackend::~TableHostBackend() {
    // Do not leave the game calling into a table that is gone.
    if (JniHelper::getBackend() == this) JniHelper::setBackend(nullptr);
}

void TableHostBackend::registerEntry(const std::string& classPath, const std::string& name,
                                     const std::string& signature, Entry entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Assigning replaces the kind along with the handler. An info found while the method was void
    // is skipped by entryFor once the same name is registered as boolean.
    entries_[tableKey(classPath, name, signature)] = std::move(entry);
}

void TableHostBackend::registerStaticVoid(const std::string& classPath, const std::string& name,
                                          const std::string& signature, VoidHandler handler) {
    Entry entry;
    entry.kind = Kind::Void;
    entry.onVoid = std::move(handler);
    registerEntry(classPath, name, signature, std::move(entry));
}

void TableHostBackend::registerStaticBoolean(const std::string& classPath, const std::string& name,
                                             const std::string& signature, BooleanHandler handler) {
    Entry entry;
    entry.kind = Kind::Boolean;
    entry.onBoolean = std::move(handler);
    registerEntry(classPath, name, signature, std::move(entry));
}

bool TableHostBackend::unregister(const std::string& classPath, const std::string& name,
                                  const std::string& signature) {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.erase(tableKey(classPath, name, signature)) > 0;
}

void TableHostBackend::setClock(std::function<double()> clock) {
    std::lock_guard<std::mutex> lock(mutex_);
    clock_ = std::move(clock);
}

std::vector<HostCallRecord> TableHostBackend::getCalls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The caller gets a copy, so it can walk the list while further calls are being recorded.
    return calls_;
}

void TableHostBackend::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

int TableHostBackend::getLiveClassRefs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return liveClassRefs_;
}

// On a miss, out is left untouched and no reference is counted, so only a successful lookup needs
// a matching deleteLocalRef.
bool TableHostBackend::findStaticMethod(const std::string& classPath, const std::string& method,
                                        const std::string& signature, HostMethodInfo& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = entries_.find(tableKey(classPath, method, signature));
    if (it == entries_.end()) return false;
    out.classRef = &classRefToken_;
    // This address is not followed when a call is made. Calls search again by the three strings
    // stored below, which is how an entry unregistered in the meantime is noticed.
    out.methodRef = &it->second;
    out.backendData = this;
    out.classPath = classPath;
    out.methodName = method;
    out.signature = signature;
    ++liveClassRefs_;
    return true;
}

// The entry is copied out under the lock, so the handler can run unlocked and stays alive even if
// it unregisters or replaces itself while running.
bool TableHostBackend::entryFor(const HostMethodInfo& info, Kind kind, Entry& out) const {
    std::unique_lock<std::mutex> lock(mutex_);
    const char* problem = nullptr;
    if (info.backendData != this) {
        problem = "was not found in this table";
    } else {
        const auto it = entries_.find(tableKey(info.classPath, info.methodName, info.signature));
        if (it == entries_.end()) {
            problem = "is no longer registered";
        } else if (it->second.kind != kind) {
            problem = kind == Kind::Void ? "returns a boolean, called as void" : "is void, called as boolean";
        } else {
            out = it->second;
        }
    }
    // The log comes after the unlock, because a log sink that called back into the table would
    // otherwise deadlock.
    lock.unlock();
    if (!problem) return true;
    logMessage(LogLevel::Warn, kTag, "host method %s.%s %s %s: call skipped", info.classPath.c_str(),
               info.methodName.c_str(), info.signature.c_str(), problem);
    return false;
}

void TableHostBackend::record(const HostMethodInfo& info, const std::string* arg) {
    std::function<double()> clock;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The clock is copied here and called below without the lock, so a clock that uses the
        // table does not deadlock. The lock is taken again just for the append.
        clock = clock_;
    }
    HostCallRecord rec;
    rec.classPath = info.classPath;
    rec.methodName = info.methodName;
    rec.signature = info.signature;
    if (arg) rec.argument = *arg;
    rec.time = clock ? clock() : 0.0;
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(rec));
}

void TableHostBackend::callStaticVoid(HostMethodInfo& info) {
    // The signature decides which overload fits: "()V" has ')' at index 1 and passes here, while
    // "(I)V" has a parameter and is refused. A refused call leaves no record.
    if (takesArgument(info.signature)) {
        logMessage(LogLevel::Warn, kTag, "host method %s %s called without its argument: skipped",
                   info.methodName.c_str(), info.signature.c_str());
        return;
    }
    Entry entry;
    if (!entryFor(info, Kind::Void, entry)) return;
    // Recorded before the handler runs, so calls the handler makes come after it.
    record(info, nullptr);
    if (entry.onVoid) entry.onVoid(nullptr);
}

void TableHostBackend::callStaticVoid(HostMethodInfo& info, const std::string& arg) {
    if (!takesArgument(info.signature)) {
        logMessage(LogLevel::Warn, kTag, "host method %s %s takes no argument, given \"%s\": skipped",
                   info.methodName.c_str(), info.signature.c_str(), arg.c_str());
        return;
    }
    Entry entry;
    if (!entryFor(info, Kind::Void, entry)) return;
    record(info, &arg);
    if (entry.onVoid) entry.onVoid(&arg);
}

// False can mean a skipped call, a null handler or a real answer; only the skipped call is missing
// from the records.
bool TableHostBackend::callStaticBoolean(HostMethodInfo& info) {
    Entry entry;
    if (!entryFor(info, Kind::Boolean, entry)) return false;
    record(info, nullptr);
    return entry.onBoolean ? entry.onBoolean() : false;
}

void TableHostBackend::deleteLocalRef(HostMethodInfo& info) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Clearing classRef makes a second delete through the same info fail this test, so it is
    // logged instead of lowering the count again. After two lookups and one delete the count is 1.
    if (info.classRef == &classRefToken_ && liveClassRefs_ > 0) {
        --liveClassRefs_;
        info.classRef = nullptr;
        return;
    }
    lock.unlock();
    logMessage(LogLevel::Warn, kTag, "class reference for %s deleted twice or not from this table: ignored",
               info.classPath.c_str());
}

}  // namespace eng
