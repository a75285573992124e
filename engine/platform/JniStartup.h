// Start-up glue for a library that a JVM loads (the game on a phone, and the
// JVM tests). JNI_OnLoad keeps the Java VM, installs the JNI host backend,
// lets the director end the process, and calls the game's entry function.
// The desktop host does not use any of this: it wires its own backend.
#pragma once

#include <jni.h>

namespace eng {

// The game's entry function. The engine declares it and the game defines it;
// a library built for a JVM does not link without it.
void applicationEntry();

namespace jni {

// The VM the library was loaded into, or null before JNI_OnLoad.
JavaVM* javaVM();

// What JNI_OnLoad does, in order: keeps the VM; installs a host backend on
// it that serves every thread attached to the VM (attaching threads that are
// not, and asking the class loader of the loading thread for classes that
// such a thread cannot find); sets the director's end handler; calls the
// entry function. A second call (the library loaded again by another class
// loader) changes nothing and does not call the entry function again.
jint startUp(JavaVM* vm);

// The end of a run on a JVM host: one log line, then the JVM's own exit with
// status 0 (System.exit), so the host's shutdown hooks run. The process-exit
// handlers (the game's empties its application holder, which ends the audio
// engine) run as the process leaves. Should System.exit be out of reach, the
// C library's exit(0) leaves directly. Does not return.
[[noreturn]] void leaveProcess();

}  // namespace jni
}  // namespace eng
