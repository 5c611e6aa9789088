// NativeLauncher: named commands to the phone activity. Every call carries the command, three
// texts and three ints; a text the command does not need is "" (a null pointer is sent as ""),
// an int 0. A missing activity method is never fatal: nothing happens, nativeLaunchInt answers -1
// and nativeLaunchString the empty string.
#pragma once

#include <string>

class NativeLauncher {
public:
    static void nativeLaunch(const char* command, const char* text1, const char* text2,
                             const char* text3, int number1, int number2, int number3);
    static int nativeLaunchInt(const char* command, const char* text1, const char* text2,
                               const char* text3, int number1, int number2, int number3);
    static std::string nativeLaunchString(const char* command, const char* text1, const char* text2,
                                          const char* text3, int number1, int number2, int number3);
    // Never reaches the activity: always 0.
    static int nativeCheck(const char* command, const char* text1, const char* text2,
                           const char* text3, int number1, int number2, int number3);

    NativeLauncher() = delete;
};
