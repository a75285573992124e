/*
 * Finds static Java methods and calls them through JNI, turning Java failures into false answers,
 * skipped calls and log lines. Lookups and calls first ask env() for the current thread's
 * environment. A lookup puts a class reference and a method ID into a HostMethodInfo, the calls
 * read them back, and deleteLocalRef gives the class reference up, so the order is find, call,
 * delete. Exceptions are cleared before control returns, because most JNI functions must not be
 * called while one is pending.
 */
#include "engine/platform/JniHostBackend.h"

namespace eng {
namespace {

const char* const kTag = "jni";

jclass asClass(const HostMethodInfo& info) { return static_cast<jclass>(info.classRef); }
jmethodID asMethod(const HostMethodInfo& info) { return static_cast<jmethodID>(info.methodRef); }

// The exception's own description, for the log; "" when it cannot be had.
std::string describe(JNIEnv* env, jthrowable thrown) {
    std::string text;
    jclass objectClass = env->FindClass("java/lang/Object");
    if (objectClass) {
        jmethodID toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
        if (toString) {
            jstring s = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // A toString that throws gives no usable string, so the check comes before the
            // characters are read.
            if (s && !env->ExceptionCheck()) {
                const char* chars = env->GetStringUTFChars(s, nullptr);
                if (chars) {
                    text = chars;
                    env->ReleaseStringUTFChars(s, chars);
                }
            }
            if (s) env->DeleteLocalRef(s);
        }
        env->DeleteLocalRef(objectClass);
    }
    // Describing must not leave an exception of its own behind.
    if (env->ExceptionCheck()) env->ExceptionClear();
    return text;
}

// Detaches the thread at its end if the backend attached it: a thread that
// ends attached keeps its Java thread object alive and stalls the VM's exit.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
// One record per thread, empty until env() attaches that thread.
thread_local AttachedThread attachedThread;

}  // namespace

JniHostBackend::JniHostBackend(JavaVM* vm) : vm_(vm) {
    if (!vm_) logMessage(LogLevel::Error, kTag, "host backend made without a VM: every lookup will fail");
}

JniHostBackend::JniHostBackend(JNIEnv* env) : env_(env) {
    if (!env_)
        logMessage(LogLevel::Error, kTag, "host backend made without an environment: every lookup will fail");
}

JniHostBackend::~JniHostBackend() {
    if (!classLoader_) return;
    if (JNIEnv* e = env()) e->DeleteGlobalRef(classLoader_);
}

// Replaces the loader; a null loader just leaves the fallback off. The new one is kept only once
// loadClass is resolved, so classLoader_ is never set without loadClass_.
void JniHostBackend::setClassLoader(JNIEnv* e, jobject loader) {
    if (!e) return;
    if (classLoader_) e->DeleteGlobalRef(classLoader_);
    classLoader_ = nullptr;
    loadClass_ = nullptr;
    if (!loader) return;
    jclass loaderClass = e->FindClass("java/lang/ClassLoader");
    if (loaderClass)
        loadClass_ = e->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (e->ExceptionCheck() || !loadClass_) {
        e->ExceptionClear();
        loadClass_ = nullptr;
        logMessage(LogLevel::Error, kTag, "ClassLoader.loadClass not found: lookups use FindClass only");
    } else {
        // The caller's reference may be a local one that dies with its native frame; a global one
        // holds across calls and threads.
        classLoader_ = e->NewGlobalRef(loader);
    }
    if (loaderClass) e->DeleteLocalRef(loaderClass);
}

// Second chance for a class that FindClass missed. loadClass wants dots where JNI uses slashes:
// "org/lib/Foo" is asked for as "org.lib.Foo". A class not found makes loadClass throw, which is
// cleared and answered with null; otherwise the caller owns the returned local reference.
jclass JniHostBackend::loadThroughClassLoader(JNIEnv* e, const std::string& classPath) {
    // A class path is slash separated; a dotted name is a caller's mistake
    // that FindClass rejects, and so does this lookup.
    if (!classLoader_ || !loadClass_ || classPath.find('.') != std::string::npos) return nullptr;
    std::string dotted = classPath;
    for (char& c : dotted) {
        if (c == '/') c = '.';
    }
    jstring name = e->NewStringUTF(dotted.c_str());
    if (e->ExceptionCheck() || !name) {
        e->ExceptionClear();
        return nullptr;
    }
    jobject cls = e->CallObjectMethod(classLoader_, loadClass_, name);
    e->DeleteLocalRef(name);
    if (e->ExceptionCheck() || !cls) {
        e->ExceptionClear();
        if (cls) e->DeleteLocalRef(cls);
        return nullptr;
    }
    return static_cast<jclass>(cls);
}

// An environment given at construction wins. Otherwise GetEnv decides on each use, because a
// JNIEnv is valid only on its own thread.
JNIEnv* JniHostBackend::env() {
    if (env_) return env_;
    if (!vm_) return nullptr;
    JNIEnv* env = nullptr;
    const jint got = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got == JNI_EDETACHED && vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
        // Set only on this branch, so a thread that was already attached is not detached by the
        // backend.
        attachedThread.vm = vm_;
        return env;
    }
    logMessage(LogLevel::Error, kTag, "no JNI environment for this thread (error %d)", static_cast<int>(got));
    return nullptr;
}

bool JniHostBackend::clearPendingException(JNIEnv* env, LogLevel level, const char* what,
                                           const std::string& detail) {
    if (!env->ExceptionCheck()) return false;
    // Fetched before clearing, which would lose it, and cleared before describe(), which makes JNI
    // calls of its own.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    const std::string text = thrown ? describe(env, thrown) : std::string();
    if (thrown) env->DeleteLocalRef(thrown);
    logMessage(level, kTag, "%s %s: Java exception cleared: %s", what, detail.c_str(),
               text.empty() ? "(no description)" : text.c_str());
    return true;
}

bool JniHostBackend::findStaticMethod(const std::string& classPath, const std::string& method,
                                      const std::string& signature, HostMethodInfo& out) {
    JNIEnv* const e = env();
    if (!e) return false;
    // A miss is normal (the host may not offer a method): the exception it
    // raises is cleared without a line of its own; the lookup logs the miss.
    jclass cls = e->FindClass(classPath.c_str());
    if (e->ExceptionCheck() || !cls) {
        e->ExceptionClear();
        if (cls) e->DeleteLocalRef(cls);
        cls = loadThroughClassLoader(e, classPath);
        if (!cls) return false;
    }
    jmethodID id = e->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (e->ExceptionCheck() || !id) {
        e->ExceptionClear();
        e->DeleteLocalRef(cls);
        return false;
    }
    // Written only on success. The local class reference now belongs to the HostMethodInfo and is
    // valid on this thread until it is deleted or the native frame ends; a method ID needs no
    // release.
    out.classRef = cls;
    out.methodRef = id;
    out.backendData = nullptr;
    return true;
}

void JniHostBackend::callStaticVoid(HostMethodInfo& info) {
    JNIEnv* const e = env();
    if (!e || !info.classRef || !info.methodRef) {
        logMessage(LogLevel::Warn, kTag, "call of %s without a class or method: skipped",
                   info.methodName.c_str());
        return;
    }
    e->CallStaticVoidMethod(asClass(info), asMethod(info));
    // A method "show" with signature "()V" that throws is logged as "call show ()V: Java exception
    // cleared: ...".
    clearPendingException(e, LogLevel::Warn, "call", info.methodName + " " + info.signature);
}

void JniHostBackend::callStaticVoid(HostMethodInfo& info, const std::string& arg) {
    JNIEnv* const e = env();
    if (!e || !info.classRef || !info.methodRef) {
        logMessage(LogLevel::Warn, kTag, "call of %s without a class or method: skipped",
                   info.methodName.c_str());
        return;
    }
    jstring jarg = e->NewStringUTF(arg.c_str());
    // A failed allocation leaves an exception pending, with which the Java method must not be
    // called, so the call is dropped.
    if (clearPendingException(e, LogLevel::Warn, "NewStringUTF for", info.methodName) || !jarg) {
        if (jarg) e->DeleteLocalRef(jarg);
        return;
    }
    e->CallStaticVoidMethod(asClass(info), asMethod(info), jarg);
    clearPendingException(e, LogLevel::Warn, "call", info.methodName + " " + info.signature);
    // Freed now, not at frame end: a native thread that stays attached would otherwise pile up
    // local references.
    e->DeleteLocalRef(jarg);
}

bool JniHostBackend::callStaticBoolean(HostMethodInfo& info) {
    JNIEnv* const e = env();
    if (!e || !info.classRef || !info.methodRef) {
        logMessage(LogLevel::Warn, kTag, "call of %s without a class or method: answered false",
                   info.methodName.c_str());
        return false;
    }
    const jboolean answer = e->CallStaticBooleanMethod(asClass(info), asMethod(info));
    // The value returned by a call that threw is meaningless, so it is replaced by false.
    if (clearPendingException(e, LogLevel::Warn, "call", info.methodName + " " + info.signature))
        return false;
    return answer == JNI_TRUE;
}

// With classRef nulled, a second delete does nothing and a later call through the same info is
// skipped.
void JniHostBackend::deleteLocalRef(HostMethodInfo& info) {
    JNIEnv* const e = env();
    if (e && info.classRef) e->DeleteLocalRef(asClass(info));
    info.classRef = nullptr;
}

}  // namespace eng
