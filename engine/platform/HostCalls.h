// Calls into the host activity, looked up the JNI way: a static method by
// slash-separated class path, name and JNI signature. The backend decides
// what a host is: a real JVM, the desktop host's table of handlers, or a
// recording table in tests. A missing method is not an error for the game:
// the lookup says false and the caller skips the call.
#pragma once

#include <string>

namespace eng {

class HostCallBackend;

// Filled by a lookup. The references are the backend's own (for JNI: the
// jclass local reference and the jmethodID); the caller hands the info back
// for the call and then deletes the class reference.
struct HostMethodInfo {
    void* classRef = nullptr;
    void* methodRef = nullptr;
    void* backendData = nullptr;
    HostCallBackend* backend = nullptr;  // the backend that made the lookup
    std::string classPath;
    std::string methodName;
    std::string signature;
};

class HostCallBackend {
public:
    virtual ~HostCallBackend() = default;
    // True with `out` filled when the method exists; false leaves no pending
    // host state behind (no exception, no reference).
    virtual bool findStaticMethod(const std::string& classPath, const std::string& method,
                                  const std::string& signature, HostMethodInfo& out) = 0;
    virtual void callStaticVoid(HostMethodInfo& info) = 0;
    virtual void callStaticVoid(HostMethodInfo& info, const std::string& arg) = 0;
    virtual bool callStaticBoolean(HostMethodInfo& info) = 0;
    virtual void deleteLocalRef(HostMethodInfo& info) = 0;
};

// The lookup the game uses. Not owning: the host program keeps the backend
// alive while it is set.
class JniHelper {
public:
    static void setBackend(HostCallBackend* backend);
    static HostCallBackend* getBackend();

    // False (with one debug line) when no backend is set or the method is
    // missing.
    static bool getStaticMethodInfo(HostMethodInfo& info, const char* classPath, const char* method,
                                    const char* signature);

    // These use the backend that filled `info`; an info that was never
    // filled is logged and ignored (false for the boolean call).
    static void callStaticVoidMethod(HostMethodInfo& info);
    static void callStaticVoidMethod(HostMethodInfo& info, const std::string& arg);
    static bool callStaticBooleanMethod(HostMethodInfo& info);
    static void deleteLocalRef(HostMethodInfo& info);

    JniHelper() = delete;
};

}  // namespace eng
