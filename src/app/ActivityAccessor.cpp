/*
 * Wraps calls to Java methods on the phone activity. A public method turns its C arguments into
 * engine values and hands them, with the Java method's name and JNI signature, to one helper that
 * makes the call and logs a failure. No state is kept between calls, and the methods that return a
 * value turn a failed call into a default.
 */
#include "app/ActivityAccessor.h"

#include <optional>

#include "app/BuildConfig.h"
#include "platform/ActivityBridge.h"
#include "platform/Log.h"

namespace {

// A null pointer becomes the empty text, since building a std::string from null is undefined.
engine::Value text(const char* s) { return engine::Value(std::string(s ? s : "")); }

// The signature must match args in number, order and type: "(Ljava/lang/String;I)V" takes a String
// and an int and returns nothing.
std::optional<engine::Value> invoke(const char* method, const char* signature,
                                    const engine::ValueVector& args) {
    auto answer = engine::ActivityBridge::call(method, signature, args);
    if (!answer) engine::log("ActivityAccessor: false == methodInfo (%s.%s)", buildconfig::kActivityClassPath, method);
    return answer;
}

}  // namespace

void ActivityAccessor::doFunction(const char* name, const char* arg) {
    invoke("doFunction", "(Ljava/lang/String;Ljava/lang/String;)V", {text(name), text(arg)});
}

std::string ActivityAccessor::doStringFunction(const char* name, const char* arg) {
    auto answer = invoke("doStringFunction", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                         {text(name), text(arg)});
    return answer ? answer->asString() : std::string();
}

void ActivityAccessor::doFunctionWithArg(const char* name, const char* a1, const char* a2,
                                         const char* a3, const char* a4) {
    invoke("doFunctionWithArg",
           "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
           {text(name), text(a1), text(a2), text(a3), text(a4)});
}

int ActivityAccessor::doIntFunction(const char* name, const char* arg) {
    auto answer = invoke("doIntFunction", "(Ljava/lang/String;Ljava/lang/String;)I", {text(name), text(arg)});
    // A failed call and a real answer of 0 look the same to the caller; only the log tells them
    // apart.
    return answer ? answer->asInt() : 0;
}

int ActivityAccessor::doIntFunctionInt(const char* name, int value) {
    auto answer = invoke("doIntFunctionInt", "(Ljava/lang/String;I)I", {text(name), engine::Value(value)});
    return answer ? answer->asInt() : 0;
}

void ActivityAccessor::doFunctionInt(const char* name, int value) {
    invoke("doFunctionInt", "(Ljava/lang/String;I)V", {text(name), engine::Value(value)});
}
