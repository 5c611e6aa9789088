// The present-code entry against the loopback "/present/code/": the edit box, the trimmed code,
// the local check for a code already in the present box (bound values), the accepted present's
// row in the real encrypted database, the server's refusals, and a failed write that keeps the
// present and writes it again from the retry pop-up.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/Scene.h"
#include "widgets/NodeCommonCodeInput.h"

namespace {

using namespace widgettest;
using nlohmann::json;

// The same path scripts the loopback server's reply, counts its requests and fetches the last one.
constexpr const char* kCodePath = "/api/v1/present/code/";

// Builds the server's acceptance. The code is a parameter so that a test can answer with another
// spelling than the one typed. Numbers travel as JSON strings, so "itemnum" "50" has to come out
// of the database as 50.
std::string accepted(const std::string& code) {
    return json{{"status", "OK"},    {"id", "31"},       {"code", code},     {"title", "合言葉プレゼント"},
                {"message", "お礼"}, {"itemtype", "0"}, {"itemid", "2"}, {"itemnum", "50"}, {"once", "1"}}
        .dump();
}

// Opens the entry through the scene as a hosted panel, then drives it directly: a test scripts a
// reply, send() types and submits, and the checks read the request count, the description of the
// layer's pop-up and the userPresent rows.
class CodeInputTest : public ServerWidgetTest {
protected:
    void SetUp() override {
        ServerWidgetTest::SetUp();
        writePackaged("image/another/popup_code3.png", 500, 300);
        writePackaged("image/system/btn_ok.png", 80, 40);
        // The scene passes the server's acceptance on to the open entry, as its hosts do.
        layer->onEvent = [this](const std::string& event) {
            // The panel is looked up at each event, so the event is dropped when no entry is
            // hosted any more.
            if (event == "onSearchServerPresentCodeComplete")
                if (BaseNode* panel = layer->getHostedPanel(OverlayTag::kCodeInput)) panel->eventFromView(event, nullptr);
        };
        layer->showCodeInputPopup();
        entry = dynamic_cast<NodeCommonCodeInput*>(layer->getHostedPanel(OverlayTag::kCodeInput));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use entry
        // without a null check.
        ASSERT_NE(entry, nullptr);
    }
    void TearDown() override {
        // The hook is static and outlives the fixture. Clearing it here keeps a test that stopped
        // early at an ASSERT from making the inserts of later tests fail.
        userdb::UserDb::setStatementHookForTesting(nullptr);
        ServerWidgetTest::TearDown();
    }
    // Calls the send handler without waiting, which suits the cases where no request is expected.
    void send(const std::string& typed) {
        entry->editBox->replaceText(typed);
        entry->onSend(nullptr);
    }
    // Sends the code and waits for the server's answer to have run.
    void sendAndSettle(const std::string& typed) {
        // The count is taken before sending, so the helper also works repeatedly in one test: on a
        // second send it goes from 1 and waits for 2.
        const size_t before = server.requestCount(kCodePath);
        send(typed);
        ASSERT_TRUE(runUntil([&] { return server.requestCount(kCodePath) > before; }));
        settle();
    }
    // A present box row whose EVENT_ID holds the code. Its STATUS is 1, while a newly accepted
    // present is stored with 0.
    static Record codePresent(const std::string& code) {
        return {{"EVENT", "CODE"}, {"EVENT_ID", code}, {"TITLE", "t"},   {"MESSAGE", "m"},
                {"ITEM_TYPE", "0"}, {"ITEM_ID", "2"},   {"ITEM_NUM", "1"}, {"STATUS", "1"},
                {"SYSTEM_FIRST_TIME", "1"}, {"SYSTEM_ACCESS_TIME", "1"}};
    }
    // Reads the description kept by the layer, not the drawn nodes, so the tests check popupUp()
    // separately.
    std::string popup(const char* key) const { return records::textOf(layer->popupDescription, key); }
    bool popupUp() const { return layer->getChildByTag(OverlayTag::kPopup) != nullptr; }
    // The pop-up's OK button, once its pop-in has run.
    void tapPopupOk() {
        step(8);
        // The tap goes to a fixed point on the screen, so every test using this helper depends on
        // the OK button staying there.
        tap(568, 130);
    }

    // A plain pointer that owns nothing. Once the panel has been removed it must not be used,
    // unless a RefPtr holds the node as in the close button test.
    NodeCommonCodeInput* entry = nullptr;
};

TEST_F(CodeInputTest, TheEditBoxTakesTwentyCharactersOnTheEmailKeyboard) {
    engine::ui::EditBox* box = entry->editBox;
    EXPECT_TRUE(box->isKeyboardOpen());
    EXPECT_EQ(box->getMaxLength(), 20);
    EXPECT_EQ(box->getInputMode(), engine::ui::EditBox::InputMode::EMAIL_ADDRESS);
    EXPECT_EQ(box->getReturnType(), engine::ui::EditBox::KeyboardReturnType::DONE);
    EXPECT_EQ(box->getPlaceHolder(), "ここに入力してください");
    // Twenty-six letters are typed and the box cuts them after "t", the twentieth.
    box->typeText("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(box->getText(), "abcdefghijklmnopqrst");
}

TEST_F(CodeInputTest, TheTrimmedCodeIsPostedAsJson) {
    server.replyJson(kCodePath, R"({"status":"NG_CODE"})");
    sendAndSettle("  ABC  ");
    const auto request = server.lastRequest(kCodePath);
    EXPECT_EQ(request.method, "POST");
    // Parsed values are compared, so spacing in the body does not matter, but any additional field
    // would fail.
    EXPECT_EQ(json::parse(request.body), (json{{"presentcode", "ABC"}}));
    EXPECT_EQ(soundCount("se_btn_positive"), 1);
}

TEST_F(CodeInputTest, ACodeAlreadyInTheBoxIsRefusedWithoutARequest) {
    ASSERT_TRUE(du()->userPresent_insert(codePresent("ABC")));
    // The stored code is "ABC", so the lookup can only match if the typed text is trimmed first.
    send(" ABC\t");
    // Gives a request sent by mistake the time to arrive before the count is checked.
    settle();
    EXPECT_EQ(server.requestCount(kCodePath), 0u);
    ASSERT_TRUE(popupUp());
    EXPECT_EQ(popup("type"), "0");
    EXPECT_EQ(popup("title"), "合言葉入力");
    EXPECT_EQ(popup("message"), "合言葉が正しくありません");
    // The local refusal names the same selector as a delivered present, while a refusal by the
    // server names none.
    EXPECT_EQ(popup("positiveSelector"), "onPresentCodeReceived");
}

TEST_F(CodeInputTest, AnAcceptedCodeStoresTheServersPresent) {
    // The server answers "abc" to a typed "ABC". The row has to carry the server's spelling, and
    // the lookup for "ABC" further down must find nothing.
    server.replyJson(kCodePath, accepted("abc"));
    sendAndSettle("ABC");
    const RecordList rows = du()->userPresent_get("CODE", "abc");
    ASSERT_EQ(rows.size(), 1u);
    const Record& row = rows[0];
    const int now = static_cast<int>(engine::Clock::now());
    EXPECT_EQ(records::textOf(row, "TITLE"), "合言葉プレゼント");
    EXPECT_EQ(records::textOf(row, "MESSAGE"), "お礼");
    EXPECT_EQ(records::intOf(row, "ITEM_TYPE"), 0);
    EXPECT_EQ(records::intOf(row, "ITEM_ID"), 2);
    EXPECT_EQ(records::intOf(row, "ITEM_NUM"), 50);
    EXPECT_EQ(records::intOf(row, "STATUS"), 0);
    // The row was stamped before this test read the clock, hence the margin of two seconds. The
    // two times inside the row must match exactly.
    EXPECT_NEAR(records::intOf(row, "SYSTEM_FIRST_TIME"), now, 2);
    EXPECT_EQ(records::intOf(row, "SYSTEM_ACCESS_TIME"), records::intOf(row, "SYSTEM_FIRST_TIME"));
    EXPECT_TRUE(du()->userPresent_get("CODE", "ABC").empty());
    ASSERT_TRUE(popupUp());
    EXPECT_EQ(popup("message"), "プレゼントBOXにプレゼントをお届けしました。");
    EXPECT_EQ(popup("positiveSelector"), "onPresentCodeReceived");

    // Its OK tells the scene, which closes the entry.
    layer->onEvent = [this](const std::string& event) {
        // This handler replaces the forwarding one from SetUp, which has done its work by now
        // because the acceptance has already been handled.
        if (event == "onPresentCodeReceived") layer->closeCodeInputPopup();
    };
    tapPopupOk();
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kCodeInput), nullptr);
}

TEST_F(CodeInputTest, BlankCodesAndTheReturnKeySendNothing) {
    send(" \t\n ");
    // A valid code is put in the box first, so that only the return key, not blank text, can be
    // the reason that nothing is sent.
    entry->editBox->replaceText("ABC");
    entry->editBox->pressReturn();
    settle();
    EXPECT_EQ(server.requestCount(kCodePath), 0u);
    EXPECT_EQ(soundCount("se_btn_positive"), 0);
    EXPECT_FALSE(popupUp());
}

TEST_F(CodeInputTest, AServerRefusalLeavesTheEntryOpen) {
    // Both refusals run against the same entry, which also shows that a second code can be sent
    // after the first was refused.
    for (const char* status : {"NG_CODE", "NG_ONCE"}) {
        server.replyJson(kCodePath, json{{"status", status}}.dump());
        sendAndSettle("XYZ");
        ASSERT_TRUE(popupUp()) << status;
        EXPECT_EQ(popup("title"), "合言葉入力");
        EXPECT_EQ(popup("message"), "合言葉が正しくありません");
        // With no selector the OK just closes the pop-up, and the entry stays hosted for another
        // try.
        EXPECT_EQ(popup("positiveSelector"), "");
        tapPopupOk();
        EXPECT_FALSE(popupUp());
        EXPECT_EQ(layer->getHostedPanel(OverlayTag::kCodeInput), entry);
        EXPECT_TRUE(du()->userPresent_get("CODE", "XYZ").empty());
    }
    EXPECT_EQ(std::count(layer->events.begin(), layer->events.end(), "onSearchServerPresentCodeComplete"), 0);
}

TEST_F(CodeInputTest, QuotesAndSemicolonsAreBoundAndPostedAsAJsonString) {
    // If the typed text were pasted into the lookup, the quote after zz would end the value and
    // the stored "zz" row would match. The code would then be refused locally, and sendAndSettle()
    // would wait in vain for a request.
    ASSERT_TRUE(du()->userPresent_insert(codePresent("zz")));
    server.replyJson(kCodePath, R"({"status":"NG_CODE"})");
    const std::string typed = "zz' OR '1'='1;\"";
    sendAndSettle(typed);
    // The text has 15 characters, so the limit of 20 leaves it whole.
    EXPECT_EQ(json::parse(server.lastRequest(kCodePath).body).at("presentcode"), typed.substr(0, 20));
    EXPECT_EQ(du()->userPresent_get("CODE", "zz").size(), 1u);
}

TEST_F(CodeInputTest, AFailedWriteKeepsThePresentAndItsOkWritesItAgain) {
    // The hook sees the text of each statement, and returning false makes that statement fail.
    // Only inserts into userPresent are hit, so the lookups in this test still work.
    userdb::UserDb::setStatementHookForTesting(
        [](const std::string& sql) { return sql.find("INSERT INTO userPresent") == std::string::npos; });
    server.replyJson(kCodePath, accepted("abc"));
    sendAndSettle("abc");
    EXPECT_TRUE(du()->userPresent_get("CODE", "abc").empty());
    ASSERT_TRUE(popupUp());
    EXPECT_EQ(popup("title"), "合言葉入力");
    EXPECT_EQ(popup("message"), "プレゼントの保存に失敗しました。");
    // The entry holds the present in memory, which lets the retry write it without asking the
    // server again.
    EXPECT_FALSE(entry->keptPresent.empty());

    // Still failing: the same message again, nothing lost.
    tapPopupOk();
    ASSERT_TRUE(popupUp());
    EXPECT_EQ(popup("message"), "プレゼントの保存に失敗しました。");

    // From here inserts succeed, so the next OK completes the write.
    userdb::UserDb::setStatementHookForTesting(nullptr);
    tapPopupOk();
    settle();
    EXPECT_EQ(server.requestCount(kCodePath), 1u);  // no new request
    EXPECT_EQ(du()->userPresent_get("CODE", "abc").size(), 1u);
    ASSERT_TRUE(popupUp());
    EXPECT_EQ(popup("message"), "プレゼントBOXにプレゼントをお届けしました。");
    // The kept present is dropped once its row is stored.
    EXPECT_TRUE(entry->keptPresent.empty());
}

TEST_F(CodeInputTest, TheCloseButtonSendsItsEvent) {
    engine::RefPtr<NodeCommonCodeInput> keep(entry);  // it detaches itself
    entry->onBack(nullptr);
    // The second press must be ignored: the event is expected exactly once.
    entry->onBack(nullptr);
    // Half a second lets the closing finish before the parent is checked.
    stepSeconds(0.5);
    EXPECT_EQ(std::count(layer->events.begin(), layer->events.end(), "onCloseCodeInput"), 1);
    EXPECT_EQ(entry->getParent(), nullptr);
}

}  // namespace
