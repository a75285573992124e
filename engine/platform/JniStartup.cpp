/*
 * Brings the engine up when a JVM loads the library and takes the process down when the director
 * ends. JNI_OnLoad hands over to startUp, which stores the VM and the backend in file-level
 * pointers; leaveProcess later uses that backend to reach System.exit. The backend and the end
 * handler are in place before the entry function runs, so game code can rely on both.
 */
#include "engine/platform/JniStartup.h"

#include <cstdlib>

#include "engine/platform/HostCalls.h"
#include "engine/platform/JniHostBackend.h"
#include "engine/platform/Log.h"
#include "engine/run/Director.h"

namespace eng {
namespace jni {
namespace {

const char* const kTag = "jni";

JavaVM* keptVm = nullptr;

// Never deleted: host calls may still come while static objects are being
// destroyed at exit.
JniHostBackend* installedBackend = nullptr;

// The context class loader of the thread that loads the library: on Android
// the application's loader, which natively attached threads lack.
jobject contextClassLoader(JNIEnv* env) {
    jclass threadClass = env->FindClass("java/lang/Thread");
    if (!threadClass || env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    jobject loader = nullptr;
    jmethodID current = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    jmethodID getLoader = env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;");
    // Both IDs must be good before either is used; a failed lookup leaves an exception that is
    // cleared below.
    if (current && getLoader && !env->ExceptionCheck()) {
        jobject thread = env->CallStaticObjectMethod(threadClass, current);
        if (thread && !env->ExceptionCheck()) loader = env->CallObjectMethod(thread, getLoader);
        if (thread) env->DeleteLocalRef(thread);
    }
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        if (loader) env->DeleteLocalRef(loader);
        loader = nullptr;
    }
    env->DeleteLocalRef(threadClass);
    // A local reference that the caller must delete, or null when any step failed.
    return loader;
}

// Returns only on failure, since a System.exit that works ends the process inside the call.
void callSystemExit(JNIEnv* env) {
    if (!env) return;
    jclass systemClass = env->FindClass("java/lang/System");
    jmethodID exitMethod = systemClass ? env->GetStaticMethodID(systemClass, "exit", "(I)V") : nullptr;
    if (exitMethod && !env->ExceptionCheck()) env->CallStaticVoidMethod(systemClass, exitMethod, 0);
    // Only reached when the call could not be made or threw.
    if (env->ExceptionCheck()) env->ExceptionClear();
    logMessage(LogLevel::Error, kTag, "System.exit could not be called; leaving through exit(0)");
}

}  // namespace

JavaVM* javaVM() { return keptVm; }

jint startUp(JavaVM* vm) {
    if (!vm) {
        logMessage(LogLevel::Error, kTag, "JNI_OnLoad without a VM: the game is not started");
        // Even here a supported version is returned, so the JVM does not reject the library.
        return JNI_VERSION_1_6;
    }
    if (keptVm) {
        logMessage(LogLevel::Warn, kTag, "library loaded a second time: the running game is kept");
        return JNI_VERSION_1_6;
    }
    // Set before anything else runs, because this pointer is what marks a later load as the second
    // one.
    keptVm = vm;
    installedBackend = new JniHostBackend(vm);
    if (JNIEnv* env = installedBackend->env()) {
        if (jobject loader = contextClassLoader(env)) {
            installedBackend->setClassLoader(env, loader);
            // setClassLoader has made its own global reference, so the local one can go.
            env->DeleteLocalRef(loader);
        }
    }
    JniHelper::setBackend(installedBackend);
    Director::getInstance()->setEndHandler([] {
        logMessage(LogLevel::Info, kTag, "the director has ended: leaving the process");
        leaveProcess();
    });
    logMessage(LogLevel::Debug, kTag, "JNI_OnLoad: host backend installed, calling the entry function");
    applicationEntry();
    return JNI_VERSION_1_6;
}

void leaveProcess() {
    callSystemExit(installedBackend ? installedBackend->env() : nullptr);
    std::exit(0);
}

}  // namespace jni
}  // namespace eng

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) { return eng::jni::startUp(vm); }
