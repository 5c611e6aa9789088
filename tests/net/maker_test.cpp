// The chart-maker tool server against the loopback server: the four addresses, the lists, the
// chart and sound-bank files under "resource/" with plain names only, the transport failures that
// send their event, the stale token without a replay, and the scheme of the maker address.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "NetFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/FileUtils.h"

namespace {

using namespace nettest;
using nlohmann::json;
using testsupport::ScriptedReply;

// The parts after "quorvane/" follow the settings written in SetUp(): "M" is selectedMaker, "C"
// selectedExcel and "A" selectedAcb. A changed setting needs its path changed too, or sendTo()
// waits for a request that goes elsewhere.
constexpr const char* kMakerList = "/maker/list/quorvane";
constexpr const char* kExcelList = "/maker/list/quorvane/M/";
constexpr const char* kExcel = "/maker/detail/quorvane/M/C";
constexpr const char* kAcb = "/maker/acb/quorvane/M/A";

// The maker senders take no arguments, so the selection they work on is put into AppData before a
// test body runs. A test that changes one of these settings has to write it back before a later
// step relies on the old selection.
class MakerTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        AppData::setString("selectedMaker", "M");
        AppData::setString("selectedExcel", "C");
        // The two stamps differ so that a mix-up shows: 1234 has to turn up under "se_C" once the
        // chart is written, 5678 under "sa_bank" once the sound bank is.
        AppData::setInt("selectedModified", 1234);
        AppData::setString("selectedAcb", "A");
        AppData::setString("selectedAcbName", "bank");
        AppData::setInt("selectedAcbModified", 5678);
    }
    testsupport::ReceivedRequest sendTo(const char* path, void (DataServer::*send)()) {
        // Taken before the send, because tests ask the same path several times: with 2 requests
        // already counted, the wait below ends at 3 and not on an old one.
        size_t before = server.requestCount(path);
        (ds()->*send)();
        // EXPECT and not ASSERT: the fatal forms need a function returning void, and this one
        // returns the request.
        EXPECT_TRUE(runUntil([&] { return server.requestCount(path) > before; })) << path;
        // The request's arrival says nothing about its reply. Without this wait the caller could
        // look at lists, files and events before the reply has been handled.
        settle();
        return server.lastRequest(path);
    }
    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
    // Every file below "resource/".
    std::vector<std::string> resourceFiles() const { return files()->listFiles(resourceDir()); }
};

TEST_F(MakerTest, FourRequestsGoToTheMakerAddressWithAnEmptyObject) {
    struct Case {
        const char* path;
        void (DataServer::*send)();
        const char* event;
    } cases[] = {
        {kMakerList, &DataServer::getMakerList, "onGetMakerListComplete"},
        {kExcelList, &DataServer::getMakerExcelList, "onGetMakerExcelListComplete"},
        {kExcel, &DataServer::getMakerExcelData, "onGetMakerExcelDataComplete"},
        {kAcb, &DataServer::getMakerAcb, "onGetMakerAcbComplete"},
    };
    for (const Case& c : cases) {
        // One body serves all four senders: the list senders get by without a "list", the chart
        // sender finds a plain file name, and the sound-bank sender takes the text itself as the
        // bank, since it is not blank.
        server.replyJson(c.path, R"({"status":"OK","filename":"chart.plist"})");
        auto sent = sendTo(c.path, c.send);
        EXPECT_EQ(sent.method, "POST") << c.path;
        EXPECT_EQ(sent.body, "{}") << c.path;
        EXPECT_TRUE(sent.hasHeader("AuthorizationOAuth")) << c.path;
        EXPECT_EQ(layer->events.back(), c.event) << c.path;
    }
}

TEST_F(MakerTest, ListsKeepTheirRowsInReplyOrder) {
    server.replyJson(kMakerList, R"({"status":"OK","makerList":1,"list":[{"folder":"M","lastupdate":"2024-05-01"},)"
                                 R"({"folder":2,"lastupdate":"x"}]})");
    sendTo(kMakerList, &DataServer::getMakerList);
    // The event depends on the reply: the bare one in the test above ended in
    // "onGetMakerListComplete", this one with "makerList" and rows ends in
    // "onGetExcelListComplete".
    EXPECT_EQ(layer->events.back(), "onGetExcelListComplete");
    // The second row's folder is the number 2 where a text is expected. It becomes the empty text,
    // and the row stays in the list.
    EXPECT_EQ(ds()->getMakerListData(),
              (RecordList{{{"folder", "M"}, {"lastupdate", "2024-05-01"}}, {{"folder", ""}, {"lastupdate", "x"}}}));

    server.replyJson(kExcelList, R"({"status":"OK","list":[{"folder":"M","filename":"C","acb":"A","acbName":"bank",)"
                                 R"("lastupdate":"d","modified":1234,"acbModified":"5678"}]})");
    sendTo(kExcelList, &DataServer::getMakerExcelList);
    // Numbers are held to their type as well: "modified" arrives as the number 1234 and is kept,
    // while "acbModified" arrives as the text "5678" and becomes 0 instead of being converted.
    EXPECT_EQ(ds()->getMakerExcelListData(),
              (RecordList{{{"folder", "M"}, {"filename", "C"}, {"acb", "A"}, {"acbName", "bank"}, {"lastupdate", "d"},
                           {"modified", 1234}, {"acbModified", 0}}}));

    // A transport failure: the chart list empties and its event is sent; the maker list keeps its
    // rows behind the network-error alert.
    server.reply(kExcelList, ScriptedReply::json(std::string(4000, ' ')).dropped());
    sendTo(kExcelList, &DataServer::getMakerExcelList);
    EXPECT_TRUE(ds()->getMakerExcelListData().empty());
    EXPECT_EQ(layer->events.back(), "onGetMakerExcelListComplete");
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr);
    server.reply(kMakerList, ScriptedReply::json(std::string(4000, ' ')).dropped());
    sendTo(kMakerList, &DataServer::getMakerList);
    ASSERT_TRUE(waitAlert());
    EXPECT_EQ(ds()->getMakerListData().size(), 2u);
}

TEST_F(MakerTest, ChartIsWrittenAsAPropertyListUnderAPlainNameOnly) {
    server.replyJson(kExcel, R"({"status":"OK","json":"AB01","c":"CD02","filename":"song.plist"})");
    sendTo(kExcel, &DataServer::getMakerExcelData);
    const engine::ValueMap chart = files()->getValueMapFromFile(resourceDir() + "song.plist");
    // The three are "json", "c" and "filename"; the reply's "status" does not go into the file.
    ASSERT_EQ(chart.size(), 3u);
    EXPECT_EQ(chart.at("json").asString(), "AB01");
    EXPECT_EQ(chart.at("c").asString(), "CD02");
    EXPECT_EQ(chart.at("filename").asString(), "song.plist");
    // The key is "se_" and the selected chart "C", not the reply's "song.plist", and the value is
    // selectedModified, which the reply does not contain.
    EXPECT_EQ(AppData::getInt("se_C"), 1234);

    // A name that is not one plain file writes nothing and leaves the setting; the tool goes on.
    AppData::setInt("se_C", 0);
    // Compared as a whole after each bad name, so a file written under an unexpected name shows
    // too. The setting was put to 0 first, as a leftover 1234 would hide a wrong update.
    const std::vector<std::string> before = resourceFiles();
    for (const char* name : {"../x", "a/b", "", "..", ".", "a\\b", "/abs"}) {
        server.replyJson(kExcel, json{{"status", "OK"}, {"json", "AB01"}, {"c", "CD02"}, {"filename", name}}.dump());
        sendTo(kExcel, &DataServer::getMakerExcelData);
        EXPECT_EQ(layer->events.back(), "onGetMakerExcelDataComplete") << name;
        EXPECT_EQ(AppData::getInt("se_C"), 0) << name;
        EXPECT_EQ(resourceFiles(), before) << name;
    }
    // "../x" would land here, one level above "resource/", where the listing compared in the loop
    // does not look.
    EXPECT_FALSE(files()->isFileExist(writableDir() + "x"));

    // A transport failure sends the event and writes nothing; another status is the alert.
    server.reply(kExcel, ScriptedReply::json(std::string(4000, ' ')).dropped());
    sendTo(kExcel, &DataServer::getMakerExcelData);
    EXPECT_EQ(layer->events.back(), "onGetMakerExcelDataComplete");
    EXPECT_EQ(AppData::getInt("se_C"), 0);
    // The reply carries a plain, usable file name, so it is the status alone that keeps "y.plist"
    // from being written.
    server.replyJson(kExcel, R"({"status":"NG_FILE","filename":"y.plist"})");
    sendTo(kExcel, &DataServer::getMakerExcelData);
    EXPECT_EQ(alertMessage(), "電波の良いところで、\n再試行して下さい。\n(NG_FILE)");
    EXPECT_FALSE(files()->isFileExist(resourceDir() + "y.plist"));
}

TEST_F(MakerTest, SoundBankIsWrittenAsReceived) {
    server.reply(kAcb, ScriptedReply::text(" \nAB\n"));
    sendTo(kAcb, &DataServer::getMakerAcb);
    // The blank and the line breaks around "AB" come back untouched: the check for blank replies
    // must not trim what is stored. The file is named by selectedAcb, while the setting below is
    // named by selectedAcbName.
    EXPECT_EQ(files()->getDataFromFile(resourceDir() + "A"), " \nAB\n");
    EXPECT_EQ(AppData::getInt("sa_bank"), 5678);
    EXPECT_EQ(layer->events.back(), "onGetMakerAcbComplete");

    // Nothing but blanks, or nothing at all: the alert, whose retry asks again.
    AppData::setInt("sa_bank", 0);
    for (const char* body : {"", " \r\n\t"}) {
        server.reply(kAcb, ScriptedReply::text(body));
        sendTo(kAcb, &DataServer::getMakerAcb);
        ASSERT_TRUE(waitAlert());
        EXPECT_EQ(alertMessage(), "電波の良いところで、\n再試行して下さい。");
        // waitAlert() is content with an alert that is already open, so this one has to go before
        // the next body is tried.
        layer->closeAlertPopup();
    }
    // The bank stored at the start survives both blank replies; the next reply with content, "CD",
    // then replaces it whole.
    EXPECT_EQ(files()->getDataFromFile(resourceDir() + "A"), " \nAB\n");
    server.reply(kAcb, ScriptedReply::text("CD"));
    sendTo(kAcb, &DataServer::getMakerAcb);
    EXPECT_EQ(files()->getDataFromFile(resourceDir() + "A"), "CD");
    EXPECT_EQ(AppData::getInt("sa_bank"), 5678);

    // A selection that is not a plain file name writes nothing.
    AppData::setInt("sa_bank", 0);
    AppData::setString("selectedAcb", "a/b");
    // The slash goes into the address as it is, so the request is still sent and needs a reply of
    // its own. The name is refused when the bank is to be stored, and the event comes all the
    // same.
    server.reply("/maker/acb/quorvane/M/a/b", ScriptedReply::text("EF"));
    sendTo("/maker/acb/quorvane/M/a/b", &DataServer::getMakerAcb);
    EXPECT_EQ(layer->events.back(), "onGetMakerAcbComplete");
    EXPECT_EQ(AppData::getInt("sa_bank"), 0);
    EXPECT_FALSE(files()->isFileExist(resourceDir() + "a/b"));

    // A transport failure sends the event without an alert.
    AppData::setString("selectedAcb", "A");
    server.reply(kAcb, ScriptedReply::text(std::string(4000, 'z')).dropped());
    // The previous step ended in the same event, so the last entry alone would prove nothing; the
    // count has to grow by exactly one.
    const size_t events = layer->events.size();
    sendTo(kAcb, &DataServer::getMakerAcb);
    EXPECT_EQ(layer->events.size(), events + 1);
    EXPECT_EQ(layer->events.back(), "onGetMakerAcbComplete");
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr);
    EXPECT_EQ(files()->getDataFromFile(resourceDir() + "A"), "CD");
}

TEST_F(MakerTest, StaleTokenEndsInATokenRequestAndNothingSentAgain) {
    server.replyJson(apiPath("/token/get/"),
                     pairReply({{"token_key", "token", "NEW"}, {"secret_token_key", "secret_token", "S"}}));
    server.replyJson(kExcelList, R"({"status":"NG_TOKEN"})");
    // Called directly and not through sendTo(), because the end to wait for here is the token's
    // event, which comes after a second request.
    ds()->getMakerExcelList();
    ASSERT_TRUE(waitEvent("onGetRequestTokenComplere"));
    settle();
    // The list path would answer NG_TOKEN again and again, so a replay would raise this count.
    // settle() comes first to give such a replay time to arrive.
    EXPECT_EQ(server.requestCount(kExcelList), 1u);
    EXPECT_EQ(server.requestCount(apiPath("/token/get/")), 1u);
    EXPECT_EQ(layer->events, std::vector<std::string>{"onGetRequestTokenComplere"});
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr);
}

TEST_F(MakerTest, MakerAddressTakesTheApiSchemeAndNeverLosesTls) {
    DataUser* user = DataUser::getInstance();
    // The setting can raise "http" to "https" but not lower it: with useSsl 0 a plain host stays
    // plain, and a host given as "https" keeps its scheme.
    struct Case {
        const char* host;
        int useSsl;
        const char* url;
    } cases[] = {
        {"http://maker.example", 1, "https://maker.example/maker/list/quorvane"},
        {"http://maker.example", 0, "http://maker.example/maker/list/quorvane"},
        {"https://maker.example", 0, "https://maker.example/maker/list/quorvane"},
    };
    for (const Case& c : cases) {
        Manager::setEnvHostsOverride(c.host, "", "");
        user->serverUseSsl = c.useSsl;
        EXPECT_EQ(Manager::getEnvMakerUrl("/list/quorvane"), c.url) << c.host << " " << c.useSsl;
    }
    // DataUser is a singleton and TearDown() does not touch this field, so it is put back by hand.
    // The checks above are non-fatal, which means this line is reached even when one fails.
    user->serverUseSsl = 0;
}

}  // namespace
