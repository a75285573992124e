// The native methods the host activity declares. Their names follow the JNI
// naming rule for the activity's class, so the build's class path decides
// them: WR_APP_ACTIVITY_JNI is that path in JNI-mangled form.
#include <jni.h>

#include "game/startup/AppEntry.h"

#ifndef WR_APP_ACTIVITY_CLASS
#define WR_APP_ACTIVITY_CLASS "com/wimbleroost/game/AppActivity"
#endif
#ifndef WR_APP_ACTIVITY_JNI
#define WR_APP_ACTIVITY_JNI com_wimbleroost_game_AppActivity
#endif

#define WR_JNI_PASTE(a, b, c) a##b##c
#define WR_JNI_EXPAND(a, b, c) WR_JNI_PASTE(a, b, c)
#define WR_JNI_EXPORT(method) WR_JNI_EXPAND(Java_, WR_APP_ACTIVITY_JNI, _##method)
#define WR_JNI_STRINGIZE(x) #x
#define WR_JNI_STRING(x) WR_JNI_STRINGIZE(x)

namespace {

// The JNI rule: '/' becomes '_', '_' becomes "_1", ';' "_2", '[' "_3", any
// other character outside [A-Za-z0-9] "_0xxxx". A class path whose mangled
// form the build got wrong would export names the JVM never finds, so the
// build refuses it.
constexpr bool isPlainJniChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

constexpr char hexDigit(unsigned v) { return "0123456789abcdef"[v & 0xFu]; }

constexpr bool mangledMatches(const char* classPath, const char* mangled) {
    size_t m = 0;
    for (size_t i = 0; classPath[i] != '\0'; ++i) {
        const char c = classPath[i];
        if (isPlainJniChar(c)) {
            if (mangled[m++] != c) return false;
        } else if (c == '/') {
            if (mangled[m++] != '_') return false;
        } else if (c == '_' || c == ';' || c == '[') {
            const char code = c == '_' ? '1' : (c == ';' ? '2' : '3');
            if (mangled[m++] != '_' || mangled[m++] != code) return false;
        } else {
            const unsigned u = static_cast<unsigned char>(c);
            if (mangled[m++] != '_' || mangled[m++] != '0' || mangled[m++] != hexDigit(u >> 12) ||
                mangled[m++] != hexDigit(u >> 8) || mangled[m++] != hexDigit(u >> 4) ||
                mangled[m++] != hexDigit(u)) {
                return false;
            }
        }
    }
    return mangled[m] == '\0';
}

static_assert(mangledMatches(WR_APP_ACTIVITY_CLASS, WR_JNI_STRING(WR_APP_ACTIVITY_JNI)),
              "WR_APP_ACTIVITY_JNI is not the JNI-mangled form of WR_APP_ACTIVITY_CLASS");

}  // namespace

extern "C" {

JNIEXPORT void JNICALL WR_JNI_EXPORT(callSetRewardedVideoCompleted)(JNIEnv*, jobject) {
    game::nativeRewardedVideoCompleted();
}

JNIEXPORT void JNICALL WR_JNI_EXPORT(callBackOnKeyBack)(JNIEnv*, jobject) { game::nativeBackKey(); }

JNIEXPORT void JNICALL WR_JNI_EXPORT(callScaleMyView)(JNIEnv*, jobject) { game::nativeScaleMyView(); }

}  // extern "C"
