// The player's PIN: "/user/pin/" with the header line and no body, the kept PIN, the event and
// then the PIN pop-up, the refusal of the pop-up over another one, the alert with its retry and
// the way home, and the replay after a stale token.
#include <gtest/gtest.h>

#include "NetFixture.h"
#include "app/AppData.h"
#include "framework/Base.h"
#include "support/PlayerFrameFixture.h"

namespace {

using namespace nettest;
using testsupport::ScriptedReply;

// The user ID is there because the pop-up shows it next to the PIN, and the old token so that a
// renewal has something to replace.
class PinTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        setUserInfo({{"USER_ID", "U0042"}});
        AppData::setString("accessToken", "OLD");
    }
    const std::string pin = apiPath("/user/pin/");
};

TEST_F(PinTest, PinIsKeptThenTheEventThenThePopup) {
    server.replyJson(pin, R"({"status":"OK","pin":"1234"})");
    std::vector<bool> popupAtEvent;
    // The order can be seen only from inside the event: by the time settle() returns, the pop-up
    // is up whichever came first.
    layer->onEvent = [&](const std::string&) {
        popupAtEvent.push_back(layer->getChildByTag(OverlayTag::kUserPinCode) != nullptr);
    };
    layer->getUserPinCode();
    ASSERT_TRUE(waitEvent("onGetPinComplete"));
    settle();
    auto sent = server.requestsTo(pin);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, "");
    EXPECT_TRUE(sent[0].hasHeader("AuthorizationOAuth"));
    EXPECT_EQ(ds()->getSavedPin(), "1234");
    EXPECT_EQ(layer->events, std::vector<std::string>{"onGetPinComplete"});
    EXPECT_EQ(popupAtEvent, std::vector<bool>{false});  // the pop-up comes after the event
    engine::Node* popup = layer->getChildByTag(OverlayTag::kUserPinCode);
    ASSERT_NE(popup, nullptr);
    // The player's ID comes first, then the PIN from the reply.
    EXPECT_EQ(testsupport::labelTexts(popup), (std::vector<std::string>{"U0042", "1234"}));
    EXPECT_TRUE(AppData::getBool("isShowPinCodePop"));
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr);
}

TEST_F(PinTest, AnotherPopupOpenStillGetsTheEventButNoPinPopup) {
    server.replyJson(pin, R"({"status":"OK","pin":"5678"})");
    // Opened before the request, so it already holds the screen when the PIN arrives. The PIN is
    // kept and reported; just the display is refused, and the flag that marks it as shown stays
    // false.
    layer->showPopup({{"type", 0}, {"title", "t"}, {"message", "m"}, {"positiveSelector", "p"}});
    layer->getUserPinCode();
    ASSERT_TRUE(waitEvent("onGetPinComplete"));
    settle();
    EXPECT_EQ(ds()->getSavedPin(), "5678");
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kUserPinCode), nullptr);
    EXPECT_FALSE(AppData::getBool("isShowPinCodePop"));
}

TEST_F(PinTest, ReplyWithoutATextPinKeepsTheEmptyText) {
    for (const char* body : {R"({"status":"OK"})", R"({"status":"OK","pin":1234})"}) {
        // A leftover value shows that the reply really overwrites the PIN: a missing one and the
        // number 1234 both end as the empty text, not as "old" or "1234".
        ds()->savedPin = "old";
        server.replyJson(pin, body);
        layer->events.clear();
        layer->getUserPinCode();
        ASSERT_TRUE(waitEvent("onGetPinComplete")) << body;
        settle();
        EXPECT_EQ(ds()->getSavedPin(), "") << body;
        ASSERT_NE(layer->getChildByTag(OverlayTag::kUserPinCode), nullptr) << body;
        // Closed so that the next round's check finds a pop-up of its own.
        layer->closeUserPinCodePop();
    }
}

TEST_F(PinTest, FailedRequestOffersTheRetryAndTheWayHome) {
    // The first request gets status 500 and the second the PIN, so the event below can come only
    // from the retry.
    server.replySequence(pin, {ScriptedReply::json("", 500), ScriptedReply::json(R"({"status":"OK","pin":"1"})")});
    layer->getUserPinCode();
    ASSERT_TRUE(waitAlert());
    settle();
    EXPECT_FALSE(testsupport::spritesOf(layer->getChildByTag(OverlayTag::kAlert), "image/system/btn_home.png").empty());
    // A failed request reports nothing; the event waits for the retry to succeed.
    EXPECT_TRUE(layer->events.empty());
    tapAlertOk();
    ASSERT_TRUE(waitEvent("onGetPinComplete"));
    settle();
    EXPECT_EQ(server.requestCount(pin), 2u);
    EXPECT_NE(layer->getChildByTag(OverlayTag::kUserPinCode), nullptr);
}

TEST_F(PinTest, StaleTokenRenewsAndSendsThePinRequestAgain) {
    // A replay has to get from the kind of a request back to the method that sends it, so this
    // mapping is checked by itself first.
    EXPECT_EQ(DataServer::senderOfKind(RequestKind::kGetPin), &DataServer::getPin);
    server.replyJson(apiPath("/token/get/"),
                     pairReply({{"token_key", "token", "NEW"}, {"secret_token_key", "secret_token", "S"}}));
    server.replySequence(
        pin, {ScriptedReply::json(R"({"status":"NG_TOKEN"})"), ScriptedReply::json(R"({"status":"OK","pin":"9"})")});
    layer->getUserPinCode();
    ASSERT_TRUE(waitEvent("onGetPinComplete"));
    settle();
    auto sent = server.requestsTo(pin);
    ASSERT_EQ(sent.size(), 2u);
    // The second request must be signed anew: an unchanged header would mean that the old one was
    // sent again as it stood.
    EXPECT_NE(sent[0].header("AuthorizationOAuth"), sent[1].header("AuthorizationOAuth"));
    EXPECT_EQ(sent[1].body, "");
    EXPECT_EQ(layer->events, (std::vector<std::string>{"onGetRequestTokenComplere", "onGetPinComplete"}));
    EXPECT_EQ(ds()->getSavedPin(), "9");
}

}  // namespace
