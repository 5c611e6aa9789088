// Player profiles and the violation report: the own profile's counters and the profile it fills
// before the reply, the profile reply read as texts, the delivery of the three events to the
// scene and then the open profile panel (the word check's too), and the report's notice.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "NetFixture.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "framework/BaseNode.h"
#include "platform/Scene.h"
#include "support/Harness.h"

namespace {

using namespace nettest;
using testsupport::ScriptedReply;

// Fixture for the profile requests. It starts each test with no song records and a known comment,
// and can hang a recording panel where the open profile would be, so that tests can compare what
// the scene and the panel received and in which order.
class ProfileTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // The own profile's counters are worked out from the song records, so leftovers here would
        // change the expected numbers.
        userdb::UserDb::write("DELETE FROM userMusic");
        setUserInfo({{"COMMENT", "よろしくお願いします"}, {"PLATE_ID", "0"}});
    }
    // A panel standing where the profile pop-up stands (child 99999969 of the layer 99999970),
    // recording what reaches it.
    struct RecordingPanel : BaseNode {
        std::vector<std::string> receivedEvents;
        // The panel only notes the event names; it does nothing with them, so anything else that
        // happens after an event comes from the code under test.
        void eventFromView(const std::string& event, engine::Ref*) override { receivedEvents.push_back(event); }
    };
    // Builds the two levels the event delivery looks through, an overlay under the layer and the
    // panel under the overlay. The pointer is good while the overlay stays attached; removing the
    // overlay by its tag ends its use.
    RecordingPanel* openProfile() {
        engine::Node* overlay = engine::Node::create();
        layer->addChild(overlay, OverlayTag::kOverlayZOrder, OverlayTag::kProfile);
        auto* panel = engine::createWithInit<RecordingPanel>();
        overlay->addChild(panel, OverlayTag::kOverlayZOrder, OverlayTag::kProfilePanel);
        return panel;
    }
    std::vector<std::string> popupTexts() const { return textsUnder(layer->getChildByTag(OverlayTag::kPopup)); }
};

TEST_F(ProfileTest, OwnProfileCountsSongsPerDifficultyAndShowsThemBeforeTheReply) {
    addSongRecord(21, 3, 9000, 3, 0);
    addSongRecord(22, 4, 8000, 2, 1);
    // A row of zeros counts neither as a clear nor as a play, so expert stays at one clear and two
    // plays, both from song 22.
    addSongRecord(23, 4, 0, 0, 0);
    addSongRecord(24, 6, 100, 5, 1);  // no such difficulty: counts nothing
    const std::string path = apiPath("/user/profupdate/");
    // The delay holds the reply back so that the profile read next can only come from the client's
    // own counting, not from the server's answer.
    server.reply(path, ScriptedReply::json(R"({"status":"OK"})").withDelay(200));
    ds()->postUserProfile();

    const Record shown = ds()->getUserProfile();
    EXPECT_EQ(shown.size(), 24u);
    EXPECT_EQ(shown.at("comment").asString(), "よろしくお願いします");
    for (const char* key : {"p_eventid", "p_girlid", "p_ranknum", "p_plateid"}) {
        // Types are checked as well as values: the plate keys are texts even when the value is
        // "0", while the counters and the two status keys below are integers.
        EXPECT_EQ(shown.at(key).getType(), RecordValue::Type::STRING) << key;
        EXPECT_EQ(shown.at(key).asString(), "0") << key;
    }
    for (const auto& [key, value] : std::vector<std::pair<std::string, int>>{
             {"editstatus", 0}, {"clearcounthard", 1}, {"playcounthard", 3}, {"fullcomboexpert", 1},
             {"playcountexpert", 2}, {"requestedstatus", 0}}) {
        EXPECT_EQ(shown.at(key).getType(), RecordValue::Type::INTEGER) << key;
        EXPECT_EQ(shown.at(key).asInt(), value) << key;
    }

    ASSERT_TRUE(waitEvent("onPostUserProfileComplete"));
    // The body is the comment followed by fifteen counters, grouped by kind and then by
    // difficulty. The counters are integers in the shown profile but go out as texts, and the
    // status and plate keys are not sent.
    EXPECT_EQ(server.lastRequest(path).body,
              R"({"comment":"よろしくお願いします","clearcounteasy":"0","clearcountnormal":"0","clearcounthard":"1",)"
              R"("clearcountexpert":"1","clearcountmother":"0","fullcomboeasy":"0","fullcombonormal":"0",)"
              R"("fullcombohard":"0","fullcomboexpert":"1","fullcombomother":"0","playcounteasy":"0",)"
              R"("playcountnormal":"0","playcounthard":"3","playcountexpert":"2","playcountmother":"0"})");
    EXPECT_FALSE(AppData::getBool("IS_PROFILE_SEND"));  // the profile page stores it, not the client
}

TEST_F(ProfileTest, OwnProfileOnceSentLeavesTheShownProfileAndRefusedTextShowsThePopUp) {
    addSongRecord(21, 3, 9000, 3, 0);
    AppData::setBool("IS_PROFILE_SEND", true);
    // A one-key marker record. With the flag set, sending must not refill the profile, so exactly
    // this record has to be there afterwards.
    ds()->userProfile = {{"comment", "kept"}};
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; the request itself is still sent in full.
    EXPECT_EQ(sentBody("/user/profupdate/", &DataServer::postUserProfile).rfind(R"({"comment":"よろしく)", 0), 0u);
    EXPECT_EQ(ds()->getUserProfile(), (Record{{"comment", "kept"}}));

    // Clearing the flag makes the next send fill the profile again, which the counter check after
    // the refusal depends on.
    AppData::setBool("IS_PROFILE_SEND", false);
    server.replyJson(apiPath("/user/profupdate/"), R"({"status":"12502"})");
    ds()->postUserProfile();
    ASSERT_TRUE(runUntil([&] { return layer->getChildByTag(OverlayTag::kPopup) != nullptr; }));
    settle();
    EXPECT_TRUE(contains(popupTexts(), "入力エラー"));
    EXPECT_TRUE(contains(popupTexts(), "無効な文字が入力されています。"));
    // The one event is from the first, accepted send; the refused one opens the pop-up and reports
    // no completion.
    EXPECT_EQ(count(layer->events, "onPostUserProfileComplete"), 1);
    // The profile was filled before the reply came, so the refusal does not undo it: song 21's
    // three plays are shown instead of the marker.
    EXPECT_EQ(ds()->getUserProfile().at("playcounthard").asInt(), 3);
    EXPECT_FALSE(AppData::getBool("IS_PROFILE_SEND"));
}

TEST_F(ProfileTest, ProfileReplyIsReadAsTextsAndAFailureKeepsIt) {
    const std::string path = apiPath("/user/profget/");
    // One value is a number, two are texts and the other keys are missing. Only the texts survive:
    // editstatus 1 and the absent playcounteasy both read as empty.
    nlohmann::json reply = {{"status", "OK"}, {"editstatus", 1}, {"comment", "やあ"}, {"clearcounthard", "4"}};
    server.replyJson(path, reply.dump());
    ds()->getServerUserProfile("U7");
    ASSERT_TRUE(waitEvent("onGetUserProfileComplete"));
    EXPECT_EQ(server.lastRequest(path).body, R"({"userid":"U7"})");
    const Record profile = ds()->getUserProfile();
    // Together with the loop this fixes the key set: the same number of entries as the key list,
    // and each listed key present as a text.
    ASSERT_EQ(profile.size(), DataServer::profileKeys().size());
    for (const std::string& key : DataServer::profileKeys()) {
        EXPECT_EQ(profile.at(key).getType(), RecordValue::Type::STRING) << key;
    }
    EXPECT_EQ(profile.at("editstatus").asString(), "");
    EXPECT_EQ(profile.at("comment").asString(), "やあ");
    EXPECT_EQ(profile.at("clearcounthard").asString(), "4");
    EXPECT_EQ(profile.at("playcounteasy").asString(), "");

    server.reply(path, ScriptedReply::json("", 503));
    ds()->getServerUserProfile("U8");
    ASSERT_TRUE(waitAlert());
    // The whole record is compared, so a failed request for another player may neither empty the
    // profile nor change part of it.
    EXPECT_EQ(ds()->getUserProfile(), profile);
    EXPECT_EQ(count(layer->events, "onGetUserProfileComplete"), 1);
}

TEST_F(ProfileTest, EventsReachTheSceneFirstThenTheOpenProfilePanel) {
    // Each case pairs a request with its completion event. All four go through the same two
    // rounds, first with no panel and then with one open.
    struct Case {
        const char* path;
        const char* event;
        std::function<void()> send;
    } cases[] = {
        {"/user/profget/", "onGetUserProfileComplete", [this] { ds()->getServerUserProfile("U7"); }},
        {"/user/profupdate/", "onPostUserProfileComplete", [this] { ds()->postUserProfile(); }},
        {"/user/violataion/", "onPostViolationReportComplete", [this] { ds()->postViolationReport("U9", 3); }},
        {"/user/regcheck/", "onCheckUserRegComplete", [this] { ds()->checkUserRegWithName("りん"); }},
    };
    for (const Case& c : cases) {
        // Closed: the scene alone.
        sentBody(c.path, c.send);
        EXPECT_EQ(count(layer->events, c.event), 1) << c.event;
        // The violation report leaves its notice open, and a pop-up still standing would spoil the
        // check in the second round that none is up yet when the scene gets the event.
        layer->closePopup();

        RecordingPanel* panel = openProfile();
        // The starting values are ones the checks reject, so the test fails if the scene's hook
        // never runs: the panel must have seen 0 events and no notice may be up at that moment.
        size_t panelSawBeforeScene = 99;
        bool noticeBeforePanel = true;
        layer->onEvent = [&](const std::string& event) {
            if (event != c.event) return;
            panelSawBeforeScene = panel->receivedEvents.size();
            noticeBeforePanel = layer->getChildByTag(OverlayTag::kPopup) != nullptr;
        };
        sentBody(c.path, c.send);
        // The hook refers to locals of this loop pass, so it has to be taken off before they go
        // out of scope.
        layer->onEvent = nullptr;
        // The layer's event list runs on across both rounds, hence 2, while the panel is new in
        // each case and must hold exactly one event.
        EXPECT_EQ(count(layer->events, c.event), 2) << c.event;
        EXPECT_EQ(panelSawBeforeScene, 0u) << c.event;
        EXPECT_FALSE(noticeBeforePanel) << c.event;
        EXPECT_EQ(panel->receivedEvents, std::vector<std::string>{c.event}) << c.event;
        layer->closePopup();
        // Takes the panel away so that the next case starts with the profile closed.
        layer->removeChildByTag(OverlayTag::kProfile);
    }
}

TEST_F(ProfileTest, ViolationReportOpensItsNoticeUnlessAnotherPopUpIsUp) {
    EXPECT_EQ(sentBody("/user/violataion/", [this] { ds()->postViolationReport("U9", 3); }),
              R"({"violator":"U9","reasonid":"3"})");
    EXPECT_TRUE(contains(popupTexts(), "通報完了"));
    EXPECT_TRUE(contains(popupTexts(), "通報しました"));
    layer->closePopup();

    RecordingPanel* panel = openProfile();
    // With another pop-up already up, the scene and the panel still get the event, but the
    // report's notice must not replace what the player is reading.
    layer->showPopup({{"type", 0}, {"title", "別の知らせ"}, {"message", "m"}, {"positiveSelector", ""}});
    sentBody("/user/violataion/", [this] { ds()->postViolationReport("U9", 3); });
    EXPECT_EQ(count(layer->events, "onPostViolationReportComplete"), 2);
    EXPECT_EQ(panel->receivedEvents, std::vector<std::string>{"onPostViolationReportComplete"});
    EXPECT_TRUE(contains(popupTexts(), "別の知らせ"));
    EXPECT_FALSE(contains(popupTexts(), "通報完了"));
}

TEST_F(ProfileTest, TextValuesAreEscapedInEveryBody) {
    // A quote, a backslash, a line break and a character outside ASCII: the first three must be
    // escaped in JSON, and the last must come through unchanged.
    const std::string odd = "a\"b\\c\n改";
    setUserInfo({{"COMMENT", odd}});
    struct Case {
        const char* path;
        const char* key;
        std::function<void()> send;
    } cases[] = {
        {"/user/profupdate/", "comment", [this] { ds()->postUserProfile(); }},
        {"/user/profget/", "userid", [&] { ds()->getServerUserProfile(odd); }},
        {"/user/violataion/", "violator", [&] { ds()->postViolationReport(odd, 1); }},
    };
    for (const Case& c : cases) {
        // The false argument turns parse exceptions off. Broken JSON then gives a discarded value,
        // which is not an object, so the ASSERT reports the path instead of the test ending in an
        // exception.
        const nlohmann::json body = nlohmann::json::parse(sentBody(c.path, c.send), nullptr, false);
        ASSERT_TRUE(body.is_object()) << c.path;
        EXPECT_EQ(body[c.key], odd) << c.path;
        layer->closePopup();
    }
}

}  // namespace
