// The purchase-record client's retry file: its format, saving and removal, the hand-back of saved
// purchases, and what survives a damaged file or a kill in the middle of a save.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <tuple>

#include <gtest/gtest.h>

#include "IapFixture.h"
#include "platform/FileUtils.h"

namespace iaptest {
namespace {

using engine::FileUtils;

// The tests write through the client and read back through libplist, so an error shared by the
// client's own writer and reader would not cancel out.
class IapRetryFileTest : public IapTest {
protected:
    // Filled by position in retry(), so the order of the fields has to match the callback's
    // arguments.
    struct Handed {
        int status;
        bool remaining;
        std::string productId;
        Record record;
    };
    // retryRequest's result and what it called back with.
    std::pair<bool, std::vector<Handed>> retry() {
        // Shared with the callback, which may run during settle or later. The first half of the
        // result says whether a retry began, the second lists what was handed back; a refused
        // retry gives false and an empty list.
        auto handed = std::make_shared<std::vector<Handed>>();
        bool started = iap()->retryRequest([handed](TarnIap::ResultStatus status, bool remaining,
                                                    std::string productId, Record record) {
            handed->push_back({status, remaining, std::move(productId), std::move(record)});
        });
        settle();
        return {started, *handed};
    }
    // setUp against a service that gives no check answer (switch mode 0).
    void setUpSwitchedOff() {
        // Nothing is scripted on the server, so the mode stays 0. Saving and deleting work in this
        // mode, while handing back does not.
        iap()->setUp(key, 0);
        settle();
        ASSERT_EQ(iap()->getSwitchMode(), 0);
    }
    bool exists(const std::string& path) const { return FileUtils::getInstance()->isFileExist(path); }
};

TEST_F(IapRetryFileTest, SavedRecordsAreAnXmlArrayOfTypedDictionariesWithTheRawReceipt) {
    setUpSwitchedOff();
    iap()->saveErrorData("T-1", 1, "123", "dia60", "raw receipt <&>",
                         Record{{"SCR_TYPE", 2}, {"CAMPAIN_ID", 7}, {"SUB_ID", 3}});
    // Extra members given as text or not at all are kept as integers; others are not kept.
    iap()->saveErrorData("T-2", 0, "456", "pack1", "r2", Record{{"SCR_TYPE", "3"}, {"OTHER", 9}});
    std::string bytes = fileBytes();
    // rfind with position 0 matches at the start of the text alone, so nothing may stand before
    // the declaration.
    EXPECT_EQ(bytes.rfind(R"(<?xml version="1.0")", 0), 0u);
    EXPECT_NE(bytes.find(R"(<plist version="1.0">)"), std::string::npos);
    SavedFile file = readBack(retryFile());
    // An ASSERT, because the lines below index into the records.
    ASSERT_TRUE(file.parsed);
    ASSERT_EQ(file.records.size(), 2u);
    const SavedRecord& a = file.records[0];
    EXPECT_TRUE(a.wellTyped);
    EXPECT_EQ(std::tie(a.transactionId, a.type, a.userId, a.productId, a.payload),
              std::make_tuple(std::string("T-1"), 1LL, std::string("123"), std::string("dia60"),
                              std::string("raw receipt <&>")));
    EXPECT_EQ(std::tie(a.scrType, a.campainId, a.subId), std::make_tuple(2LL, 7LL, 3LL));
    const SavedRecord& b = file.records[1];
    EXPECT_TRUE(b.wellTyped);
    // The text "3" is stored as the integer 3, the two absent members as 0, and OTHER is dropped.
    // wellTyped above would be false if OTHER had made a fourth entry.
    EXPECT_EQ(std::tie(b.scrType, b.campainId, b.subId), std::make_tuple(3LL, 0LL, 0LL));

    // The same transaction id again replaces the old record and goes to the end.
    iap()->saveErrorData("T-1", 1, "123", "dia120", "second", Record{});
    file = readBack(retryFile());
    // The list was T-1, T-2; the old T-1 is taken out and the new one appended, which gives T-2,
    // T-1.
    ASSERT_EQ(file.transactionIds(), (std::vector<std::string>{"T-2", "T-1"}));
    EXPECT_EQ(file.records[1].productId, "dia120");
    EXPECT_EQ(file.records[1].payload, "second");

    // The engine's reader sees the same first record.
    Record first = iap()->loadErrorData();
    // loadErrorData gives the record at the front, which after the replacement is T-2.
    EXPECT_EQ(records::textOf(first, "transactionId"), "T-2");
    EXPECT_EQ(records::intOf(first, "type"), 0);
    EXPECT_EQ(records::cell(first, "extra").asValueMap().at("SCR_TYPE").asInt(), 3);
}

TEST_F(IapRetryFileTest, AMissingFileHoldsNoRecordsAndTheFirstSaveCreatesIt) {
    setUpSwitchedOff();
    EXPECT_TRUE(iap()->loadErrorData().empty());
    EXPECT_FALSE(iap()->checkErrorData());
    // Deleting from a missing file and printing it must not create one; the first save does that.
    iap()->deleteErrorData("T-1");
    iap()->debugErrorData();
    EXPECT_FALSE(exists(retryFile()));
    saveNumbered("T-1");
    EXPECT_TRUE(exists(retryFile()));
    EXPECT_TRUE(iap()->checkErrorData());
    EXPECT_EQ(records::textOf(iap()->loadErrorData(), "productId"), "pid-T-1");
}

TEST_F(IapRetryFileTest, DeleteDropsEveryMatchAndKeepsTheOrderOfTheRest) {
    setUpSwitchedOff();
    for (const char* tid : {"A", "B", "C"}) saveNumbered(tid);
    // A second "A" that an older build might have left.
    engine::ValueVector list = FileUtils::getInstance()->getValueVectorFromFile(retryFile());
    // Saving replaces a record with the same id, so a duplicate cannot be made through the client
    // and is written straight into the file. The list is now A, B, C, A.
    list.push_back(list[0]);
    ASSERT_TRUE(FileUtils::getInstance()->writeValueVectorToFile(list, retryFile()));
    iap()->deleteErrorData("A");
    // Both A records go, the first and the last, and B stays ahead of C.
    EXPECT_EQ(readBack(retryFile()).transactionIds(), (std::vector<std::string>{"B", "C"}));
    std::string before = fileBytes();
    iap()->deleteErrorData("none");
    iap()->debugErrorData();
    // Deleting an id that is not there leaves the file the same byte for byte.
    EXPECT_EQ(fileBytes(), before);
    iap()->deleteErrorData("B");
    iap()->deleteErrorData("C");
    SavedFile file = readBack(retryFile());
    // Removing the last record leaves a valid file with an empty array, not a missing one.
    EXPECT_TRUE(file.parsed);
    EXPECT_TRUE(file.records.empty());
    EXPECT_FALSE(iap()->checkErrorData());
}

TEST_F(IapRetryFileTest, RetryHandsBackTheOldestRecordAndRemovesIt) {
    setUpSwitchedOn();
    for (const char* tid : {"T-1", "T-2", "T-3"}) saveNumbered(tid);
    // Loading does not remove the record, so it can be compared with what the first retry hands
    // back.
    Record oldest = iap()->loadErrorData();

    auto [started, handed] = retry();
    EXPECT_TRUE(started);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].status, 0);
    // The flag describes the file after the removal: with three records saved it is true, true and
    // then false.
    EXPECT_TRUE(handed[0].remaining);
    EXPECT_EQ(handed[0].productId, "pid-T-1");
    EXPECT_EQ(handed[0].record, oldest);
    EXPECT_EQ(records::textOf(handed[0].record, "payload"), "receipt-T-1");
    // The record has left the file by the time the retry is over, so the next call goes on with
    // T-2.
    EXPECT_EQ(readBack(retryFile()).transactionIds(), (std::vector<std::string>{"T-2", "T-3"}));

    std::tie(started, handed) = retry();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].productId, "pid-T-2");
    EXPECT_TRUE(handed[0].remaining);

    std::tie(started, handed) = retry();
    EXPECT_TRUE(started);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].status, 0);
    EXPECT_FALSE(handed[0].remaining);
    EXPECT_EQ(handed[0].productId, "pid-T-3");
    SavedFile file = readBack(retryFile());
    EXPECT_TRUE(file.parsed);
    EXPECT_TRUE(file.records.empty());
    EXPECT_FALSE(iap()->checkErrorData());

    std::tie(started, handed) = retry();
    // With nothing saved the call answers false and the callback is not run at all.
    EXPECT_FALSE(started);
    EXPECT_TRUE(handed.empty());
    // Nothing of it went to the service.
    EXPECT_EQ(server.requestCount(kRecordPath), 0u);
}

TEST_F(IapRetryFileTest, RetryOutsideSwitchModeOneOrWithoutCallbackLeavesTheFileAlone) {
    iap()->setUp(key, 0);
    settle();
    for (const char* tid : {"T-1", "T-2"}) saveNumbered(tid);
    const std::string before = fileBytes();
    struct Mode {
        // "404" is a marker for scripting no status reply, not text sent to the client. That case
        // has to come first, because a scripted reply stays in place for later rounds.
        const char* status;
        int mode;
    } modes[] = {{"404", 0}, {R"({"mainte_flag":1})", -1}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.mode);
        if (std::string(m.status) != "404") server.replyJson(kStatusPath, m.status);
        ASSERT_EQ(runCheck(), std::vector<int>{m.mode});
        // The callback is given here, so the refusal comes from the switch mode alone: 0 without a
        // status answer, -1 during maintenance.
        auto [started, handed] = retry();
        EXPECT_FALSE(started);
        EXPECT_TRUE(handed.empty());
        EXPECT_EQ(fileBytes(), before);
    }
    serveSwitchOn();
    ASSERT_EQ(runCheck(), std::vector<int>{1});
    // Nobody to hand the purchase to: it stays saved.
    EXPECT_FALSE(iap()->retryRequest(nullptr));
    // Switch mode 1 would allow the hand-back, so the missing callback is what keeps both records
    // in place.
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(IapRetryFileTest, ADamagedFileReadsAsEmptyAndIsKeptAsideBeforeTheNextWrite) {
    setUpSwitchedOn();
    saveNumbered("T-good");
    // Supplies the truncated case: the first half of a real file, with its closing tags gone.
    const std::string valid = fileBytes();
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", "not a property list \x01\x02"},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"dictionary root", R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict/></plist>)"},
        {"empty file", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        ASSERT_TRUE(FileUtils::getInstance()->writeDataToFile(c.bytes, retryFile()));
        EXPECT_TRUE(iap()->loadErrorData().empty());
        EXPECT_FALSE(iap()->checkErrorData());
        // The switch is on, so the refusal comes from the unreadable file and not from the mode.
        auto [started, handed] = retry();
        EXPECT_FALSE(started);
        iap()->debugErrorData();
        EXPECT_EQ(fileBytes(), c.bytes);  // reading changes nothing

        std::string tid = "T-new-" + std::to_string(n);
        // Odd rounds save and even rounds delete, because both rewrite the file and both have to
        // keep the damaged bytes first.
        if (n % 2) saveNumbered(tid);
        else iap()->deleteErrorData(tid);
        // The names run .damaged, .damaged2, .damaged3 and .damaged4, so an earlier copy is not
        // overwritten by a later one.
        std::string aside = retryFile() + ".damaged" + (n == 1 ? "" : std::to_string(n));
        ASSERT_TRUE(exists(aside));
        EXPECT_EQ(FileUtils::getInstance()->getDataFromFile(aside), c.bytes);
        SavedFile file = readBack(retryFile());
        EXPECT_TRUE(file.parsed);
        // After a save the new file holds that one record; after a delete it is a valid empty
        // array.
        EXPECT_EQ(file.transactionIds(), n % 2 ? std::vector<std::string>{tid} : std::vector<std::string>{});
    }
}

// One burst of saves in a forked child, killed once `wanted` saves are reported complete. The
// child of a threaded test process can stall on a lock another thread held at the fork (nothing of
// the code under test): the parent waits at most `patience` for each report and then answers false.
bool burstKilledAfter(int wanted, std::chrono::seconds patience, const std::function<void(int)>& save) {
    // The child writes the index of each finished save into the pipe, and the parent counts these
    // reports.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return false;
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::close(pipeFds[0]);
        // The child must not leave this loop by returning, or a second copy of the test program
        // would run on.
        for (int i = 0;; ++i) {
            save(i);
            // Written after save returns, so a report stands for a completed save. _exit skips the
            // exit handlers the child inherited from the parent.
            if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
    }
    ::close(pipeFds[1]);
    int completed = 0, last = -1;
    while (completed < wanted) {
        pollfd watch{pipeFds[0], POLLIN, 0};
        // 30 seconds become 30000 milliseconds. Zero is a timeout and a negative value an error;
        // both end the wait with too few reports.
        if (::poll(&watch, 1, static_cast<int>(std::chrono::milliseconds(patience).count())) <= 0) break;
        // A child that has exited closes the pipe, and read then gives 0 instead of a whole int.
        if (::read(pipeFds[0], &last, sizeof last) != sizeof last) break;
        ++completed;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    // The second half tells a child ended by a signal from one that left through _exit.
    return completed == wanted && WIFSIGNALED(status);
}

TEST_F(IapRetryFileTest, AKillDuringABurstOfSavesLeavesAFileWithEveryCompletedSave) {
    setUpSwitchedOff();
    bool burst = false;
    for (int attempt = 0; attempt < 3 && !burst; ++attempt) {
        FileUtils::getInstance()->removeFile(retryFile());  // a stalled attempt starts over
        burst = burstKilledAfter(40, std::chrono::seconds(30),
                                 [this](int i) { saveNumbered("T-" + std::to_string(i)); });
    }
    ASSERT_TRUE(burst) << "no burst of 40 saves completed in three attempts";

    SavedFile file = readBack(retryFile());
    ASSERT_TRUE(file.parsed);
    // The child goes on saving until the signal reaches it, so there may be more than the 40
    // reported records.
    ASSERT_GE(file.records.size(), 40u);
    for (size_t i = 0; i < file.records.size(); ++i) {
        EXPECT_TRUE(file.records[i].wellTyped);
        // Ids run from T-0 without a gap, so a lost save would shift all that follow.
        EXPECT_EQ(file.records[i].transactionId, "T-" + std::to_string(i));
    }
    // A temporary file the kill may have left beside it is ignored.
    ASSERT_TRUE(FileUtils::getInstance()->writeDataToFile("<half", retryFile() + ".tmp99999_0"));
    EXPECT_EQ(records::textOf(iap()->loadErrorData(), "transactionId"), "T-0");
    saveNumbered("T-after");
    file = readBack(retryFile());
    ASSERT_TRUE(file.parsed);
    EXPECT_EQ(file.records.back().transactionId, "T-after");
    // The half-written temporary file is not taken for damage to the retry file, so no copy was
    // set aside.
    EXPECT_FALSE(exists(retryFile() + ".damaged"));
}

}  // namespace
}  // namespace iaptest
