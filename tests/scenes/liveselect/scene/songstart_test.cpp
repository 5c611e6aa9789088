// The song select's live start on the live select scene: the song data with its size question,
// the card limit, the stamina and its recovery, the event songs' unlock and items, the spurt of
// the current event, and the event multiplier pop-ups.
#include <gtest/gtest.h>

#include "scenes/liveselect/LiveSelectFixture.h"
#include "app/AppData.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/MainThread.h"
#include "platform/Menu.h"
#include "platform/NodePath.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"
#include "support/ServerInfo.h"

namespace {

using namespace liveselecttest;
using records::intOf;
using records::textOf;

constexpr int kCost = 15;
constexpr int kEventSong = 5;
constexpr int kEventDetailId = 30;
constexpr int kItemId = 7;
// 2024-04-01 12:00:00 in the pinned zone: the spurt start of the fixture's events.
constexpr time_t kSpurt = testsupport::kPinnedTime;

class SongStartTest : public LiveSelectTest {
protected:
    void SetUp() override {
        LiveSelectTest::SetUp();
        json titles = json::array();
        for (int id : {1, 2})
            for (int level = 1; level <= 4; ++level) titles.push_back(titleRow(id, level, {{"STAMINA", kCost}}));
        titles.push_back(titleRow(9999, 1));
        writeTitles(titles);
        writeTable("master_music.json", json::array({{{"ID", 1}, {"GROUP_ID", 1}}, {{"ID", 2}, {"GROUP_ID", 1}},
                                                     {{"ID", kEventSong}, {"GROUP_ID", 1}}}));
        writeTable("master_score_event_item.json", json::array({{{"ID", kItemId}, {"NAME", "ペンライト"}}}));
        recordPanels({"NodeGameLiveGuestSelect"});
        for (int i = 1; i <= 4; ++i) {
            writePicture("image/event/btn_num" + std::to_string(i) + "_on.png", 40, 40);
            writePicture("image/event/btn_num" + std::to_string(i) + "_off.png", 40, 40);
        }
        DataUser* user = DataUser::getInstance();
        user->userStamina = 30;
        user->userStaminaMax = 40;
        setCardLimit(100);
    }

    // An event of the kind with the event id, open all April, its spurt at 12:00 on the 1st.
    static json eventRow(int id, int kind, int eventId) {
        return {{"ID", id},          {"TYPE", kind},       {"EVENT_ID", eventId},  {"START_YEAR", 2024},
                {"START_MONTH", 3},  {"START_DAY", 1},     {"START_HOUR", 0},      {"START_MINUTE", 0},
                {"END_YEAR", 2024},  {"END_MONTH", 4},     {"END_DAY", 30},        {"END_HOUR", 23},
                {"END_MINUTE", 59},  {"SPURT_YEAR", 2024}, {"SPURT_MONTH", 4},     {"SPURT_DAY", 1},
                {"SPURT_HOUR", 12},  {"SPURT_MINUTE", 0},  {"SCORE_EVENT_ITEM_ID", kItemId}};
    }
    // The score event 30 (master row 1) with its event song at four difficulties, and it current.
    void writeScoreEvent(int kind = 1) {
        writeTable("master_events.json", json::array({eventRow(1, kind, kEventDetailId)}));
        json rows = json::array();
        for (int level = 1; level <= 4; ++level) {
            json row = titleRow(kEventSong, level, {{"EVENT_ID", kEventDetailId}, {"STAMINA", kCost},
                                                    {"OPEN_POINT", 0}, {"USE_ITEM_ID", kItemId}, {"USE_ITEM_NUM", 3}});
            if (level == 3) row.update({{"OPEN_MUSIC_ID", 3}, {"OPEN_MUSIC_LEVEL", 2}});
            if (level == 4) row["OPEN_POINT"] = 500;
            rows.push_back(row);
        }
        writeTable("master_title_score_event.json", rows);
        DataUser* user = DataUser::getInstance();
        user->liveEventId = 1;
        user->liveEventType = kind;
        user->liveEventDetailId = kEventDetailId;
        markDownloaded(kEventSong);
    }

    static void setCardLimit(int limit) {
        DataUser* user = DataUser::getInstance();
        Record info = user->userInfo_get();
        info["USER_CARD_MAX"] = limit;
        user->userInfo_update(info);
    }
    static void setCards(int count) {
        userdb::UserDb::write("DELETE FROM userChara", {});
        for (int i = 0; i < count; ++i)
            userdb::UserDb::write("INSERT INTO userChara (CHARA_ID,STATUS,LEVEL,SYSTEM_STATUS) VALUES (?,?,?,?)",
                                  {1001, 0, 1, "0"});
    }
    static void setItems(int count) {
        DataUser::getInstance()->userScoreEventItem_update(
            {{"ITEM_ID", kItemId}, {"ITEM_NUM", count}, {"UPDATE_DATE", "2024-04-01"}});
    }
    static void setEventPoints(int points) {
        DataUser* user = DataUser::getInstance();
        Record history = user->userScoreEventHistory_get(kEventDetailId);
        history["TEMP_TOTAL_EVENT_POINT"] = points;
        user->userScoreEventHistory_update(history);
    }

    // The scene with its song select at rest on the list's first song.
    void open() {
        scene = openScene();
        ASSERT_NE(scene, nullptr);
        panel = scene->songSelectPanel.get();
        ASSERT_TRUE(runUntil([&] { return panel->musicSelector && panel->musicSelector->canAction() && !panel->isAnimating; }));
    }
    // OK on the centre disc at a difficulty.
    void tap(int difficulty = 1) {
        panel->currentDifficulty = difficulty;
        panel->eventFromView("onDiscTap", nullptr);
    }
    // The description of the data-driven pop-up on the scene, empty when none is open.
    Record popup() const {
        return scene->getChildByTag(OverlayTag::kPopup) ? scene->popupDescription : Record();
    }
    void closeAll() {
        scene->closePopup();
        scene->closeStaminaRecoverWayPopup();
        stepSeconds(0.2);
    }
    bool handedOver() {
        stepSeconds(0.3);
        return made("NodeGameLiveGuestSelect") != nullptr && !panel->isVisible();
    }
    // Back from the guest select, the panel at rest again.
    void comeBack() {
        madePanels.clear();
        scene->eventFromView("backToMusicSelect", nullptr);
        stepSeconds(0.3);
    }
    static std::string labelText(engine::Label* label) { return label ? label->getString() : std::string("?"); }
    std::string buttonPicture(size_t i) const {
        auto* face = dynamic_cast<engine::Sprite*>(panel->multiplierButtons.at(i)->getNormalImage());
        return widgetpictures::pictureOf(face);
    }

    GameLiveSelectScene* scene = nullptr;
    NodeGameLiveMusicSelect* panel = nullptr;
};

// ===================================================================================== refusals

TEST_F(SongStartTest, MissingSongDataWithTheQuestionOffDownloadsAtOnce) {
    AppData::setInt("RES_DL_FLAG_OFF", 1);
    setCardLimit(0);  // would refuse, but is never reached
    open();
    DataUser::getInstance()->serverResDlConfirm = true;
    tap();
    EXPECT_EQ(textOf(DataServer::getInstance()->getDownloadParams(), "uri"), "music/music1/1/1.zip");
    EXPECT_EQ(DataUser::getInstance()->selectedMusicResName, "music1");
    EXPECT_TRUE(popup().empty());
    EXPECT_EQ(scene->getChildByTag(OverlayTag::kStaminaShortage), nullptr);
    EXPECT_EQ(server.requestCount("/res/music/music1/1/1.json"), 0u);
}

TEST_F(SongStartTest, MissingSongDataAsksWithItsSize) {
    server.replyJson("/res/music/music1/1/1.json", R"({"status":"OK","SIZE":1572864})");
    open();
    DataUser::getInstance()->serverResDlConfirm = true;  // after the server information
    tap();
    ASSERT_TRUE(runUntil([&] { return !popup().empty(); }));
    const Record question = popup();
    EXPECT_EQ(intOf(question, "type"), 3);
    EXPECT_EQ(textOf(question, "title"), "リソースダウンロード");
    EXPECT_EQ(textOf(question, "message"), "約1.50MBの楽曲データをダウンロードします");
    EXPECT_EQ(textOf(question, "negativeSelector"), "cancelGetResMusic");
    EXPECT_EQ(textOf(question, "positiveSelector"), "onGetResMusic");
    EXPECT_EQ(server.requestCount("/res/music/music1/1/1.json"), 1u);
    closeAll();

    // Just under a megabyte reads as 1.00; the no of the question explains why.
    server.replyJson("/res/music/music1/1/1.json", R"({"status":"OK","SIZE":1048575})");
    tap();
    ASSERT_TRUE(runUntil([&] { return !popup().empty(); }));
    EXPECT_EQ(textOf(popup(), "message"), "約1.00MBの楽曲データをダウンロードします");
    closeAll();
    scene->eventFromView("cancelGetResMusic", nullptr);
    EXPECT_EQ(textOf(popup(), "message"), "ライブをプレイする場合は\n楽曲をダウンロードする必要があります");
    closeAll();
    scene->eventFromView("onGetResMusic", nullptr);
    EXPECT_EQ(textOf(DataServer::getInstance()->getDownloadParams(), "uri"), "music/music1/1/1.zip");
}

// The entry check's retry. The song select stands on an earlier reply of the server information
// (the home's, sent just before) while the scene's own check is held back; difficulty 2 is chosen
// meanwhile, then that check fails. No tap passes under the alert; its retry keeps the song and the
// difficulty, and the live starts with them.
TEST_F(SongStartTest, TheEntryChecksRetryKeepsTheSongAndDifficultyChosen) {
    markDownloaded(1);
    const std::string info = testsupport::serverInfoReply(5, false);
    server.replySequence("/info/info_android.php", {testsupport::ScriptedReply::json(info).withDelay(100),
                                                    testsupport::ScriptedReply::json("", 500).withDelay(1500),
                                                    testsupport::ScriptedReply::json(info)});
    DataServer::getInstance()->getServerInfo();
    engine::Scene* running = runScene(GameLiveSelectScene::createScene());
    scene = dynamic_cast<GameLiveSelectScene*>(SceneRegistry::mainLayerOf(running));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(runUntil([&] {
        panel = scene->songSelectPanel.get();
        return panel && panel->musicSelector && panel->musicSelector->canAction() && !panel->isAnimating;
    }));
    auto button = [&](const std::string& path) {
        return dynamic_cast<engine::MenuItem*>(engine::findNodeByPath(scene, path));
    };
    ASSERT_NE(button("NodeGameLiveMusicSelect/difficulty2"), nullptr);
    button("NodeGameLiveMusicSelect/difficulty2")->activate();
    ASSERT_EQ(scene->getChildByTag(OverlayTag::kAlert), nullptr) << "chosen while the check is in flight";

    ASSERT_TRUE(runUntil([&] { return scene->getChildByTag(OverlayTag::kAlert) != nullptr; }));
    // No tap passes under the alert to the song select's difficulties.
    engine::Node* hard = engine::findNodeByPath(panel, "difficulty3");
    ASSERT_NE(hard, nullptr);
    const engine::Vec2 hardAt = engine::worldCentre(hard);
    stepSeconds(0.2);  // the alert has popped in
    testsupport::tap(hardAt.x, hardAt.y);
    EXPECT_EQ(panel->currentDifficulty, 2);
    ASSERT_NE(button(std::to_string(OverlayTag::kAlert) + "/retry"), nullptr);
    button(std::to_string(OverlayTag::kAlert) + "/retry")->activate();
    ASSERT_TRUE(runUntil([&] { return server.requestCount("/info/info_android.php") == 3 &&
                                      engine::MainThread::workInFlight() == 0 && !panel->isAnimating; }));
    stepSeconds(0.5);
    EXPECT_EQ(scene->songSelectPanel.get(), panel);
    EXPECT_EQ(panel->currentDifficulty, 2);

    panel->eventFromView("onDiscTap", nullptr);
    EXPECT_TRUE(handedOver());
    DataUser* user = DataUser::getInstance();
    EXPECT_EQ(user->selectedMusicId, 1);
    EXPECT_EQ(user->selectedDifficulty, 2);
}

TEST_F(SongStartTest, CardLimitThenStaminaInThatOrder) {
    markDownloaded(1);
    setCardLimit(40);
    setCards(41);
    DataUser* user = DataUser::getInstance();
    open();
    tap();
    Record refusal = popup();
    EXPECT_EQ(intOf(refusal, "type"), 3);
    EXPECT_EQ(textOf(refusal, "title"), "メンバー数超過");
    EXPECT_EQ(textOf(refusal, "message"), "メンバー数の上限を開放、\nまたはカード売却を\nして下さい。");
    EXPECT_EQ(textOf(refusal, "positiveSelector"), "onGotoSale");
    closeAll();

    struct Case {
        int stamina;
        int maximum;
        bool passes;
        bool offer;
        const char* notice;
    } cases[] = {
        {15, 40, true, false, ""},
        {14, 40, false, true, ""},
        {14, 14, false, false, "スタミナが不足しています"},
    };
    setCards(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamina);
        user->userStamina = c.stamina;
        user->userStaminaMax = c.maximum;
        tap();
        EXPECT_EQ(panel->requiredStamina, kCost);
        EXPECT_EQ(scene->getChildByTag(OverlayTag::kStaminaShortage) != nullptr, c.offer);
        EXPECT_EQ(panel->staminaWaiting, c.offer);
        EXPECT_EQ(textOf(popup(), "message"), c.notice);
        if (*c.notice) {
            EXPECT_EQ(textOf(popup(), "title"), "不足");
        }
        EXPECT_EQ(handedOver(), c.passes);
        if (c.passes) comeBack();
        closeAll();
    }
}

// ===================================================================================== recovery

TEST_F(SongStartTest, RecoveryGoesOnOnlyWhileVisibleAndWithoutAnEvent) {
    markDownloaded(1);
    DataUser* user = DataUser::getInstance();
    user->userStamina = 10;
    open();
    tap();
    ASSERT_TRUE(panel->staminaWaiting);
    closeAll();

    // Not visible: the scene does not forward the item recovery.
    user->userStamina = 15;
    panel->setVisible(false);
    scene->eventFromView("onStaminaRecoveredByItem", nullptr);
    stepSeconds(0.3);
    EXPECT_EQ(made("NodeGameLiveGuestSelect"), nullptr);
    panel->setVisible(true);

    // An event current: the player taps again.
    user->liveEventId = 1;
    scene->eventFromView("onStaminaRecovered", nullptr);
    stepSeconds(0.3);
    EXPECT_EQ(made("NodeGameLiveGuestSelect"), nullptr);
    user->liveEventId = 0;

    user->liveType = 3;  // left as it was by the continuation
    scene->eventFromView("onStaminaRecoveredByItem", nullptr);
    EXPECT_TRUE(panel->isAnimating);
    stepSeconds(0.1);
    EXPECT_EQ(made("NodeGameLiveGuestSelect"), nullptr) << "the guest select waits for the slide-out";
    EXPECT_TRUE(handedOver());
    EXPECT_EQ(user->liveType, 3);
}

// ===================================================================================== event songs

TEST_F(SongStartTest, EventSongUnlockItemsAndSpurt) {
    writeScoreEvent();
    DataUser* user = DataUser::getInstance();
    user->liveType = 2;
    open();
    ASSERT_EQ(panel->musicSelector->musicId, kEventSong);

    tap(3);  // HARD: "NORMAL" of song 3 not cleared
    EXPECT_EQ(intOf(popup(), "type"), 36);
    EXPECT_EQ(textOf(popup(), "message"), "難易度「HARD」は\n「NORMAL」をクリア後に\nライブ可能です！");
    closeAll();
    tap(4);
    EXPECT_EQ(textOf(popup(), "message"), "難易度「EXPERT」は\n500イベントPt\n獲得後にライブ可能です！");
    closeAll();

    setEventPoints(499);
    tap(4);
    EXPECT_EQ(intOf(popup(), "type"), 36);
    closeAll();
    setEventPoints(500);
    setItems(2);
    tap(4);
    EXPECT_EQ(intOf(popup(), "type"), 0);
    EXPECT_EQ(textOf(popup(), "title"), "ペンライト不足");
    EXPECT_EQ(textOf(popup(), "message"), "通常楽曲をプレイして、\nペンライトを集めよう！");
    closeAll();

    // Enough items: before the spurt straight to the guest select with live type 0.
    setItems(3);
    engine::Clock::pin(kSpurt - 1);
    addRecord(3, 2, 1, 0, 0, 1);
    tap(3);
    EXPECT_TRUE(popup().empty());
    EXPECT_EQ(panel->multiplierLayer, nullptr);
    EXPECT_TRUE(handedOver());
    EXPECT_EQ(user->liveType, 0);
    user->liveType = 2;
    comeBack();

    // From the spurt on the event item pop-up opens with the items owned and the item cost.
    engine::Clock::pin(kSpurt);
    tap(3);
    ASSERT_NE(panel->multiplierLayer, nullptr);
    EXPECT_EQ(panel->multiplierKind, NodeGameLiveMusicSelect::MultiplierKind::kEventItem);
    EXPECT_EQ(panel->multiplierButtons.size(), 3u);
    EXPECT_EQ(labelText(panel->multiplierHaveLabel), "3");
    EXPECT_EQ(labelText(panel->multiplierCostLabel), "3");
    EXPECT_EQ(user->liveType, 2);
}

TEST_F(SongStartTest, NormalSongsDuringAnEventAndEventsWithoutAnId) {
    markDownloaded(1);
    writeScoreEvent();
    DataUser* user = DataUser::getInstance();
    engine::Clock::pin(kSpurt - 3600);
    open();
    tap();
    ASSERT_NE(panel->multiplierLayer, nullptr);
    EXPECT_EQ(panel->multiplierKind, NodeGameLiveMusicSelect::MultiplierKind::kStamina);
    EXPECT_EQ(panel->multiplierButtons.size(), 2u);
    panel->onMultiplierNo(nullptr);
    EXPECT_EQ(panel->multiplierLayer, nullptr);
    stepSeconds(0.3);
    EXPECT_EQ(made("NodeGameLiveGuestSelect"), nullptr);

    // An exchange event asks only from its spurt on.
    user->liveEventType = 2;
    tap();
    EXPECT_EQ(panel->multiplierLayer, nullptr);
    EXPECT_TRUE(handedOver());
    comeBack();
    engine::Clock::pin(kSpurt);
    tap();
    ASSERT_NE(panel->multiplierLayer, nullptr);
    EXPECT_EQ(panel->multiplierKind, NodeGameLiveMusicSelect::MultiplierKind::kExchange);
    panel->onMultiplierNo(nullptr);

    user->liveEventType = 1;
    user->liveEventDetailId = 0;
    tap();
    EXPECT_EQ(panel->multiplierLayer, nullptr);
    EXPECT_TRUE(handedOver());
}

// ===================================================================================== multipliers

TEST_F(SongStartTest, MultiplierPopupsApplyTheStoredChoiceWhileAffordable) {
    markDownloaded(1);
    writeScoreEvent();
    DataUser* user = DataUser::getInstance();
    open();

    // Stamina variant, stored 2.0 and exactly twice the cost.
    AppData::setFloat("SCORE_EVENT_STAMINA_KEISU", 2.0f);
    user->userStamina = 30;
    panel->showUseDoubleStaminaPopup(30, kCost);
    EXPECT_EQ(buttonPicture(1), "image/event/btn_num2_on.png");
    EXPECT_EQ(buttonPicture(0), "image/event/btn_num1_off.png");
    EXPECT_EQ(labelText(panel->multiplierCostLabel), "30");
    EXPECT_EQ(labelText(panel->multiplierHaveLabel), "30");
    EXPECT_EQ(labelText(panel->multiplierAfterLabel), "0");
    EXPECT_FLOAT_EQ(user->scoreEventStaminaKeisu, 2.0f);
    panel->onMultiplierNo(nullptr);

    // One short: x1 stays lit and the setting falls back to 1.0.
    user->userStamina = 29;
    panel->showUseDoubleStaminaPopup(29, kCost);
    EXPECT_EQ(buttonPicture(0), "image/event/btn_num1_on.png");
    EXPECT_EQ(buttonPicture(1), "image/event/btn_num2_off.png");
    EXPECT_FLOAT_EQ(AppData::getFloat("SCORE_EVENT_STAMINA_KEISU"), 1.0f);
    panel->onMultiplierNo(nullptr);

    // Event item variant: 3.0 is none of its choices; 4.0 with four times the cost lights x4.
    user->liveType = 2;
    AppData::setFloat("SCORE_EVENT_ITEM_KEISU", 3.0f);
    panel->showUseDoubleStaminaPopup(12, 3);
    EXPECT_EQ(buttonPicture(0), "image/event/btn_num1_on.png");
    EXPECT_EQ(buttonPicture(2), "image/event/btn_num4_off.png");
    EXPECT_FLOAT_EQ(AppData::getFloat("SCORE_EVENT_ITEM_KEISU"), 3.0f);
    panel->onMultiplierNo(nullptr);
    AppData::setFloat("SCORE_EVENT_ITEM_KEISU", 4.0f);
    panel->showUseDoubleStaminaPopup(12, 3);
    EXPECT_EQ(buttonPicture(2), "image/event/btn_num4_on.png");
    EXPECT_EQ(labelText(panel->multiplierCostLabel), "12");
    EXPECT_EQ(labelText(panel->multiplierAfterLabel), "0");
    EXPECT_FLOAT_EQ(user->scoreEventItemKeisu, 4.0f);
    EXPECT_FLOAT_EQ(user->scoreEventStaminaKeisu, 2.0f) << "untouched by the item variant";
    panel->onMultiplierNo(nullptr);
}

TEST_F(SongStartTest, MultiplierTapsShortagesAndYes) {
    markDownloaded(1);
    writeScoreEvent(2);
    DataUser* user = DataUser::getInstance();
    engine::Clock::pin(kSpurt);
    user->userStamina = 40;
    user->userStaminaMax = 60;
    open();
    tap();
    ASSERT_EQ(panel->multiplierKind, NodeGameLiveMusicSelect::MultiplierKind::kExchange);
    EXPECT_FLOAT_EQ(user->scoreEventStaminaKeisu, 1.0f);
    EXPECT_FLOAT_EQ(user->scoreEventItemKeisu, 1.0f);

    // x3 needs 45: the recovery offer above the pop-up, which stays open.
    panel->multiplierButtons[2]->activate();
    EXPECT_NE(scene->getChildByTag(OverlayTag::kStaminaShortage), nullptr);
    EXPECT_NE(panel->multiplierLayer, nullptr);
    EXPECT_FLOAT_EQ(user->scoreEventStaminaKeisu, 1.0f);
    closeAll();
    // At the maximum the notice instead.
    user->userStaminaMax = 40;
    panel->multiplierButtons[2]->activate();
    EXPECT_EQ(textOf(popup(), "message"), "スタミナが不足しています");
    closeAll();

    // After a recovery the tap succeeds and every label follows the new stamina.
    user->userStamina = 50;
    panel->multiplierButtons[2]->activate();
    EXPECT_EQ(buttonPicture(2), "image/event/btn_num3_on.png");
    EXPECT_EQ(labelText(panel->multiplierCostLabel), "45");
    EXPECT_EQ(labelText(panel->multiplierHaveLabel), "50");
    EXPECT_EQ(labelText(panel->multiplierAfterLabel), "5");
    EXPECT_FLOAT_EQ(user->scoreEventStaminaKeisu, 3.0f);
    EXPECT_FLOAT_EQ(user->scoreEventItemKeisu, 1.0f);
    EXPECT_FLOAT_EQ(AppData::getFloat("EXCHANGE_EVENT_ITEM_KEISU"), 3.0f);

    // Event item shortage names the item.
    user->liveType = 2;
    writeScoreEvent(1);
    panel->onMultiplierNo(nullptr);
    panel->showUseDoubleStaminaPopup(5, 3);
    panel->multiplierButtons[1]->activate();
    EXPECT_EQ(textOf(popup(), "message"), "ペンライトの数が不足しています");
    EXPECT_NE(panel->multiplierLayer, nullptr);
    closeAll();

    // Yes: to the guest select with the live type kept.
    panel->multiplierButtons[0]->activate();
    panel->onMultiplierYes(nullptr);
    EXPECT_EQ(panel->multiplierLayer, nullptr);
    EXPECT_TRUE(handedOver());
    EXPECT_EQ(user->liveType, 2);
}

}  // namespace
