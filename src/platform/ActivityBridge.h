// Desktop stand-in for the phone activity reached over JNI. Game code calls static methods of the
// activity by name; here every call that reaches the bridge is recorded, and each method answers
// from a table that tests fill. A method that is not present behaves as a failed JNI lookup.
//
// Present by default: the void methods ("nativeLaunch", "doFunction", "doFunctionWithArg",
// "doFunctionInt"). Query methods ("nativeLaunchInt", "nativeLaunchString", "doStringFunction",
// "doIntFunction", "doIntFunctionInt") are present only once a test installs an answer for them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Value.h"

namespace engine {

class ActivityBridge {
public:
    struct Call {
        std::string method;     // Java static method name, e.g. "nativeLaunch"
        std::string signature;  // JNI signature as the caller gave it
        ValueVector args;       // texts as STRING, ints as INTEGER, in call order
    };
    using Handler = std::function<Value(const ValueVector& args)>;

    // Whether a static method with this name is present on the activity.
    static bool hasMethod(const std::string& method);

    // Calls: each returns nullopt when the method is missing (nothing recorded then); otherwise the
    // call is recorded and the handler's answer returned (void calls answer an empty Value).
    static std::optional<Value> call(const std::string& method, const std::string& signature,
                                     const ValueVector& args);

    // Test hooks.
    static void install(const std::string& method, Handler handler);
    static void uninstall(const std::string& method);
    static void reset();  // the default method set, no answers, empty log
    static std::vector<Call> calls();
    static void clearCalls();
};

}  // namespace engine
