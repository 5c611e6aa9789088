// The store bridge: the purchase-flow codes the activity reports from its own thread reach the
// registered handler on the main thread, mapped; the product request goes to the activity.
#include <thread>
#include <vector>

#include "AppFixture.h"
#include "app/StoreHandler.h"
#include "platform/ActivityBridge.h"
#include "platform/MainThread.h"

namespace {

// Stores the thread check at the same index as its code, so each delivery can be judged by itself.
class RecordingHandler : public StoreHandler {
public:
    void callBackFunc(int code) override {
        codes.push_back(code);
        onMainThread.push_back(engine::MainThread::isMainThread());
    }
    std::vector<int> codes;
    std::vector<bool> onMainThread;
};

class StoreBridgeTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The test thread has to count as the main thread before codes arrive; the drain then
        // clears tasks left in the queue.
        engine::MainThread::markMainThread();
        engine::MainThread::drain();
    }
    void TearDown() override {
        // Unregister before draining: a test's handler is a local object that is already gone
        // here, and a queued code must not reach it.
        StoreHandler_android::setCallBack(nullptr);
        engine::MainThread::drain();
        engine::ActivityBridge::reset();
        AppFixture::TearDown();
    }
    static void reportFromWorker(const std::vector<int>& results) {
        std::thread worker([results] {
            for (int r : results) purchaseFlowCallBack(r);
        });
        // Joining means the reports are finished before the caller drains the queue.
        worker.join();
    }
};

TEST_F(StoreBridgeTest, CodesFromAWorkerReachTheHandlerOnTheMainThreadMapped) {
    RecordingHandler handler;
    handler.setCallBack(&handler);
    EXPECT_EQ(StoreHandler_android::registeredHandler(), &handler);
    // 1 stays 1 and 2 becomes 3; the remaining codes tried, 0 and 5, both become 4.
    reportFromWorker({1, 2, 0, 5});
    EXPECT_TRUE(handler.codes.empty());  // nothing runs inside the report
    engine::MainThread::drain();
    EXPECT_EQ(handler.codes, (std::vector<int>{1, 3, 4, 4}));
    EXPECT_EQ(handler.onMainThread, (std::vector<bool>{true, true, true, true}));
}

TEST_F(StoreBridgeTest, WithNoHandlerACodeIsDropped) {
    RecordingHandler handler;
    StoreHandler_android::setCallBack(nullptr);
    reportFromWorker({1, 2});
    // Both tasks were queued and do run; the codes are dropped at delivery because no handler is
    // registered.
    EXPECT_EQ(engine::MainThread::drain(), 2);
    EXPECT_TRUE(handler.codes.empty());
}

TEST_F(StoreBridgeTest, TheProductRequestCallsTheActivityWhenItHasTheMethod) {
    StoreHandler store;
    EXPECT_TRUE(store.canMakePayments());
    store.productRequestStart("dia60");  // no such method: nothing
    EXPECT_TRUE(engine::ActivityBridge::calls().empty());
    // Installing the name without a function is enough for the method to count as present.
    engine::ActivityBridge::install("requestPurchasing", nullptr);
    store.productRequestStart("dia60");
    auto calls = engine::ActivityBridge::calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)V");
    ASSERT_EQ(calls[0].args.size(), 1u);
    EXPECT_EQ(calls[0].args[0].asString(), "dia60");
}

}  // namespace
