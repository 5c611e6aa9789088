// The request frame, the standard completion with its alerts and retry, registration, the name
// check, the token request and the token replay, against a loopback game server.
#include <gtest/gtest.h>

#include <functional>

#include "NetFixture.h"
#include "app/AppData.h"
#include "app/BuildConfig.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/ServerText.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "support/DirectoryInPlaceOf.h"

namespace {

using namespace nettest;
using testsupport::ScriptedReply;

// Adds one helper to NetTest, for tests that check both a pop-up and the log lines written on the
// way to it.
class ClientFrameTest : public NetTest {
protected:
    // Runs the send and frames until a pop-up is open; the log written meanwhile.
    std::string logUntilPopup(const std::function<void()>& send) {
        // Capture starts before the send, so lines logged inside the call itself are kept too.
        // GoogleTest allows one stderr capture at a time, so nothing between here and
        // GetCapturedStderr() may return early; that is why the wait's result is stored and only
        // checked afterwards.
        testing::internal::CaptureStderr();
        send();
        const bool shown = runUntil([&] { return layer->isPopupOpen; });
        const std::string log = testing::internal::GetCapturedStderr();
        // An ASSERT_ macro needs a void function, so a missing pop-up is recorded here without
        // stopping the test. Callers assert isPopupOpen again before they read popupDescription.
        EXPECT_TRUE(shown) << log;
        return log;
    }
};

// The whole header line as the server receives it. The name with its colon and space is 20
// characters, which is why the replay test cuts with substr(20) to get the value alone.
std::string authLine(const std::string& token) {
    return std::string("AuthorizationOAuth: oauth_consumer_key=\"") + buildconfig::kApiConsumerKey +
           "\",oauth_token=\"" + token + "\"";
}

// Counts the lines that begin with the prefix. A plain presence check would also pass if the
// header were sent twice. The match is case-sensitive.
int headerCount(const testsupport::ReceivedRequest& request, const std::string& prefix) {
    int n = 0;
    for (const std::string& line : request.headerLines)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

TEST_F(ClientFrameTest, AuthorizedRequestsCarryOneOAuthLineAndNoContentTypeOrAccept) {
    AppData::setString("accessToken", "T0k3n");
    server.replyJson(apiPath("/user/login/"), R"({"status":"OK"})");
    ds()->postLoginInfo();
    // Read straight after the send with no frames run by the test in between: the overlay has to
    // be up as soon as postLoginInfo() returns, and gone by the time the event has been seen.
    EXPECT_NE(layer->getChildByTag(OverlayTag::kLoading), nullptr);
    ASSERT_TRUE(waitEvent("onPostLoginInfoComplete"));
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr);

    auto request = server.lastRequest(apiPath("/user/login/"));
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(headerCount(request, "AuthorizationOAuth:"), 1);
    EXPECT_TRUE(contains(request.headerLines, authLine("T0k3n")));
    EXPECT_FALSE(request.hasHeader("Content-Type"));
    EXPECT_FALSE(request.hasHeader("Accept"));
}

TEST_F(ClientFrameTest, RegistrationNameCheckAndTokenCarryTheKeyInTheBodyAndNoHeader) {
    // The stored rank is 7 on purpose. Registration sends the stored name and rank, while the name
    // check sends the name it was given and rank 1, so the two bodies cannot be mistaken for each
    // other.
    setUserInfo({{"USER_NAME", "Aoi"}, {"USER_RANK", "7"}, {"USER_ID", "U-9"}});
    ds()->getServerUserId();
    ds()->checkUserRegWithName("Mio");
    ds()->requestToken();
    // No replies are scripted for these paths, as only the outgoing requests matter. They are
    // given time to arrive before lastRequest() looks for them.
    settle();
    const std::string key = buildconfig::kApiConsumerKey;
    struct Case {
        const char* path;
        std::string body;
    } cases[] = {
        {"/user/reg/", R"({"key":")" + key + R"(","username":"Aoi","userrank":"7"})"},
        {"/user/regcheck/", R"({"key":")" + key + R"(","username":"Mio","userrank":"1"})"},
        {"/token/get/", R"({"key":")" + key + R"(","userid":"U-9"})"},
    };
    for (const Case& c : cases) {
        auto request = server.lastRequest(apiPath(c.path));
        // Compared as exact text, so the order of the fields and the quotes around numbers such as
        // "7" are part of what is fixed here.
        EXPECT_EQ(request.body, c.body) << c.path;
        EXPECT_FALSE(request.hasHeader("AuthorizationOAuth")) << c.path;
        EXPECT_FALSE(request.hasHeader("Content-Type")) << c.path;
    }
}

// Each case is one failing reply followed by a good one. The reply's status is added in
// parentheses on a third line only when it is a non-empty string: NG_SOMETHING is shown, while 0,
// an empty string and a missing field give the bare text. An HTTP 500 counts as a failure even
// though its body says OK.
TEST_F(ClientFrameTest, BrokenRepliesGiveTheirAlertAndTheButtonSendsTheRequestAgain) {
    struct Case {
        int status;
        std::string body;
        std::string message;
    } cases[] = {
        {200, "  \r\n", "電波の良いところで、\n再試行して下さい。"},
        // No code in the reply: the text alone, never an empty "()".
        {200, "{}", "電波の良いところで、\n再試行して下さい。"},
        {200, "not json", "電波の良いところで、\n再試行して下さい。"},
        {200, "<html><body>502 Bad Gateway</body></html>", "電波の良いところで、\n再試行して下さい。"},
        {200, "", "電波の良いところで、\n再試行して下さい。"},
        {200, R"({"status":0})", "電波の良いところで、\n再試行して下さい。"},
        {200, R"({"status":""})", "電波の良いところで、\n再試行して下さい。"},
        {200, R"({"status":"NG_SOMETHING"})", "電波の良いところで、\n再試行して下さい。\n(NG_SOMETHING)"},
        {500, R"({"status":"OK"})", "電波の良いところで、\n再試行して下さい。"},
    };
    const std::string path = apiPath("/user/party/");
    // Both totals run across all cases. A case adds two requests, the failing one and its retry,
    // but only one event, so after the ninth case they stand at 18 and 9.
    int sent = 0;
    int events = 0;
    for (const Case& c : cases) {
        server.reply(path, ScriptedReply::json(c.body, c.status));
        ds()->postPartyInfo();
        ++sent;
        ASSERT_TRUE(waitAlert()) << c.body;
        EXPECT_EQ(alertMessage(), c.message) << c.body;
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr);
        // The failure must not raise the completion event, so the count is still the one left by
        // the previous case.
        EXPECT_EQ(count(layer->events, "onPostPartyInfoComplete"), events);

        // The good reply has to be in place before the tap, because the tap is what sends the
        // request again.
        server.replyJson(path, R"({"status":"OK"})");
        tapAlertOk();
        ++sent;
        ASSERT_TRUE(waitEvent("onPostPartyInfoComplete", ++events)) << c.body;
        EXPECT_EQ(server.requestCount(path), static_cast<size_t>(sent));
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr);
    }
}

TEST_F(ClientFrameTest, TwoRequestsInFlightShowTwoOverlaysAndEachCompletionClosesOne) {
    // The delay keeps both requests open while the overlays are counted.
    server.reply(apiPath("/user/login/"), ScriptedReply::json(R"({"status":"OK"})").withDelay(50));
    ds()->postLoginInfo();
    ds()->postLoginInfo();
    int overlays = 0;
    // Both overlays carry the same tag and getChildByTag() returns a single node, so the children
    // are counted one by one; each match adds 1.
    for (engine::Node* c : layer->getChildren()) overlays += c->getTag() == OverlayTag::kLoading;
    EXPECT_EQ(overlays, 2);
    ASSERT_TRUE(waitEvent("onPostLoginInfoComplete", 2));
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr);
}

TEST_F(ClientFrameTest, RegistrationStoresTheUserIdBeforeItsEvent) {
    server.replyJson(apiPath("/user/reg/"), pairReply({{"key", "uid", "U-4711"}}));
    std::string idAtEvent;
    // The ID is read inside the callback, at the moment of the event. Reading it after waitEvent()
    // would also pass if it were stored later than the event.
    layer->onEvent = [&](const std::string& event) {
        if (event == "onGetServerUserIdComplete")
            idAtEvent = DataUser::getInstance()->userInfo_get()["USER_ID"].asString();
    };
    ds()->getServerUserId();
    ASSERT_TRUE(waitEvent("onGetServerUserIdComplete"));
    EXPECT_EQ(idAtEvent, "U-4711");
}

TEST_F(ClientFrameTest, ARegistrationWhoseIdIsRefusedShowsTheSaveNoticeAndItsRetryStoresTheSameId) {
    // Emptied first, so the U-4711 found at the end can only have come from the registration
    // reply.
    setUserInfo({{"USER_ID", ""}});
    const std::string reply = pairReply({{"key", "uid", "U-4711"}});
    sweepReplyWrites([&] { server.replyJson(apiPath("/user/reg/"), reply); }, [&] { ds()->getServerUserId(); },
                     "onGetServerUserIdComplete");
    EXPECT_EQ(DataUser::getInstance()->userInfo_get()["USER_ID"].asString(), "U-4711");
}

TEST_F(ClientFrameTest, UndecryptablePairsAreFailuresAndStoreNothing) {
    setUserInfo({{"USER_ID", "before"}});
    AppData::setString("accessToken", "old");
    // A real encrypted pair, of which each of the first two cases uses one half beside a made-up
    // other half. Their status is OK, so the failure comes from decrypting and not from the
    // status.
    auto wrongKey = content->encrypt("x");
    struct Case {
        const char* path;
        // A pointer to the member function lets registration and the token request share one loop.
        void (DataServer::*send)();
        std::string body;
    };
    std::vector<Case> cases = {
        {"/user/reg/", &DataServer::getServerUserId,
         R"({"status":"OK","key":"zz","uid":")" + wrongKey.dataBlock + R"("})"},
        {"/token/get/", &DataServer::requestToken,
         R"({"status":"OK","token_key":")" + wrongKey.keyBlock + R"(","token":"0011","secret_token_key":"","secret_token":""})"},
    };
    // Pairs that decrypt to text no header line can carry count as pairs that do not decrypt.
    const std::string fine = "T-1";
    // Line breaks, a tab and the DEL character, then two texts over the length limit: 9000 is far
    // above it and 8193 is one above. The accepted 8192 is tried at the end of the test.
    const std::string unsendable[] = {"ab\ncd", "ab\rcd", "a\tb", "a\x7F", std::string(9000, 'k'), std::string(8193, 'k')};
    for (const std::string& text : unsendable) {
        cases.push_back({"/user/reg/", &DataServer::getServerUserId, pairReply({{"key", "uid", text}})});
        // The bad text is put in the secret here and in the token below, each time beside a good
        // partner. Either way neither may be stored: a reply is kept whole or not at all.
        cases.push_back({"/token/get/", &DataServer::requestToken,
                         pairReply({{"token_key", "token", fine}, {"secret_token_key", "secret_token", text}})});
        cases.push_back({"/token/get/", &DataServer::requestToken,
                         pairReply({{"token_key", "token", text}, {"secret_token_key", "secret_token", fine}})});
    }
    for (const Case& c : cases) {
        server.replyJson(apiPath(c.path), c.body);
        (ds()->*c.send)();
        ASSERT_TRUE(waitAlert()) << c.path;
        EXPECT_EQ(alertMessage(), "電波の良いところで、\n再試行して下さい。\n(NG_DECRYPT)");
        // The alert is closed without tapping its button, so the next waitAlert() waits for the
        // next case's alert and not for this one.
        layer->closeAlertPopup();
    }
    // Checked once after all the cases: a single wrong store in any of them would show here, since
    // nothing in the loop puts the old values back.
    EXPECT_EQ(DataUser::getInstance()->userInfo_get()["USER_ID"].asString(), "before");
    EXPECT_EQ(AppData::getString("accessToken"), "old");
    EXPECT_EQ(AppData::getString("secretToken"), "");
    EXPECT_TRUE(layer->events.empty());

    // The other side of the 8193 case: one character fewer is accepted and kept in full.
    const std::string longest(8192, 'k');
    server.replyJson(apiPath("/token/get/"), pairReply({{"token_key", "token", longest}, {"secret_token_key", "secret_token", fine}}));
    ds()->requestToken();
    ASSERT_TRUE(waitEvent("onGetRequestTokenComplere"));
    EXPECT_EQ(AppData::getString("accessToken"), longest) << "8 KiB is the longest kept";
}

TEST_F(ClientFrameTest, TokensGoToTheCredentialStoreOnly) {
    const std::string access = "ACCESS-7f3e9c";
    const std::string secret = "SECRET-a81b02";
    server.replyJson(apiPath("/token/get/"),
                     pairReply({{"token_key", "token", access}, {"secret_token_key", "secret_token", secret}}));
    testing::internal::CaptureStderr();
    ds()->requestToken();
    // The result is held until the capture has ended. A failing ASSERT_ at this point would leave
    // the test with stderr still captured.
    bool done = waitEvent("onGetRequestTokenComplere");
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done);
    EXPECT_EQ(engine::CredentialStore::getInstance()->get("accessToken"), access);
    EXPECT_EQ(engine::CredentialStore::getInstance()->get("secretToken"), secret);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("accessToken"), "");
    EXPECT_EQ(log.find(access), std::string::npos);
    // Nothing in the writable directory but the credential store holds them in clear.
    for (const std::string& file : engine::FileUtils::getInstance()->listFiles(writableDir())) {
        // Entries ending in a slash are directories and have no bytes to read.
        if (file.back() == '/') continue;
        std::string bytes = engine::FileUtils::getInstance()->getDataFromFile(file);
        // Finding the token in no file at all passes too, so the test does not require the store
        // to keep it in clear.
        if (bytes.find(access) != std::string::npos) {
            EXPECT_NE(file.find("cred"), std::string::npos) << file;
        }
    }
}

TEST_F(ClientFrameTest, KeysTheDiskRefusesHoldTheNextRequestAtTheSaveNoticeWhoseButtonSendsItOnceStored) {
    struct Hook {  // the disk refuses every replacement of the credential file while it lives
        Hook() { engine::CredentialStore::setWriteHookForTesting([](const std::string&) { return false; }); }
        // Clearing the hook in the destructor also covers an ASSERT_ that leaves the test early;
        // otherwise the refusal would carry over into later tests.
        ~Hook() { engine::CredentialStore::setWriteHookForTesting(nullptr); }
    };
    AppData::setString("accessToken", "OLD-token");
    // The old token must be on disk before the hook goes in, so that only the new keys are
    // refused.
    ASSERT_TRUE(engine::CredentialStore::getInstance()->waitUntilStored());
    server.replyJson(apiPath("/token/get/"),
                     pairReply({{"token_key", "token", "NEW-token"}, {"secret_token_key", "secret_token", "NEW-secret"}}));
    server.replyJson(apiPath("/user/login/"), R"({"status":"OK"})");
    // Held by pointer so that the refusal can be lifted halfway through the test with reset().
    auto hook = std::make_unique<Hook>();
    ds()->requestToken();
    // The token request still completes although its keys could not be written. The refusal only
    // shows when the next request is about to be sent.
    ASSERT_TRUE(waitEvent("onGetRequestTokenComplere"));

    // The next request would carry keys the disk does not hold: it never leaves, and the
    // save-failure notice (not the network alert) offers to try again.
    const std::string log = logUntilPopup([&] { ds()->postLoginInfo(); });
    ASSERT_TRUE(layer->isPopupOpen);
    EXPECT_EQ(layer->popupDescription["title"].asString(), "保存エラー");
    EXPECT_EQ(layer->popupDescription["positiveSelector"].asString(), Base::kStoreReplyAgain);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr);
    EXPECT_EQ(server.requestCount(apiPath("/user/login/")), 0u);
    EXPECT_NE(log.find("a request was not sent (the account's keys are not stored: "), std::string::npos) << log;
    EXPECT_NE(log.find("No space left on device"), std::string::npos) << log;
    EXPECT_EQ(log.find("NEW-token"), std::string::npos);

    // Room again: the button stores the keys and sends the request with them.
    hook.reset();
    tapNoticeOk();
    ASSERT_TRUE(waitEvent("onPostLoginInfoComplete"));
    EXPECT_EQ(server.requestCount(apiPath("/user/login/")), 1u);
    EXPECT_TRUE(contains(server.lastRequest(apiPath("/user/login/")).headerLines, authLine("NEW-token")));
    // Closing the store makes the next read go back to the file, so the value proves the key
    // reached the disk and not just memory.
    engine::CredentialStore::closeForRestart();
    EXPECT_EQ(AppData::getString("secretToken"), "NEW-secret");
}

TEST_F(ClientFrameTest, TokensAnUnreadableCredentialFileRefusesHoldTheChainAtTheNoticeWhoseButtonStoresThem) {
    auto* keys = engine::CredentialStore::getInstance();
    AppData::setString("accessToken", "OLD-token");
    ASSERT_TRUE(keys->waitUntilStored());
    server.replyJson(apiPath("/token/get/"),
                     pairReply({{"token_key", "token", "NEW-token"}, {"secret_token_key", "secret_token", "NEW-secret"}}));
    // A directory at the store's path makes reading the file fail. The order matters: the old
    // token is stored first, then the path is blocked, then the store is closed so that its next
    // use has to read again.
    testsupport::DirectoryInPlaceOf blocked(keys->storePath());
    engine::CredentialStore::closeForRestart();  // read again: it cannot be
    const std::string log = logUntilPopup([&] { ds()->requestToken(); });
    ASSERT_TRUE(layer->isPopupOpen);
    EXPECT_EQ(layer->popupDescription["message"].asString(), "端末に保存されたデータを読み込めませんでした。\nもう一度お試しください。");
    EXPECT_EQ(layer->popupDescription["positiveSelector"].asString(), Base::kStoreReplyAgain);
    EXPECT_NE(log.find("the account's keys were not stored (the credential file cannot be read: " + keys->storePath() +
                       ": Is a directory)"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("NEW-token"), std::string::npos);
    // Unlike a refused write, an unreadable file holds back the token event itself until the keys
    // are stored.
    EXPECT_EQ(count(layer->events, "onGetRequestTokenComplere"), 0);

    // The file readable again: the button stores both keys beside what it holds, and the chain goes on.
    blocked.restore();
    tapNoticeOk();
    ASSERT_TRUE(waitEvent("onGetRequestTokenComplere"));
    // Still one request: the button stores the keys from the reply already received and does not
    // ask the server for new ones.
    EXPECT_EQ(server.requestCount(apiPath("/token/get/")), 1u);
    engine::CredentialStore::closeForRestart();
    EXPECT_EQ(AppData::getString("accessToken"), "NEW-token");
    EXPECT_EQ(AppData::getString("secretToken"), "NEW-secret");
}

TEST_F(ClientFrameTest, NameCheckCodeShowsTheInvalidInputPopUpAndNoEvent) {
    server.replyJson(apiPath("/user/regcheck/"), R"({"status":"12112"})");
    ds()->checkUserRegWithName("bad");
    // The wait is on the pop-up's tag because this outcome raises no event to wait for.
    ASSERT_TRUE(runUntil([&] { return layer->getChildByTag(OverlayTag::kPopup) != nullptr; }));
    auto texts = textsUnder(layer->getChildByTag(OverlayTag::kPopup));
    EXPECT_TRUE(contains(texts, "入力エラー"));
    EXPECT_TRUE(contains(texts, "無効な文字が入力されています。"));
    EXPECT_TRUE(layer->events.empty());
}

TEST(ServerText, BodiesAreValidJsonWhateverTheTextHolds) {
    // The %s text goes in as it is, so an object stays an object, while the quotes around %i
    // belong to the template and make the number a string.
    EXPECT_EQ(DataServer::format(R"({"data":%s,"os":"%i"})", "{\"db\":{}}", 2), R"({"data":{"db":{}},"os":"2"})");
    EXPECT_EQ(servertext::jsonString("a\"b\\c\n\t\x01ち"), R"("a\"b\\c\n\t\u0001ち")");
    // quoted() writes a number as a string and number() writes it bare, so -3 gets quotes and 12
    // does not.
    EXPECT_EQ(servertext::JsonBody().text("k", "v").quoted("n", -3).number("m", 12).str(), R"({"k":"v","n":"-3","m":12})");
}

// The scheme is https when either the host or the switch asks for it. Of the three combinations
// tried, only an http host with the switch at 0 stays on http.
TEST_F(ClientFrameTest, ServerSwitchMayTurnTlsOnButNeverOff) {
    DataUser* user = DataUser::getInstance();
    Manager::setEnvHostsOverride("https://api.example", "", "");
    user->serverUseSsl = 0;
    EXPECT_EQ(Manager::getEnvApiUrl("/user/party/"), "https://api.example/api/v1/user/party/");
    EXPECT_EQ(Manager::getEnvOneTimeUrl(), "https://api.example/api/v1/resource/dl");
    Manager::setEnvHostsOverride("http://api.example", "", "");
    user->serverUseSsl = 1;
    EXPECT_EQ(Manager::getEnvApiUrl("/user/party/"), "https://api.example/api/v1/user/party/");
    EXPECT_EQ(Manager::getEnvOneTimeUrl(), "https://api.example/api/v1/resource/dl");
    user->serverUseSsl = 0;
    EXPECT_EQ(Manager::getEnvApiUrl("/x/"), "http://api.example/api/v1/x/");
}

// ------------------------------------------------------------------------------------ token replay

class ReplayTest : public NetTest {
protected:
    // The base set-up runs first, as the server and the stores are used right after it. The stored
    // token is OLD and a renewal gives NEW, so a request's header tells whether it left before or
    // after the renewal.
    void SetUp() override {
        NetTest::SetUp();
        AppData::setString("accessToken", "OLD");
        server.replyJson(apiPath("/token/get/"),
                         pairReply({{"token_key", "token", "NEW"}, {"secret_token_key", "secret_token", "S"}}));
    }
    // Initialised when the fixture is constructed, before SetUp() runs.
    const std::string party = apiPath("/user/party/");
};

TEST_F(ReplayTest, StaleTokenRenewsOnceAndSendsTheSameReportAgain) {
    server.replySequence(party, {ScriptedReply::json(R"({"status":"NG_TOKEN"})"), ScriptedReply::json(R"({"status":"OK"})")});
    ds()->postPartyInfo();
    ASSERT_TRUE(waitEvent("onPostPartyInfoComplete"));
    auto sent = server.requestsTo(party);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].header("AuthorizationOAuth"), authLine("OLD").substr(20));
    EXPECT_EQ(sent[1].header("AuthorizationOAuth"), authLine("NEW").substr(20));
    // The second request must repeat the first one's body exactly; only the token in its header
    // changes.
    EXPECT_EQ(sent[0].body, sent[1].body);
    EXPECT_EQ(server.requestCount(apiPath("/token/get/")), 1u);
    // The whole list is compared, which fixes the order and shows that the stale answer raised no
    // completion event of its own.
    EXPECT_EQ(layer->events, (std::vector<std::string>{"onGetRequestTokenComplere", "onPostPartyInfoComplete"}));
    // Zero means no request is waiting for a renewal, so a later token reply has nothing to send
    // again.
    EXPECT_EQ(ds()->pendingRequestKind, 0);
}

TEST_F(ReplayTest, SecondStaleTokenAfterRenewingEndsInTheAlert) {
    // This answer stays in place for every report, so the renewed token is refused as well.
    server.replyJson(party, R"({"status":"NG_TOKEN"})");
    ds()->postPartyInfo();
    ASSERT_TRUE(waitAlert());
    // Leaves time for an unwanted extra request to show up before the counts are taken. One
    // attempt is two reports with one renewal between them.
    settle();
    EXPECT_EQ(alertMessage(), "電波の良いところで、\n再試行して下さい。\n(NG_TOKEN)");
    EXPECT_EQ(server.requestCount(party), 2u);
    EXPECT_EQ(server.requestCount(apiPath("/token/get/")), 1u);

    // The player's retry is a new attempt: one more renewal, then the alert again.
    tapAlertOk();
    // The request count is part of the condition so that an alert left from the first round cannot
    // end the wait too soon.
    ASSERT_TRUE(runUntil([&] { return server.requestCount(party) == 4u && layer->getChildByTag(OverlayTag::kAlert); }));
    settle();
    EXPECT_EQ(server.requestCount(party), 4u);
    EXPECT_EQ(server.requestCount(apiPath("/token/get/")), 2u);
    EXPECT_EQ(count(layer->events, "onPostPartyInfoComplete"), 0);
}

// The report is refused, and then the renewal itself fails with a 500. The alert's button repeats
// the token request, and once that succeeds the recorded kind says which report to send again.
TEST_F(ReplayTest, FailedTokenRequestKeepsTheKindForItsRetry) {
    server.replySequence(party, {ScriptedReply::json(R"({"status":"NG_TOKEN"})"), ScriptedReply::json(R"({"status":"OK"})")});
    server.replySequence(apiPath("/token/get/"),
                         {ScriptedReply::json("", 500),
                          ScriptedReply::json(pairReply({{"token_key", "token", "NEW"}, {"secret_token_key", "secret_token", "S"}}))});
    ds()->postPartyInfo();
    ASSERT_TRUE(waitAlert());
    EXPECT_EQ(ds()->pendingRequestKind, RequestKind::kPostPartyInfo);
    tapAlertOk();
    ASSERT_TRUE(waitEvent("onPostPartyInfoComplete"));
    // One refused report and one replay. Had the button sent the report as well, there would be
    // three.
    EXPECT_EQ(server.requestCount(party), 2u);
}

TEST_F(ReplayTest, AnotherCompletionInBetweenClearsTheRecordedKind) {
    // The client sends in order: the login reply arrives after the stale-token answer and before
    // the token reply.
    server.replyJson(party, R"({"status":"NG_TOKEN"})");
    server.replyJson(apiPath("/user/login/"), R"({"status":"OK"})");
    ds()->postPartyInfo();
    ds()->postLoginInfo();
    ASSERT_TRUE(waitEvent("onGetRequestTokenComplere"));
    settle();
    // The login completion clears the recorded kind, so when the token reply arrives there is no
    // report to repeat and no party event follows.
    EXPECT_EQ(layer->events, (std::vector<std::string>{"onPostLoginInfoComplete", "onGetRequestTokenComplere"}));
    EXPECT_EQ(server.requestCount(party), 1u);  // nothing re-run
    // Dropping the replay does not drop the renewal: the new token is stored for later requests.
    EXPECT_EQ(AppData::getString("accessToken"), "NEW");
}

}  // namespace
