/*
 * Exercises the activity bridge, the store plug-in, the push service and the ad plug-in through
 * static calls. Their state belongs to the process rather than to an object, so each test resets
 * what it uses before and after itself. Store outcomes and the push token share one path: an
 * answer, often given on another thread, is queued, and the listener hears it only when the main
 * thread calls drain. The tests therefore check that nothing has arrived before the drain, then
 * check the result after it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/ActivityBridge.h"
#include "platform/MainThread.h"
#include "platform/sdk/AdPlugin.h"
#include "platform/sdk/PushService.h"
#include "platform/sdk/StorePlugin.h"

using namespace engine;

namespace {

// Four texts, three ints and a void return: the seven values passed with it must keep this order
// and these types.
const char* kLaunchSig = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;III)V";

class ActivityBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { ActivityBridge::reset(); }
    void TearDown() override { ActivityBridge::reset(); }
};

TEST_F(ActivityBridgeTest, DefaultMethodSetHasOnlyTheVoidMethods) {
    // These are present without any install; the query methods in the second list answer only once
    // a test installs a handler.
    for (const char* m : {"nativeLaunch", "doFunction", "doFunctionWithArg", "doFunctionInt"})
        EXPECT_TRUE(ActivityBridge::hasMethod(m)) << m;
    for (const char* m : {"nativeLaunchInt", "nativeLaunchString", "doStringFunction", "doIntFunction",
                          "doIntFunctionInt", "requestPurchasing"})
        EXPECT_FALSE(ActivityBridge::hasMethod(m)) << m;
}

TEST_F(ActivityBridgeTest, CallsAreLoggedWithArgumentsAndMissingMethodsAreNot) {
    ValueVector args{Value("onGA"), Value("wuq"), Value("showScreen"), Value(""), Value(1), Value(1), Value(0)};
    auto r = ActivityBridge::call("nativeLaunch", kLaunchSig, args);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->isNull());

    // A method that is not present gives an empty optional, unlike the void call above, which
    // gives a null Value. It leaves no record either, so the log below holds one entry.
    EXPECT_FALSE(ActivityBridge::call("nativeLaunchInt", "(...)I", args).has_value());

    auto log = ActivityBridge::calls();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "nativeLaunch");
    EXPECT_EQ(log[0].signature, kLaunchSig);
    ASSERT_EQ(log[0].args.size(), 7u);
    EXPECT_EQ(log[0].args[3].getType(), Value::Type::STRING);  // an empty text stays a text
    EXPECT_EQ(log[0].args[3].asString(), "");
    EXPECT_EQ(log[0].args[4].asInt(), 1);
}

TEST_F(ActivityBridgeTest, InstalledQueryAnswersUntilUninstalledOrReset) {
    // Installing a handler both makes the method present and supplies its answer. The key's
    // spelling has to match the one passed in the call below, otherwise the handler returns an
    // empty text.
    ActivityBridge::install("doStringFunction", [](const ValueVector& a) {
        return Value(a.at(0).asString() == "getDeveiceName" ? "Pixel Test" : "");
    });
    auto r = ActivityBridge::call("doStringFunction", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                                  {Value("getDeveiceName"), Value("")});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->asString(), "Pixel Test");
    ActivityBridge::uninstall("doStringFunction");
    EXPECT_FALSE(ActivityBridge::hasMethod("doStringFunction"));

    ActivityBridge::install("doIntFunction", [](const ValueVector&) { return Value(3); });
    // Takes away a default method while an extra one is installed, so the reset has to undo both
    // changes: doIntFunction goes and nativeLaunch comes back.
    ActivityBridge::uninstall("nativeLaunch");
    ActivityBridge::reset();
    EXPECT_FALSE(ActivityBridge::hasMethod("doIntFunction"));
    EXPECT_TRUE(ActivityBridge::hasMethod("nativeLaunch"));
    EXPECT_TRUE(ActivityBridge::calls().empty());
}

TEST_F(ActivityBridgeTest, CallsFromSeveralThreadsAreAllLogged) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            // t is captured by value because the loop goes on changing it while the thread runs. 4
            // threads with 100 calls each must leave 400 records; a lost update in the log would
            // show as fewer.
            for (int i = 0; i < 100; ++i) ActivityBridge::call("doFunctionInt", "(Ljava/lang/String;I)V", {Value("x"), Value(t)});
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(ActivityBridge::calls().size(), 400u);
}

// ----- store plug-in ---------------------------------------------------------------------------

struct RecordingListener : StoreListener {
    // Each callback becomes one text, so a single comparison covers the kind of outcome, its
    // content and its order.
    std::vector<std::string> events;
    void onInitialized(bool ok) override { events.push_back(std::string("init:") + (ok ? "1" : "0")); }
    void onSuccess(const StoreProduct& p) override {
        // Checked inside the callback, since the recorded text does not tell which thread
        // delivered it.
        EXPECT_TRUE(MainThread::isMainThread());
        events.push_back("success:" + p.name + ":" + p.transactionId);
    }
    void onFailure(const StoreProduct& p, const std::string& m) override { events.push_back("failure:" + p.name + ":" + m); }
    void onCanceled(const StoreProduct& p) override { events.push_back("cancel:" + p.name); }
    void onRestored(const StoreProduct& p) override { events.push_back("restored:" + p.name); }
    void onRestoreComplete(bool ok, const std::string&) override { events.push_back("restoreComplete"); }
};

class StorePluginTest : public ::testing::Test {
protected:
    // The thread is marked first because the drain is the main thread's work; draining then clears
    // out tasks an earlier test left queued.
    void SetUp() override {
        MainThread::markMainThread();
        MainThread::drain();
        StorePlugin::resetForTests();
    }
    // Reset comes before the drain, the reverse of SetUp's order: the test's listener is a local
    // that is already destroyed here, so the plug-in must not still point at it when leftover
    // tasks run.
    void TearDown() override {
        StorePlugin::resetForTests();
        MainThread::drain();
    }
};

TEST_F(StorePluginTest, OutcomesArriveOnTheMainThreadAfterTheCall) {
    RecordingListener l;
    StorePlugin::setListener(&l);
    StorePlugin::init();
    StorePlugin::purchase("jp.diamond.100");
    StorePlugin::purchase("jp.diamond.500");
    // Even init's result waits in the queue, although init was called on the main thread.
    EXPECT_TRUE(l.events.empty());

    // The answers come from an SDK thread; they run only when the main thread drains its queue.
    std::thread sdk([] {
        // Answers settle pending purchases oldest first: Success goes to jp.diamond.100 and
        // Failure to jp.diamond.500.
        StorePlugin::answerPurchase(StorePlugin::Outcome::Success);
        StorePlugin::answerPurchase(StorePlugin::Outcome::Failure, "declined");
    });
    sdk.join();
    // The SDK thread has been joined, so both answers are already given; an empty list means they
    // are waiting, not late.
    EXPECT_TRUE(l.events.empty());
    MainThread::drain();
    ASSERT_EQ(l.events.size(), 3u);
    EXPECT_EQ(l.events[0], "init:1");
    EXPECT_EQ(l.events[1], "success:jp.diamond.100:txn-1");
    EXPECT_EQ(l.events[2], "failure:jp.diamond.500:declined");
    EXPECT_FALSE(StorePlugin::answerPurchase(StorePlugin::Outcome::Success));  // nothing pending
    EXPECT_EQ(StorePlugin::log().count("purchase"), 2u);
}

TEST_F(StorePluginTest, OutcomeWithoutListenerIsDropped) {
    RecordingListener l;
    StorePlugin::setListener(&l);
    StorePlugin::purchase("jp.diamond.100");
    StorePlugin::answerPurchase(StorePlugin::Outcome::Canceled);
    // The outcome was answered while a listener was set, yet nothing is delivered: what counts is
    // the listener at the time of the drain.
    StorePlugin::removeListener();
    MainThread::drain();
    EXPECT_TRUE(l.events.empty());

    StorePlugin::setListener(&l);
    StoreProduct p;
    p.name = "jp.pack.1";
    StorePlugin::addRestorable(p);
    StorePlugin::restore();
    MainThread::drain();
    // Comparing the whole list also shows that the dropped cancel is not replayed to the listener
    // set later.
    EXPECT_EQ(l.events, (std::vector<std::string>{"restored:jp.pack.1", "restoreComplete"}));
}

// ----- push and ads ----------------------------------------------------------------------------

TEST(PushServiceTest, TokenArrivesOnTheMainThreadAfterTheRequest) {
    MainThread::markMainThread();
    PushService::resetForTests();
    std::string got;
    PushService::setDeviceTokenListener([&](const std::string& t) { got = t; });
    EXPECT_FALSE(PushService::deliverDeviceToken("early"));  // nothing requested yet
    PushService::initialize("app", "key", 2);
    PushService::requestDeviceToken("123456789012");
    // Joining at once makes sure the delivery is over before got is checked, so an empty got can
    // only mean the token is still queued.
    std::thread([] { PushService::deliverDeviceToken("tok-1"); }).join();
    EXPECT_TRUE(got.empty());
    MainThread::drain();
    EXPECT_EQ(got, "tok-1");
    EXPECT_EQ(PushService::deviceToken(), "tok-1");
    auto init = PushService::log().named("initialize");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].args[2].asInt(), 2);
    // The listener holds a reference to the local got, so it must not outlive this test.
    PushService::resetForTests();
}

TEST(AdPluginTest, SpotsNeedRegistrationAndKeepTheirVisibility) {
    AdPlugin::resetForTests();
    // 0 means nothing was shown, as the spot is not registered yet; after registration the handles
    // are positive.
    EXPECT_EQ(AdPlugin::show("000000", 0, 0, 2), 0);
    ASSERT_TRUE(AdPlugin::registerInlineSpot("000000", "000000", "000000"));
    int a = AdPlugin::show("000000", 0, 0, 2);
    int b = AdPlugin::show("000000", 0, 2, 2);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // Both handles come from the same spot id, so hiding one must leave the other visible.
    AdPlugin::setVisibility(a, false);
    EXPECT_FALSE(AdPlugin::isVisible(a));
    EXPECT_TRUE(AdPlugin::isVisible(b));
    // A handle that was never given out reads as not visible.
    EXPECT_FALSE(AdPlugin::isVisible(99));
    auto spots = AdPlugin::spots();
    ASSERT_EQ(spots.size(), 2u);
    // Spots are listed in the order they were shown: index 1 is the second show, whose third
    // argument was 2.
    EXPECT_EQ(spots[1].hAlign, 2);
    EXPECT_EQ(spots[0].icon.titleColor, "#FFFFFF");
    AdPlugin::resetForTests();
}

}  // namespace
