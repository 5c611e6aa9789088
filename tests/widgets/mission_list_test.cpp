// The live mission list: achievement from the saved song record (live select) or from the live
// result (with the staggered first-time reveals), the best and remaining values per kind, the
// detail pop-up of a tapped mission and the song list chosen by the kind of live.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Particle.h"
#include "platform/Sprite.h"
#include "widgets/NodeCommonMissionList.h"

namespace {

using namespace widgettest;
using nlohmann::json;

constexpr int kSong = 101;
constexpr int kDifficulty = 3;

// Thresholds of mission `id`: score 0 / 1000 / 20000 / 300000 (mission 1), combo 50 .. 200, clear
// count 1 .. 30; mission 2 scales everything by 7.
json missionRow(int id) {
    // The factor shows which mission a list was built from: score B reads 1,000 for mission 1 and
    // 7,000 for mission 2. Score C stays 0 for both.
    const int f = id == 1 ? 1 : 7;
    return {{"ID", id},
            {"MISSION_SCORE_C", 0 * f},     {"MISSION_SCORE_B", 1000 * f},  {"MISSION_SCORE_A", 20000 * f},
            {"MISSION_SCORE_S", 300000 * f}, {"MISSION_COMBO_C", 50 * f},   {"MISSION_COMBO_B", 100 * f},
            {"MISSION_COMBO_A", 150 * f},   {"MISSION_COMBO_S", 200 * f},   {"MISSION_PLAY_C", 1 * f},
            {"MISSION_PLAY_B", 5 * f},      {"MISSION_PLAY_A", 10 * f},     {"MISSION_PLAY_S", 30 * f}};
}

// Numbers the twelve rewards in the order score, combo, clear count, each from C to S. The amount
// is 100 times that number, so it names its slot: score S is the 4th with 400, clear count A the
// 11th with 1100. Even slots give item 2, odd ones item 1, which lets the tests tell the two
// reward icons apart.
json rewardRow() {
    json row = {{"ID", 9}};
    int n = 0;
    for (const char* kind : {"SCORE", "COMBO", "PLAY"}) {
        for (const char* rank : {"C", "B", "A", "S"}) {
            ++n;
            row[std::string("REWARD_") + kind + "_" + rank + "_ITEMID"] = n % 2 == 0 ? 2 : 1;
            row[std::string("REWARD_") + kind + "_" + rank + "_ITEMNUM"] = 100 * n;
        }
    }
    return row;
}

class MissionListTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        json title = {{"ID", kSong}, {"LEVEL", kDifficulty}, {"MISSION", 1}, {"REWARD", 9}};
        ASSERT_TRUE(content->writeTable("master_title.json", json::array({title})));
        // The same song and difficulty exist in the regular and in the event list. They differ in
        // the mission, 1 against 2, so a threshold on screen tells which list was read.
        json eventTitle = title;
        eventTitle["EVENT_ID"] = 7;
        eventTitle["MISSION"] = 2;
        ASSERT_TRUE(content->writeTable("master_title_team_score_event.json", json::array({eventTitle})));
        ASSERT_TRUE(content->writeTable("master_mission.json", json::array({missionRow(1), missionRow(2)})));
        ASSERT_TRUE(content->writeTable("master_reward.json", json::array({rewardRow()})));
        // The frame is 1000 x 500, so its lower-left corner lies at (68, 70) with the panel at (568, 320).
        writePackaged("image/live/frame_mission.png", 1000, 500);
        // Each rank needs both pictures, achieved and not yet achieved, because the tests
        // recognise a button's state by the name of its picture.
        for (const char* rank : {"c", "b", "a", "s"}) {
            writePackaged(std::string("image/live/btn_") + rank + ".png", 220, 90);
            writePackaged(std::string("image/live/btn_no_") + rank + ".png", 220, 90);
        }
        writePackaged("image/live/txt_complete.png", 60, 20);
        writePackaged("image/system/icon_juel.png", 30, 30);
        writePackaged("image/system/icon_coin.png", 30, 30);
    }

    // Stores the saved result of the song. Call it before make(), since the list reads the record
    // when it is built. Without it the song counts as never played.
    void playRecord(int score, int combo, int clears) {
        du()->userMusic_insert({{"MUSIC_ID", kSong}, {"DIFFICULTY", kDifficulty}, {"PLAY_COUNT", clears},
                                {"HIGH_SCORE", score}, {"MAX_COMBO", combo}, {"FULL_COMBO_COUNT", 0},
                                {"CELAR_COUNT", clears}, {"MISSION_CLEAR", 0}, {"OTHER", ""}});
    }

    // Mode 0 takes the achievements from the saved record, as in live select. Mode 1 takes them
    // from du()->liveResult and plays the reveals. Everything the list depends on has to be set
    // before this call.
    NodeCommonMissionList* make(int mode) {
        auto* list = NodeCommonMissionList::createWithParams(
            layer, {{"musicId", kSong}, {"difficulty", kDifficulty}, {"mode", mode}});
        list->setPosition(568, 320);
        layer->addChild(list, 1);
        return list;
    }

    // The frame picture is the first child of the list, and menus and labels hang below it. A list
    // without children makes at() throw instead of reading past the end.
    static engine::Node* frame(NodeCommonMissionList* list) { return list->getChildren().at(0); }

    // Each button sits in a menu of its own, so all the menus of the frame are searched. The tag
    // is 10 x (kind + 1) + rank: 10 to 13 for score, 20 to 23 for combo, 30 to 33 for clear count.
    // An unused tag gives null.
    static engine::MenuItemSprite* button(NodeCommonMissionList* list, int tag) {
        for (engine::Node* child : frame(list)->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child))
                if (auto* item = dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(tag))) return item;
        return nullptr;
    }
    // The item must not be null and its normal image must be a sprite; the static_cast doesn't
    // check it.
    static std::string picture(engine::MenuItemSprite* item) {
        return static_cast<engine::Sprite*>(item->getNormalImage())->getResourceName();
    }
    // The button's own sprite child of that picture (not its normal or pressed image).
    static engine::Sprite* childPicture(engine::MenuItemSprite* item, const std::string& name) {
        for (engine::Node* child : item->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite != item->getNormalImage() && sprite != item->getSelectedImage() &&
                sprite->getResourceName() == name)
                return sprite;
        }
        return nullptr;
    }
    // Takes the first label among the children, so the threshold has to be added to the button
    // before any other text, such as the suffix of the clear counts.
    static std::string thresholdText(engine::MenuItemSprite* item) {
        for (engine::Node* child : item->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        return "";
    }
    // The best (x 165) or remaining (x 434) label of kind k.
    static std::string kindLabel(NodeCommonMissionList* list, int k, float x) {
        // The three kinds lie 154 apart, at y 372, 218 and 64. The label must stand exactly there,
        // so a moved label gives "(none)", which differs from one that is merely empty.
        const engine::Vec2 at(x, 640 + 101 - 369 - 154 * k);
        for (engine::Node* child : frame(list)->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child))
                if (label->getPosition() == at) return label->getString();
        return "(none)";
    }
    // Goes through the tags 10 to 33 including the gaps, for which button() returns null, and adds
    // up the particle systems currently alive on the buttons.
    static int bursts(NodeCommonMissionList* list) {
        int n = 0;
        for (int tag = 10; tag <= 33; ++tag)
            if (engine::MenuItemSprite* item = button(list, tag))
                for (engine::Node* child : item->getChildren()) n += dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
        return n;
    }
};

TEST_F(MissionListTest, NeverPlayedSongInLiveSelect) {
    NodeCommonMissionList* list = make(0);
    // Layout: kind k, rank r in the frame at (150 + 232 r, 354 - 150 k), z-order 26 down to 15.
    for (int k = 0; k < 3; ++k) {
        for (int r = 0; r < 4; ++r) {
            engine::MenuItemSprite* item = button(list, 10 * (k + 1) + r);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->getParent()->getPosition(), engine::Vec2(150 + 232 * r, 354 - 150 * k));
            // The falling z-order draws each button above those that follow it, so something
            // larger than a button, like an enlarged reveal picture, covers its later neighbours.
            EXPECT_EQ(item->getParent()->getLocalZOrder(), 26 - (4 * k + r));
        }
        EXPECT_EQ(kindLabel(list, k, 165), "0");
    }
    // Score C has the threshold 0: achieved, so the score kind misses B.
    EXPECT_EQ(picture(button(list, 10)), "image/live/btn_c.png");
    // An achieved mission carries the completed mark, while one still open shows the icon of its
    // reward.
    EXPECT_NE(childPicture(button(list, 10), "image/live/txt_complete.png"), nullptr);
    EXPECT_EQ(picture(button(list, 11)), "image/live/btn_no_b.png");
    EXPECT_NE(childPicture(button(list, 11), "image/system/icon_juel.png"), nullptr);  // reward item 2
    EXPECT_EQ(picture(button(list, 20)), "image/live/btn_no_c.png");
    // The remaining value is the distance to the lowest rank not yet reached. With score C already
    // met it is 1000 - 0 for B; combo and clear count still miss C and show 50 and 1.
    EXPECT_EQ(kindLabel(list, 0, 434), "1,000");
    EXPECT_EQ(kindLabel(list, 1, 434), "50");
    EXPECT_EQ(kindLabel(list, 2, 434), "1");
    EXPECT_EQ(thresholdText(button(list, 13)), "300,000");
    EXPECT_EQ(thresholdText(button(list, 33)), "30");  // followed by "回"
}

TEST_F(MissionListTest, RemainingOfAKindAllReachedOrExactlyReachedShowsADash) {
    // Score above S, combo exactly S, clear count between A and S.
    playRecord(400000, 200, 12);
    NodeCommonMissionList* list = make(0);
    EXPECT_EQ(kindLabel(list, 0, 165), "400,000");
    EXPECT_EQ(kindLabel(list, 0, 434), "-");
    // Reaching a threshold exactly counts as reached: 200 against 200 leaves a dash, not 0.
    EXPECT_EQ(kindLabel(list, 1, 434), "-");
    // 12 clears pass A at 10 and miss S at 30, which leaves 18.
    EXPECT_EQ(kindLabel(list, 2, 434), "18");
    EXPECT_EQ(picture(button(list, 32)), "image/live/btn_a.png");
    EXPECT_EQ(picture(button(list, 33)), "image/live/btn_no_s.png");
}

TEST_F(MissionListTest, FirstTimeAchievementsAreRevealedOneAfterTheOther) {
    // A burst that lives 1.1 s, so each one can be counted.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    ASSERT_TRUE(files->createDirectory(assetsDir() + "particle"));
    ASSERT_TRUE(files->writeValueMapToFile(
        engine::ValueMap{{"duration", engine::Value(0.1)}, {"particleLifespan", engine::Value(1.0)},
                         {"maxParticles", engine::Value(10)}},
        assetsDir() + "particle/game_score.plist"));
    // These values reach score C and B, combo C and clear count C, the same four missions that are
    // marked in the live result below.
    playRecord(5000, 60, 1);
    // A 2 marks a mission achieved for the first time in this live and a 1 one that was achieved
    // before. Three entries hold 2, so three reveals are pending; the clear count mission is
    // simply shown as done.
    du()->liveResult["liveMissionScoreC"] = 2;
    du()->liveResult["liveMissionScoreB"] = 2;
    du()->liveResult["liveMissionComboC"] = 2;
    du()->liveResult["liveMissionPlayC"] = 1;
    NodeCommonMissionList* list = make(1);
    EXPECT_EQ(list->pendingReveals, 3);

    struct Reveal {
        int tag;
        const char* picture;
        // The starts lie 18 frames, or 0.3 s, apart. The zoom takes another 12 frames, so sound
        // and burst are due at frames 30, 48 and 66.
        int startFrame;  // the overlay starts to show after this frame
    } reveals[] = {{10, "image/live/btn_c.png", 18}, {11, "image/live/btn_b.png", 36}, {20, "image/live/btn_c.png", 54}};
    for (const Reveal& r : reveals) {
        engine::MenuItemSprite* item = button(list, r.tag);
        // Until its reveal a button keeps the picture of the open state. The achieved picture
        // already waits on it as a child at five times its size, and the completed mark is visible
        // from the start.
        EXPECT_EQ(picture(item), std::string("image/live/btn_no_") + (r.tag == 11 ? "b" : "c") + ".png");
        engine::Sprite* mark = childPicture(item, "image/live/txt_complete.png");
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->isVisible());
        engine::Sprite* overlay = childPicture(item, r.picture);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->getScale(), 5.0f);
    }
    EXPECT_EQ(picture(button(list, 30)), "image/live/btn_c.png");  // achieved before: no reveal
    // A mission achieved earlier has the achieved picture as its normal image and gets no overlay
    // on top.
    EXPECT_EQ(childPicture(button(list, 30), "image/live/btn_c.png"), nullptr);
    // Combo A is the 7th reward and so gives item 1. It is still open at a combo of 60 against
    // 150, so its reward icon remains.
    EXPECT_NE(childPicture(button(list, 22), "image/system/icon_coin.png"), nullptr);  // reward item 1

    // A 0 in firstShown means not seen yet, which works because the frames are counted from 1.
    std::vector<int> firstShown(3, 0), soundFrames, burstFrames;
    int sounds = 0, burstCount = 0;
    // 90 frames are 1.5 s, enough for the last burst at frame 66. The first burst, from about
    // frame 30, lives 66 frames and so outlasts the loop. The number alive therefore never falls,
    // and every new burst shows up as a rise.
    for (int frame = 1; frame <= 90; ++frame) {
        step(1);
        for (int i = 0; i < 3; ++i) {
            engine::Sprite* overlay = childPicture(button(list, reveals[i].tag), reveals[i].picture);
            if (!firstShown[i] && overlay->getOpacity() > 0) firstShown[i] = frame;
        }
        if (soundCount("se_mission_clear") > sounds) soundFrames.push_back(frame);
        sounds = soundCount("se_mission_clear");
        if (bursts(list) > burstCount) burstFrames.push_back(frame);
        burstCount = bursts(list);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(firstShown[i], reveals[i].startFrame) << i;
        // Two frames of tolerance, since the opacity has to climb to at least 1 before the overlay
        // counts as shown.
        EXPECT_LE(firstShown[i], reveals[i].startFrame + 2) << i;
    }
    // Each after its 0.2 s zoom: 0.5 s, 0.8 s and 1.1 s.
    ASSERT_EQ(soundFrames.size(), 3u);
    EXPECT_NEAR(soundFrames[0], 30, 2);
    EXPECT_NEAR(soundFrames[1], 48, 2);
    EXPECT_NEAR(soundFrames[2], 66, 2);
    // Sound and burst belong to the same moment, so they must fall on exactly the same frames,
    // without a tolerance.
    EXPECT_EQ(burstFrames, soundFrames);
    EXPECT_EQ(list->pendingReveals, 0);
    // The overlay isn't removed after the zoom. It stays on the button at normal size and covers
    // the picture of the open state.
    EXPECT_EQ(childPicture(button(list, 10), "image/live/btn_c.png")->getScale(), 1.0f);
}

TEST_F(MissionListTest, TappedMissionOpensItsDetail) {
    NodeCommonMissionList* list = make(0);
    // Clear count A: frame (614, 54) + the frame's corner (68, 70).
    tap(68 + 150 + 232 * 2, 70 + 54);
    EXPECT_EQ(soundCount("se_btn_positive"), 1);
    // The tapped button is tag 32, clear count A: threshold 10, and the 11th reward with item 1
    // and an amount of 1100. The keys have to match the pop-up's spelling letter for letter,
    // misstionTitle included.
    const Record expected{{"type", 21},
                          {"misstionTitle", "CLEAR"},
                          {"missionSuffix", "回"},
                          {"clearDetail", 10},
                          {"rewardId", 1},
                          {"rewardNum", 1100},
                          {"positiveSelector", "onCloseMissionDetail"}};
    EXPECT_EQ(layer->popupDescription, expected);
    EXPECT_NE(layer->getChildByTag(OverlayTag::kPopup), nullptr);
    // Mode 0 has nothing to reveal, whatever the saved record holds.
    EXPECT_EQ(list->pendingReveals, 0);

    // The score S detail has no suffix.
    layer->closePopup();
    // The first pop-up is closed and given some frames before the next one is opened.
    step(10);
    // Called with the button itself, as the menu would do it; the mission is told from the button
    // handed over.
    list->onMissionDetail(button(list, 13));
    EXPECT_EQ(records::textOf(layer->popupDescription, "misstionTitle"), "SCORE");
    EXPECT_EQ(records::textOf(layer->popupDescription, "missionSuffix"), "");
    EXPECT_EQ(records::intOf(layer->popupDescription, "clearDetail"), 300000);
    // Score S is the 4th reward, hence 400.
    EXPECT_EQ(records::intOf(layer->popupDescription, "rewardNum"), 400);
}

TEST_F(MissionListTest, SongListFollowsTheKindOfLive) {
    struct Case {
        const char* name;
        // The pair chooses the song list. The regular one leads to mission 1, the team score event
        // to mission 2 with seven times the thresholds. An event kind that has no list finds no
        // mission, and its thresholds show 0 instead of falling back to the regular song.
        int liveType, eventKind;
        const char* scoreB;
    } cases[] = {{"regular list", 0, 0, "1,000"},
                 {"team score event", 2, 3, "7,000"},
                 {"event kind without a song list", 2, 4, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        du()->liveType = c.liveType;
        du()->liveEventType = c.eventKind;
        // The event id equals the EVENT_ID written in SetUp and is the same in every case, so the
        // differences come from the live type and event kind alone.
        du()->liveEventDetailId = 7;
        NodeCommonMissionList* list = make(0);
        EXPECT_EQ(thresholdText(button(list, 11)), c.scoreB);
        // Removed so that the list of the next case stands alone on the layer.
        list->removeFromParent();
    }
}

}  // namespace
