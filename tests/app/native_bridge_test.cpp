/*
 * Follows calls from NativeLauncher and ActivityAccessor into ActivityBridge, which records what
 * arrives and answers through the functions a test installs. Query methods that are not installed
 * fall back to a default chosen by the caller and leave no record. The recorded method, signature
 * and arguments show what the activity would receive.
 */
#include "app/ActivityAccessor.h"
#include "app/NativeLauncher.h"

#include "AppFixture.h"

namespace {

class NativeBridgeTest : public AppFixture {};

// Builds the expected arguments in call order, one command, three texts and three integers, so a
// whole recorded call compares at once.
engine::ValueVector seven(const std::string& cmd, const std::string& a, const std::string& b,
                          const std::string& c, int x, int y, int z) {
    return {engine::Value(cmd), engine::Value(a), engine::Value(b), engine::Value(c),
            engine::Value(x),   engine::Value(y), engine::Value(z)};
}

TEST_F(NativeBridgeTest, MissingQueryMethodsAnswerTheirDefaults) {
    // The defaults differ: -1 for nativeLaunchInt, but 0 for nativeCheck and for the integer
    // functions of ActivityAccessor.
    EXPECT_EQ(NativeLauncher::nativeLaunchInt("getCheckStatus", "", "", "", 0, 0, 0), -1);
    EXPECT_EQ(NativeLauncher::nativeLaunchString("getYetPurchaseData", "", "", "", 0, 0, 0), "");
    EXPECT_EQ(NativeLauncher::nativeCheck("onCheckIphoneX", "", "", "", 0, 0, 0), 0);
    EXPECT_EQ(ActivityAccessor::doStringFunction("getDeveiceName", ""), "");
    EXPECT_EQ(ActivityAccessor::doIntFunction("x", ""), 0);
    EXPECT_EQ(ActivityAccessor::doIntFunctionInt("x", 3), 0);
    // A missing method records nothing.
    EXPECT_TRUE(engine::ActivityBridge::calls().empty());
}

TEST_F(NativeBridgeTest, EveryCallReachingTheBridgeIsRecordedWithItsSevenArguments) {
    // Recorded without an install in this test, unlike the query methods below.
    NativeLauncher::nativeLaunch("onGA", "wuq", "showScreen", "TOP", 1, 1, 0);
    // A null text reaches the activity as an empty string.
    NativeLauncher::nativeLaunch("cancelLocalNotification", nullptr, "", nullptr, 0, 0, 0);
    engine::ActivityBridge::install("nativeLaunchInt", [](const engine::ValueVector&) { return engine::Value(1); });
    // Index 4 is the first integer after the four texts, so the call with 2 answers "rec-2".
    engine::ActivityBridge::install("nativeLaunchString",
                                    [](const engine::ValueVector& a) { return engine::Value("rec-" + a[4].asString()); });
    EXPECT_EQ(NativeLauncher::nativeLaunchInt("isYetConsumeSearched", "", "", "", 0, 0, 0), 1);
    EXPECT_EQ(NativeLauncher::nativeLaunchString("getYetPurchaseData4Do", "", "", "", 2, 0, 0), "rec-2");
    // nativeCheck has no installed method here, so it must not add a fifth record.
    NativeLauncher::nativeCheck("onCheckIphoneX", "", "", "", 0, 0, 0);

    auto calls = engine::ActivityBridge::calls();
    // Stops the test before the fixed indexes below could run past the end.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].method, "nativeLaunch");
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;III)V");
    EXPECT_EQ(calls[0].args, seven("onGA", "wuq", "showScreen", "TOP", 1, 1, 0));
    EXPECT_EQ(calls[1].args, seven("cancelLocalNotification", "", "", "", 0, 0, 0));
    // Comparing the type as well shows that a null text arrives as an empty string, not as an
    // empty Value.
    EXPECT_EQ(calls[1].args[1].getType(), engine::Value::Type::STRING);
    EXPECT_EQ(calls[2].method, "nativeLaunchInt");
    EXPECT_EQ(calls[2].signature, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;III)I");
    EXPECT_EQ(calls[3].method, "nativeLaunchString");
    EXPECT_EQ(calls[3].args, seven("getYetPurchaseData4Do", "", "", "", 2, 0, 0));
}

TEST_F(NativeBridgeTest, ActivityAccessorAsksForTheDeviceName) {
    // The name is matched letter for letter, so both sides have to keep this spelling.
    engine::ActivityBridge::install("doStringFunction", [](const engine::ValueVector& a) {
        return engine::Value(a[0].asString() == "getDeveiceName" ? "Pixel 7" : "");
    });
    EXPECT_EQ(ActivityAccessor::doStringFunction("getDeveiceName", ""), "Pixel 7");
    ActivityAccessor::doFunctionWithArg("share", "a", nullptr, "c", "d");
    auto calls = engine::ActivityBridge::calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    EXPECT_EQ(calls[0].args, (engine::ValueVector{engine::Value("getDeveiceName"), engine::Value("")}));
    // The null third argument was turned into an empty text on its way.
    EXPECT_EQ(calls[1].args[2], engine::Value(""));
}

}  // namespace
