/*
 * Sends named commands with a fixed set of four texts and three ints to the phone activity through
 * engine::ActivityBridge. The launch methods pack their parameters with one shared helper and
 * differ in the activity method they name, the signature they pass and how they turn the optional
 * answer into a return value. No state is kept between calls.
 */
#include "app/NativeLauncher.h"

#include "platform/ActivityBridge.h"

namespace {

constexpr const char* kSignatureVoid =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;III)V";
constexpr const char* kSignatureInt =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;III)I";
constexpr const char* kSignatureString =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;III)Ljava/lang/String;";

engine::ValueVector arguments(const char* command, const char* t1, const char* t2, const char* t3,
                              int n1, int n2, int n3) {
    // Constructing a std::string from a null pointer is undefined, so null is turned into ""
    // first.
    auto text = [](const char* s) { return engine::Value(std::string(s ? s : "")); };
    return {text(command), text(t1), text(t2), text(t3), engine::Value(n1), engine::Value(n2),
            engine::Value(n3)};
}

}  // namespace

void NativeLauncher::nativeLaunch(const char* command, const char* text1, const char* text2,
                                  const char* text3, int number1, int number2, int number3) {
    engine::ActivityBridge::call("nativeLaunch", kSignatureVoid,
                                 arguments(command, text1, text2, text3, number1, number2, number3));
}

int NativeLauncher::nativeLaunchInt(const char* command, const char* text1, const char* text2,
                                    const char* text3, int number1, int number2, int number3) {
    auto answer = engine::ActivityBridge::call(
        "nativeLaunchInt", kSignatureInt,
        arguments(command, text1, text2, text3, number1, number2, number3));
    // An absent answer becomes -1, which a caller cannot tell from an activity method that itself
    // returned -1.
    return answer ? answer->asInt() : -1;
}

std::string NativeLauncher::nativeLaunchString(const char* command, const char* text1,
                                               const char* text2, const char* text3, int number1,
                                               int number2, int number3) {
    auto answer = engine::ActivityBridge::call(
        "nativeLaunchString", kSignatureString,
        arguments(command, text1, text2, text3, number1, number2, number3));
    return answer ? answer->asString() : std::string();
}

int NativeLauncher::nativeCheck(const char*, const char*, const char*, const char*, int, int, int) {
    return 0;
}
