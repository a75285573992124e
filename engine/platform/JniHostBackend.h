// Host calls through a real JVM: on Android the activity's VM, in tests a VM
// the test starts. A failed lookup or a call that throws leaves no pending
// Java exception behind; the exception is logged and cleared.
#pragma once

#include <jni.h>

#include "engine/platform/HostCalls.h"
#include "engine/platform/Log.h"

namespace eng {

class JniHostBackend : public HostCallBackend {
public:
    // With a VM the environment is fetched for the calling thread on every
    // use (attaching the thread when needed); with an environment it is used
    // as given and must belong to the calling thread.
    explicit JniHostBackend(JavaVM* vm);
    explicit JniHostBackend(JNIEnv* env);

    bool findStaticMethod(const std::string& classPath, const std::string& method,
                          const std::string& signature, HostMethodInfo& out) override;
    void callStaticVoid(HostMethodInfo& info) override;
    void callStaticVoid(HostMethodInfo& info, const std::string& arg) override;
    bool callStaticBoolean(HostMethodInfo& info) override;
    void deleteLocalRef(HostMethodInfo& info) override;

private:
    JNIEnv* env();
    // True when an exception was pending; it is logged at `level` and cleared.
    bool clearPendingException(JNIEnv* env, LogLevel level, const char* what, const std::string& detail);

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

}  // namespace eng
