// The stand-ins' call records: every call by default (what tests read), only the latest ones once
// a session sets a tail, in every log of the process (the audio's, the SDKs', the activity
// bridge's).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ActivityBridge.h"
#include "platform/CallLog.h"
#include "platform/audio/AudioEngine.h"

using namespace engine;

namespace {

// The tail set for the test, every call kept again afterwards.
struct TailFor {
    explicit TailFor(size_t calls) { CallLog::keepTail(calls); }
    ~TailFor() { CallLog::keepTail(0); }
};

std::vector<std::string> argsOf(const std::vector<RecordedCall>& calls) {
    std::vector<std::string> out;
    for (const RecordedCall& c : calls) out.push_back(c.args.empty() ? "" : c.args[0].asString());
    return out;
}

TEST(CallLogTest, KeepsEveryCallUnlessATailIsSetThenOnlyTheLatestInOrder) {
    struct Case {
        size_t tail;
        std::vector<std::string> kept;
    } cases[] = {
        {0, {"1", "2", "3", "4", "5", "6"}},
        {4, {"3", "4", "5", "6"}},
        {1, {"6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        TailFor tail(c.tail);
        CallLog log;
        for (int i = 1; i <= 6; ++i) log.add(i % 2 ? "odd" : "even", {Value(std::to_string(i))});
        EXPECT_EQ(argsOf(log.all()), c.kept);
        EXPECT_EQ(log.names().size(), c.kept.size());
        EXPECT_EQ(log.count("odd") + log.count("even"), c.kept.size());
        EXPECT_EQ(log.named("even").back().args[0].asString(), "6");
    }
}

TEST(CallLogTest, ATailBoundsTheServicesLogsAndTheActivityBridgesOverALongSession) {
    TailFor tail(8);
    AudioEngine::log().clear();
    ActivityBridge::reset();
    for (int i = 0; i < 1000; ++i) {
        AudioEngine::play2d("missing" + std::to_string(i) + ".mp3");
        ActivityBridge::call("doFunction", "(I)V", {Value(i)});
    }
    const std::vector<RecordedCall> audio = AudioEngine::log().all();
    ASSERT_EQ(audio.size(), 8u);
    EXPECT_EQ(audio.back().args[0].asString(), "missing999.mp3");
    const std::vector<ActivityBridge::Call> bridge = ActivityBridge::calls();
    ASSERT_EQ(bridge.size(), 8u);
    EXPECT_EQ(bridge.front().args[0].asInt(), 992);
    EXPECT_EQ(bridge.back().args[0].asInt(), 999);
    AudioEngine::log().clear();
    ActivityBridge::reset();
}

}  // namespace
