/*
 * Looks up static methods of the host through a replaceable backend and forwards calls to it. A
 * successful lookup stores its backend in the info, and the calls and the release go to that one,
 * even if another has been set since. The order is lookup, call, release; an info without a
 * backend is logged and skipped.
 */
#include "engine/platform/HostCalls.h"

#include <atomic>

#include "engine/platform/Log.h"

namespace eng {
namespace {

const char* const kTag = "host";

std::atomic<HostCallBackend*> currentBackend{nullptr};

// Building a std::string from a null pointer is undefined, so null becomes empty and is turned
// down later as an incomplete lookup.
const char* orEmpty(const char* s) { return s ? s : ""; }

// Only an info that a lookup filled may be called.
bool usable(const HostMethodInfo& info, const char* what) {
    if (info.backend) return true;
    logMessage(LogLevel::Warn, kTag, "%s of host method \"%s\" \"%s\" that was never found: ignored", what,
               info.methodName.c_str(), info.signature.c_str());
    return false;
}

}  // namespace

// Null switches lookups off. Infos filled earlier still point to their old backend, so it has to
// outlive them.
void JniHelper::setBackend(HostCallBackend* backend) { currentBackend.store(backend); }

HostCallBackend* JniHelper::getBackend() { return currentBackend.load(); }

bool JniHelper::getStaticMethodInfo(HostMethodInfo& info, const char* classPath, const char* method,
                                    const char* signature) {
    // Clearing first means a failed lookup leaves backend null, even in a reused info, and usable
    // then refuses it.
    info = HostMethodInfo();
    info.classPath = orEmpty(classPath);
    info.methodName = orEmpty(method);
    info.signature = orEmpty(signature);
    // Loaded once, so the whole lookup deals with one backend even if another thread swaps it.
    HostCallBackend* const backend = currentBackend.load();
    if (!backend) {
        logMessage(LogLevel::Debug, kTag, "no host: %s.%s %s skipped", info.classPath.c_str(),
                   info.methodName.c_str(), info.signature.c_str());
        return false;
    }
    if (info.classPath.empty() || info.methodName.empty() || info.signature.empty()) {
        logMessage(LogLevel::Debug, kTag,
                   "incomplete host method lookup (class \"%s\", method \"%s\", \"%s\") skipped",
                   info.classPath.c_str(), info.methodName.c_str(), info.signature.c_str());
        return false;
    }
    // The backend fills a copy, so whatever it wrote before failing does not reach the caller.
    HostMethodInfo found = info;
    if (!backend->findStaticMethod(info.classPath, info.methodName, info.signature, found)) {
        logMessage(LogLevel::Debug, kTag, "host method missing: %s.%s %s skipped", info.classPath.c_str(),
                   info.methodName.c_str(), info.signature.c_str());
        return false;
    }
    info = found;
    // Set again after the copy, so these fields hold the lookup's own values whatever the backend
    // put there.
    info.backend = backend;
    info.classPath = orEmpty(classPath);
    info.methodName = orEmpty(method);
    info.signature = orEmpty(signature);
    return true;
}

void JniHelper::callStaticVoidMethod(HostMethodInfo& info) {
    if (usable(info, "call")) info.backend->callStaticVoid(info);
}

void JniHelper::callStaticVoidMethod(HostMethodInfo& info, const std::string& arg) {
    if (usable(info, "call")) info.backend->callStaticVoid(info, arg);
}

bool JniHelper::callStaticBooleanMethod(HostMethodInfo& info) {
    // False can mean that the host answered false or that nothing was called.
    return usable(info, "call") && info.backend->callStaticBoolean(info);
}

void JniHelper::deleteLocalRef(HostMethodInfo& info) {
    if (usable(info, "release")) info.backend->deleteLocalRef(info);
    // Only the class reference is cleared. usable tests the backend, not this reference, so
    // keeping calls ahead of the release is up to the caller.
    info.classRef = nullptr;
}

}  // namespace eng
