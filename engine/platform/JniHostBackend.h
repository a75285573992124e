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
    ~JniHostBackend() override;
    JniHostBackend(const JniHostBackend&) = delete;
    JniHostBackend& operator=(const JniHostBackend&) = delete;

    // A class loader to ask when FindClass misses. A thread that native code
    // attached to the VM has only the system class loader, which on Android
    // does not see the application's classes; the loader the library was
    // loaded with does. The backend keeps a global reference of its own.
    void setClassLoader(JNIEnv* env, jobject loader);

    // The environment of the calling thread, attaching it when needed. A
    // thread the backend attached is detached again when it ends.
    JNIEnv* env();

    bool findStaticMethod(const std::string& classPath, const std::string& method,
                          const std::string& signature, HostMethodInfo& out) override;
    void callStaticVoid(HostMethodInfo& info) override;
    void callStaticVoid(HostMethodInfo& info, const std::string& arg) override;
    bool callStaticBoolean(HostMethodInfo& info) override;
    void deleteLocalRef(HostMethodInfo& info) override;

private:
    jclass loadThroughClassLoader(JNIEnv* env, const std::string& classPath);
    // True when an exception was pending; it is logged at `level` and cleared.
    bool clearPendingException(JNIEnv* env, LogLevel level, const char* what, const std::string& detail);

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    jobject classLoader_ = nullptr;  // global reference
    jmethodID loadClass_ = nullptr;
};

}  // namespace eng
