// ActivityAccessor: the smaller bridge to the phone activity, one static method per argument
// shape. A missing method writes "false == methodInfo" to the log under the tag
// "ActivityAccessor" and answers nothing, the empty text or 0. The only request the game makes is
// doStringFunction("getDeveiceName", ""): the device's model name.
#pragma once

#include <string>

class ActivityAccessor {
public:
    static void doFunction(const char* name, const char* arg);
    // The answer as a new text; empty when the method is missing.
    static std::string doStringFunction(const char* name, const char* arg);
    static void doFunctionWithArg(const char* name, const char* a1, const char* a2, const char* a3,
                                  const char* a4);
    static int doIntFunction(const char* name, const char* arg);
    static int doIntFunctionInt(const char* name, int value);
    static void doFunctionInt(const char* name, int value);

    ActivityAccessor() = delete;
};
