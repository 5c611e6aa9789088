// The purchase-record client's requests against the loopback service: the check and its switch
// mode, the record request's body and the answer each reply gives.
#include <algorithm>
#include <memory>
#include <tuple>

#include <gtest/gtest.h>

#include "IapFixture.h"
#include "platform/Crypto.h"
#include "platform/FileUtils.h"
#include "platform/network/HttpClient.h"
#include "platform/sdk/StorePlugin.h"

namespace iaptest {
namespace {

using testsupport::ScriptedReply;

ScriptedReply json(const std::string& body, int status = 200) { return ScriptedReply::json(body, status); }

class IapServiceTest : public IapTest {
protected:
    bool saved(const std::string& transactionId) const {
        auto ids = readBack(retryFile()).transactionIds();
        return std::find(ids.begin(), ids.end(), transactionId) != ids.end();
    }
    std::string checkBody() const { return R"({"token":")" + key + R"(","version":"1.0.2"})"; }
};

TEST_F(IapServiceTest, CheckAnswersOnceWithTheSwitchModeOfBothReplies) {
    struct Case {
        const char* name;
        bool refused;  // no server listens
        ScriptedReply status;
        ScriptedReply check;
        int expected;
        bool checkSent;
    } cases[] = {
        {"records are sent", false, json(R"({"mainte_flag":0})"), json(R"({"status":0})"), 1, true},
        {"maintenance", false, json(R"({"mainte_flag":1})"), json(R"({"status":0})"), -1, false},
        {"maintenance flag 2", false, json(R"({"mainte_flag":2})"), json(R"({"status":0})"), -1, false},
        {"both refused", true, {}, {}, 0, true},
        {"check refuses", false, json(R"({"mainte_flag":0})"), json(R"({"status":3})"), 0, true},
        {"empty bodies", false, json(""), json(""), 1, true},
        {"bodies not json", false, json("not json"), json("not json"), 1, true},
        {"bodies not objects", false, json("[1,2]"), json("[5]"), 1, true},
        {"status unanswered, check sent", false, json(R"({"mainte_flag":0})", 503), json(R"({"status":0})"), 1, true},
        {"check HTTP error", false, json(R"({"mainte_flag":0})"), json(R"({"status":0})", 500), 0, true},
    };
    iap()->setUp(key, 0);
    settle();
    const int deadPort = closedPort();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearLog();
        TarnIap::setBaseUrlForTesting(c.refused ? "http://127.0.0.1:" + std::to_string(deadPort) : server.baseUrl());
        server.reply(kStatusPath, c.status);
        server.reply(kCheckPath, c.check);
        EXPECT_EQ(runCheck(), std::vector<int>{c.expected});
        EXPECT_EQ(iap()->getSwitchMode(), c.expected);
        if (c.refused) continue;
        ASSERT_EQ(server.requestCount(kStatusPath), 1u);
        EXPECT_EQ(server.lastRequest(kStatusPath).method, "GET");
        ASSERT_EQ(server.requestCount(kCheckPath), c.checkSent ? 1u : 0u);
        if (c.checkSent) {
            EXPECT_EQ(server.lastRequest(kCheckPath).method, "POST");
            EXPECT_EQ(server.lastRequest(kCheckPath).body, checkBody());
        }
    }
}

TEST_F(IapServiceTest, SetUpKeepsKeyModeAndPathAndRunsTheCheck) {
    serveSwitchOn();
    EXPECT_FALSE(iap()->isSetUp());
    EXPECT_EQ(iap()->getRetryFilePath(), "");
    iap()->setUp(key, 0);
    EXPECT_TRUE(iap()->isSetUp());
    EXPECT_EQ(iap()->getAppMode(), 0);
    EXPECT_EQ(iap()->getRetryFilePath(), writableDir() + "iap.plist");
    EXPECT_EQ(iap()->getSwitchMode(), 0);  // answers come at a later frame
    settle();
    EXPECT_EQ(iap()->getSwitchMode(), 1);
    EXPECT_EQ(server.requestCount(kStatusPath), 1u);
    EXPECT_EQ(server.lastRequest(kCheckPath).body, checkBody());
}

TEST_F(IapServiceTest, TheStatusReplySetsTheSwitchModeBeforeTheCheckReply) {
    server.replyJson(kStatusPath, R"({"mainte_flag":0})");
    server.reply(kCheckPath, ScriptedReply::json(R"({"status":3})").withDelay(400));
    iap()->setUp(key, 0);
    ASSERT_TRUE(runUntil([&] { return server.requestCount(kCheckPath) == 1; }));
    EXPECT_EQ(iap()->getSwitchMode(), 1);
    // A record in between is handled under mode 1: code 250 is refused at once.
    std::vector<int> within;
    EXPECT_EQ(record("T-between", 250, &within), std::vector<int>{2});
    EXPECT_EQ(within, std::vector<int>{2});
    settle();
    EXPECT_EQ(iap()->getSwitchMode(), 0);
}

TEST_F(IapServiceTest, IsMaintenanceAnswersTrueOnlyForTheMaintenanceFlag) {
    iap()->setUp(key, 0);
    settle();
    for (auto [body, expected, mode] : {std::tuple{R"({"mainte_flag":1})", true, -1},
                                        std::tuple{R"({"mainte_flag":0})", false, 1}, std::tuple{"", false, 1}}) {
        SCOPED_TRACE(body);
        server.replyJson(kStatusPath, body);
        auto answers = std::make_shared<std::vector<bool>>();
        iap()->isMaintenance([answers](bool on) { answers->push_back(on); });
        settle();
        EXPECT_EQ(*answers, std::vector<bool>{expected});
        EXPECT_EQ(iap()->getSwitchMode(), mode);
    }
    server.reply(kStatusPath, ScriptedReply::json("", 404));
    iap()->isMaintenance(nullptr);
    settle();
    EXPECT_EQ(iap()->getSwitchMode(), 0);
}

TEST_F(IapServiceTest, EveryRequestSetsFiveSecondTimeOutsAndCookiesFirst) {
    using engine::network::HttpClient;
    HttpClient* client = HttpClient::getInstance();
    struct Seen {
        int connect = 0, read = 0;
        bool cookies = false;
    };
    auto seen = std::make_shared<std::vector<std::pair<std::string, Seen>>>();
    // Each request notes the client's settings, then spoils them for the next one.
    auto noting = [seen, client](const char* body, bool setCookie) {
        return [seen, client, body, setCookie](const testsupport::ReceivedRequest& got) {
            seen->push_back({got.path + (got.hasHeader("Cookie") ? " " + got.header("Cookie") : ""),
                             Seen{client->getTimeoutForConnect(), client->getTimeoutForRead(),
                                  !client->getCookieFilename().empty()}});
            client->setTimeoutsMs(30000, 60000);
            client->disableCookies();
            ScriptedReply r = ScriptedReply::json(body);
            if (setCookie) r.withHeader("Set-Cookie", "lane=7; Path=/");
            return r;
        };
    };
    server.onRequest(kStatusPath, noting(R"({"mainte_flag":0})", true));
    server.onRequest(kCheckPath, noting(R"({"status":0})", false));
    server.onRequest(kRecordPath, noting(R"({"status":0})", false));
    client->setTimeoutsMs(30000, 60000);
    client->disableCookies();
    iap()->setUp(key, 0);
    settle();
    EXPECT_EQ(record("T-1"), std::vector<int>{0});
    ASSERT_EQ(seen->size(), 3u);
    // The cookie the service set comes back: the cookie store is on.
    EXPECT_EQ((*seen)[0].first, kStatusPath);
    EXPECT_EQ((*seen)[1].first, std::string(kCheckPath) + " lane=7");
    EXPECT_EQ((*seen)[2].first, std::string(kRecordPath) + " lane=7");
    for (const auto& [path, s] : *seen) {
        SCOPED_TRACE(path);
        EXPECT_EQ(s.connect, 5);
        EXPECT_EQ(s.read, 5);
        EXPECT_TRUE(s.cookies);
    }
}

TEST_F(IapServiceTest, TheRecordBodyCarriesTheFieldsInOrderAndTheReceiptInBase64) {
    setUpSwitchedOn();
    server.replyJson(kRecordPath, R"({"status":0})");
    auto answers = std::make_shared<std::vector<int>>();
    const Record extra{{"SCR_TYPE", 424242}, {"CAMPAIN_ID", 515151}, {"SUB_ID", 636363}};
    iap()->request("123", extra, "TXN-71717171", 1, "dia60", "abc",
                   [answers](TarnIap::ResultStatus s) { answers->push_back(s); }, -1);
    settle();
    EXPECT_EQ(*answers, std::vector<int>{0});
    ASSERT_EQ(server.requestCount(kRecordPath), 1u);
    auto got = server.lastRequest(kRecordPath);
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.query, "");
    EXPECT_EQ(got.body, R"({"token":")" + key +
                            R"(","version":"1.0.2","mode":0,"type":1,"uid":"123","pid":"dia60","receipt":"YWJj"})");
    // Only the lines the HTTP layer itself must send.
    for (const std::string& line : got.headerLines) {
        std::string name = line.substr(0, line.find(':'));
        EXPECT_TRUE(name == "Host" || name == "Content-Length") << line;
    }
    std::string everything = got.path + got.query + got.body;
    for (const std::string& line : got.headerLines) everything += line;
    for (const char* hidden : {"TXN-71717171", "424242", "515151", "636363", "SCR_TYPE"})
        EXPECT_EQ(everything.find(hidden), std::string::npos) << hidden;
}

TEST_F(IapServiceTest, TheShortFormSendsTheStoreRecordsReceiptNotItsCipheredOne) {
    setUpSwitchedOn();
    server.replyJson(kRecordPath, R"({"status":500})");
    engine::StoreProduct product;
    product.name = "dia60";
    product.type = 1;
    product.transactionId = "GPA.0001";
    product.receiptCiphered = "CIPHERED";
    // A store receipt is JSON text; its quotes and markup characters must survive the file.
    product.receipt = R"({"orderId":"GPA.0001","packageName":"a.b","purchaseToken":"<&>'x\n",)";
    product.receipt.append(100 - product.receipt.size() - 1, 'z');
    product.receipt += "}";
    ASSERT_EQ(product.receipt.size(), 100u);
    auto answers = std::make_shared<std::vector<int>>();
    iap()->request("123", Record{}, product, [answers](TarnIap::ResultStatus s) { answers->push_back(s); }, -1);
    settle();
    EXPECT_EQ(*answers, std::vector<int>{1});
    std::string body = server.lastRequest(kRecordPath).body;
    const std::string member = R"("receipt":")";
    size_t at = body.find(member);
    ASSERT_NE(at, std::string::npos);
    std::string sent = body.substr(at + member.size(), body.size() - at - member.size() - 2);
    EXPECT_EQ(sent.size(), 136u);
    EXPECT_EQ(sent, engine::crypto::base64Encode(product.receipt));
    EXPECT_EQ(body.find_first_of("\r\n"), std::string::npos);
    EXPECT_NE(body.find(R"("type":1,"uid":"123","pid":"dia60")"), std::string::npos);
    EXPECT_EQ(body.find("CIPHERED"), std::string::npos);
    EXPECT_EQ(body.find(engine::crypto::base64Encode("CIPHERED")), std::string::npos);
    // The saved record keeps the transaction id and the raw receipt.
    SavedFile file = readBack(retryFile());
    ASSERT_EQ(file.records.size(), 1u);
    EXPECT_EQ(file.records[0].transactionId, "GPA.0001");
    EXPECT_EQ(file.records[0].payload, product.receipt);
    EXPECT_EQ(file.records[0].type, 1);
}

TEST_F(IapServiceTest, EachReplyGivesOneAnswerAndSavesWhatIsNotSettled) {
    setUpSwitchedOn();
    const int deadPort = closedPort();
    struct Case {
        const char* name;
        ScriptedReply reply;
        bool refused;
        int expected;
        bool saved;
    } cases[] = {
        {"status 0", ScriptedReply::json(R"({"status":0})"), false, 0, false},
        {"status 500", ScriptedReply::json(R"({"status":500})"), false, 1, true},
        {"status 250", ScriptedReply::json(R"({"status":250})"), false, 2, false},
        {"status 200", ScriptedReply::json(R"({"status":200})"), false, 2, false},
        {"status 150", ScriptedReply::json(R"({"status":150})"), false, 1, true},
        {"status 100", ScriptedReply::json(R"({"status":100})"), false, 1, true},
        {"status 199", ScriptedReply::json(R"({"status":199})"), false, 1, true},
        {"HTTP 503", ScriptedReply::json(R"({"status":0})", 503), false, 1, true},
        {"HTTP 200 empty", ScriptedReply::json(""), false, 0, false},
        {"status as text", ScriptedReply::json(R"({"status":"500"})"), false, 0, false},
        {"refused connection", {}, true, 1, true},
        {"status 42", ScriptedReply::json(R"({"status":42})"), false, 1, true},
        {"status -3", ScriptedReply::json(R"({"status":-3})"), false, 1, true},
        {"broken connection", ScriptedReply::json(R"({"status":0,"pad":"xxxxxxxxxxxxxxxxxxxx"})").dropped(), false, 1,
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string tid = "T-" + std::to_string(++n);
        TarnIap::setBaseUrlForTesting(c.refused ? "http://127.0.0.1:" + std::to_string(deadPort) : server.baseUrl());
        server.reply(kRecordPath, c.reply);
        std::vector<int> within;
        EXPECT_EQ(record(tid, -1, &within), std::vector<int>{c.expected});
        EXPECT_TRUE(within.empty());  // HTTP answers come at a later frame
        EXPECT_EQ(saved(tid), c.saved);
    }
}

TEST_F(IapServiceTest, ACodeGivenIsAnsweredWithinTheCallWithoutTraffic) {
    setUpSwitchedOn();
    struct Case {
        int code;
        int expected;
        bool saved;
    } cases[] = {{0, 0, false}, {500, 1, true}, {250, 2, false}, {150, 1, true}, {42, 1, true}, {1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::string tid = "C-" + std::to_string(c.code);
        std::vector<int> within;
        EXPECT_EQ(record(tid, c.code, &within), std::vector<int>{c.expected});
        EXPECT_EQ(within, std::vector<int>{c.expected});
        EXPECT_EQ(saved(tid), c.saved);
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(IapServiceTest, WithoutSwitchModeOneARecordIsGrantedAtOnceAndNothingSentOrSaved) {
    server.reply(kRecordPath, ScriptedReply::json(R"({"status":500})"));
    // Before setUp.
    for (int code : {-1, 500, 250}) {
        std::vector<int> within;
        EXPECT_EQ(record("T-before", code, &within), std::vector<int>{0});
        EXPECT_EQ(within, std::vector<int>{0});
    }
    struct Mode {
        const char* status;
        int mode;
    } modes[] = {{R"({"mainte_flag":1})", -1}, {"404", 0}};
    iap()->setUp(key, 0);
    settle();
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.status);
        if (std::string(m.status) == "404") {
            server.remove(kStatusPath);
            server.remove(kCheckPath);
        } else {
            server.replyJson(kStatusPath, m.status);
        }
        ASSERT_EQ(runCheck(), std::vector<int>{m.mode});
        for (int code : {-1, 500, 150}) {
            std::vector<int> within;
            EXPECT_EQ(record("T-off", code, &within), std::vector<int>{0});
            EXPECT_EQ(within, std::vector<int>{0});
        }
    }
    EXPECT_EQ(server.requestCount(kRecordPath), 0u);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(retryFile()));
}

TEST_F(IapServiceTest, ARecordHeldPastTheReadTimeOutIsSavedAndAnsweredOne) {
    setUpSwitchedOn();
    server.reply(kRecordPath, ScriptedReply::json(R"({"status":0})").withDelay(6500));
    EXPECT_EQ(record("T-slow"), std::vector<int>{1});
    EXPECT_TRUE(saved("T-slow"));
}

TEST_F(IapServiceTest, TwoRecordsUnderWayEachGetTheirOwnAnswerAndBothAreSaved) {
    setUpSwitchedOn();
    server.reply(kRecordPath, ScriptedReply::json(R"({"status":500})").withDelay(100));
    auto first = std::make_shared<std::vector<int>>();
    auto second = std::make_shared<std::vector<int>>();
    iap()->request("u1", Record{{"SCR_TYPE", 1}}, "T-A", 0, "dia60", "ra",
                   [first](TarnIap::ResultStatus s) { first->push_back(s); }, -1);
    iap()->request("u2", Record{{"SCR_TYPE", 2}}, "T-B", 0, "dia120", "rb",
                   [second](TarnIap::ResultStatus s) { second->push_back(s); }, -1);
    settle();
    EXPECT_EQ(*first, std::vector<int>{1});
    EXPECT_EQ(*second, std::vector<int>{1});
    SavedFile file = readBack(retryFile());
    ASSERT_EQ(file.transactionIds(), (std::vector<std::string>{"T-A", "T-B"}));
    EXPECT_EQ(file.records[0].productId, "dia60");
    EXPECT_EQ(file.records[0].payload, "ra");
    EXPECT_EQ(file.records[1].userId, "u2");
    EXPECT_EQ(file.records[1].scrType, 2);
}

TEST_F(IapServiceTest, AResetOrTerminateDropsRepliesStillUnderWay) {
    for (bool terminate : {false, true}) {
        SCOPED_TRACE(terminate ? "terminate" : "reset");
        setUpSwitchedOn();
        server.reply(kRecordPath, ScriptedReply::json(R"({"status":500})").withDelay(100));
        auto answers = std::make_shared<std::vector<int>>();
        iap()->request("123", Record{}, "T-dropped", 0, "dia60", "r",
                       [answers](TarnIap::ResultStatus s) { answers->push_back(s); }, -1);
        auto checks = std::make_shared<std::vector<int>>();
        iap()->check([checks](TarnIap::SwitchMode m) { checks->push_back(m); });
        TarnIap* before = iap();
        if (terminate) {
            TarnIap::terminate();
            TarnIap::setBaseUrlForTesting(server.baseUrl());
        } else {
            iap()->resetForTesting();
            EXPECT_EQ(iap(), before);
            TarnIap::setBaseUrlForTesting(server.baseUrl());
        }
        settle();
        EXPECT_TRUE(answers->empty());
        EXPECT_TRUE(checks->empty());
        EXPECT_EQ(iap()->getSwitchMode(), 0);
        EXPECT_FALSE(iap()->isSetUp());
        EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(retryFile()));
    }
}

}  // namespace
}  // namespace iaptest
