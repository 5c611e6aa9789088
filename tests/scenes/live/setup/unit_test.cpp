// The unit the live is scored with, and the live screen's figures.
#include <gtest/gtest.h>

#include "scenes/live/LiveFixture.h"
#include "app/AppData.h"
#include "data/master/DataMaster.h"
#include "platform/Clock.h"
#include "data/user/DataUser.h"
#include "platform/Label.h"
#include "platform/Particle.h"
#include "platform/RenderTexture.h"
#include "platform/Sprite.h"
#include "support/Harness.h"
#include "support/StatementLog.h"
#include "data/user/UserDb.h"

using nlohmann::json;
using namespace livetest;

namespace {
// Checks what the live scene works out before play: the unit's totals, life, score coefficient,
// skills and cut-in cards. SetUp rewrites the skill and card tables so that the expected figures
// can be worked out by hand, then unit() adds a title row and runs the scene's two set-up steps
// without starting the live. The later tests use the plain LiveTest fixture and look at the
// running screen instead: gauges, particles, autoplay and the co-op label.
class LiveUnitTest : public LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        // Every card's captain skill is table 1 / skill 1: +10 % vocal for every attribute. The
        // guest's leader (card 1012, rewritten below) has table 2 / skill 3: +5 %.
        ASSERT_TRUE(content->writeTable("master_captain_skill1.json",
                                        json::array({{{"SKILL_ID", 1}, {"CUTE_VOCAL", 10}, {"COOL_VOCAL", 10},
                                                      {"FINE_VOCAL", 10}}})));
        ASSERT_TRUE(content->writeTable("master_captain_skill2.json",
                                        json::array({{{"SKILL_ID", 3}, {"CUTE_VOCAL", 5}, {"COOL_VOCAL", 5},
                                                      {"FINE_VOCAL", 5}}})));
        json skills = json::array();
        // All twelve sub ids carry the same values, so the test can expect 30 percent for each
        // slot without knowing which sub id its card has. Rows exist for level 1 only.
        for (int sub = 1; sub <= 12; ++sub)
            skills.push_back({{"ID", sub}, {"LEVEL", 1}, {"PERCENTAGE", 30}, {"CONDITION_TIME", 10}, {"DURATION", 5}});
        ASSERT_TRUE(content->writeTable("master_skill1.json", skills));
        // The card rows already in the master data are read, amended in a JSON copy and written
        // back whole, so the columns not named below keep their values.
        RecordList charas = DataMaster::getInstance()->getCharaData();
        json rows = json::array();
        for (Record& r : charas) {
            json row;
            // Strings stay strings and everything else goes out as a float, ids included; the
            // amended columns are set after this loop so that they win over the copied ones.
            for (auto& [k, v] : r) row[k] = v.getType() == RecordValue::Type::STRING ? json(v.asString()) : json(v.asFloat());
            // Card 1001 alone is in series 1, so a skill that took its series from the wrong card
            // shows up in the slot checks.
            row["SERIES"] = r.at("ID").asInt() == 1001 ? 1 : 2;
            if (r.at("ID").asInt() == 1012) {
                row["CAPTAIN_SKILL_ID"] = 2;
                row["CAPTAIN_SKILL_SUB_ID"] = 3;
            }
            rows.push_back(row);
        }
        ASSERT_TRUE(content->writeTable("master_chara.json", rows));
        // Each card has life 3, and only card 1 has vocal. With a base of exactly 1000, one
        // percent of bonus is 10 points of totalVocal.
        for (int id = 1; id <= 7; ++id) setCardStats(id, 3, id == 1 ? 1000 : 0, 0, 0);
        // The guest leader's own figures are all 0, so the guest can change the totals through the
        // captain skill alone.
        DataUser::getInstance()->selectedGuestData = {{"LEADER_CHARA_ID", 1012}, {"LEADER_CHARA_LIFE", 0},
                                                      {"LEADER_CHARA_VOCAL", 0}, {"LEADER_CHARA_PERFORM", 0},
                                                      {"LEADER_CHARA_VISUAL", 0}, {"USER_ID", "9"}};
        // Comes after the last write: the card table was read through DataMaster further up, and
        // rows kept from that read would hide the new series and captain skill.
        DataMaster::getInstance()->clearCache();
    }
    // Builds a live for a song of the given type and bonus percent. initValues runs before
    // initPartyData. A refusal is reported with EXPECT, as ASSERT cannot be used in a function
    // that returns a value, so the caller gets the scene even then.
    GameLiveScene* unit(int songType, int up) {
        writeTitle("master_title.json", json::array({titleRow({{"TYPE", songType}, {"UP", up}})}));
        GameLiveScene* live = makeLive();
        live->initValues();
        live->initPartyData();
        EXPECT_FALSE(live->isRefused) << live->refusalReason;
        return live;
    }
};
}  // namespace

TEST_F(LiveUnitTest, CaptainSkillsOfLeaderAndGuestAndTheSongBonus) {
    const int cardType = DataMaster::getInstance()->getCharaData(1001)["TYPE"].asInt();
    // Gives a type that differs from the card's within 1 to 3: 1 becomes 2, 2 becomes 3 and 3
    // becomes 1.
    const int otherType = cardType % 3 + 1;
    // The percents are added before they are applied: 10 from the leader and 5 from the guest make
    // 15. Applied one after the other they would give 1000 x 1.1 x 1.05 = 1155.
    EXPECT_EQ(unit(otherType, 5)->totalVocal, 1150.0f);  // 1000 + ceil(1000 x 15 / 100)
    // The song's bonus counts only when its type matches the card's, and it joins the same sum: 10
    // + 5 + 5 = 20 percent.
    EXPECT_EQ(unit(cardType, 5)->totalVocal, 1200.0f);   // + the song's 5
    // Without a guest record no guest captain skill counts.
    DataUser::getInstance()->selectedGuestData.clear();
    EXPECT_EQ(unit(otherType, 5)->totalVocal, 1100.0f);
}

TEST_F(LiveUnitTest, LifeKeisuRatesAndSkills) {
    GameLiveScene* live = unit(1, 0);
    EXPECT_EQ(live->life, 7 * 3);  // no life bonus
    EXPECT_EQ(live->lifeMax, live->life);
    // The coefficient is 1 with the tables as the fixture leaves them; the keisu rows written next
    // change it.
    EXPECT_EQ(live->scoreCoefficient, 1.0f);
    EXPECT_EQ(live->judgeRate, (std::array<float, 5>{1.0f, 0.8f, 0.5f, 0.2f, 0.0f}));
    ASSERT_TRUE(live->partySkill);

    // Two rows share level 4 and the later one counts, hence 2.25 and not 1.5. The 9 of level 3
    // must not be picked up.
    ASSERT_TRUE(content->writeTable("master_music_keisu.json",
                                    json::array({{{"LV", 4}, {"KEISU", 1.5}}, {{"LV", 3}, {"KEISU", 9}},
                                                 {{"LV", 4}, {"KEISU", 2.25}}})));
    DataMaster::getInstance()->clearCache();
    live = unit(1, 0);
    EXPECT_EQ(live->scoreCoefficient, 2.25f);

    // These are ASSERTs because the loop below indexes the lists by slot, and a short list would
    // be read past its end.
    ASSERT_EQ(live->charaSkills.size(), 7u);
    ASSERT_EQ(live->skillIconSprites.size(), 7u);
    ASSERT_EQ(live->cutInCards.size(), 7u);
    ASSERT_EQ(live->skillNameSprites.size(), 7u);
    ASSERT_EQ(live->skillEffectTextures.size(), 7u);
    DataUser* user = DataUser::getInstance();
    // Slots count from 1 in the party record's keys and from 0 in the scene's lists, hence the
    // slot - 1 throughout.
    for (int slot = 1; slot <= 7; ++slot) {
        SCOPED_TRACE(slot);
        // The party record holds the id of the player's own card, and that card's CHARA_ID leads
        // to the master row. Level, status and idol number come from the owned card; skill ids,
        // rarity and series from the master row.
        Record card = user->userChara_get(live->partyRecord["CHARA_ID_" + std::to_string(slot)].asInt());
        Record master = DataMaster::getInstance()->getCharaData(card["CHARA_ID"].asInt());
        const CharaSkill* s = live->charaSkills[size_t(slot - 1)];
        EXPECT_EQ(s->skillKind, master["SKILL_ID"].asInt());
        EXPECT_EQ(s->skillSubId, master["SKILL_SUB_ID"].asInt());
        EXPECT_EQ(s->skillLevel, card["SKILL_LEVEL"].asInt());
        EXPECT_EQ(s->charaId, card["CHARA_ID"].asInt());
        EXPECT_EQ(s->cardStatus, card["STATUS"].asInt());
        EXPECT_EQ(s->rarity, master["RARE"].asInt());
        EXPECT_EQ(s->girlNo, card["GIRL_NO"].asInt());
        EXPECT_EQ(s->series, master["SERIES"].asInt());
        EXPECT_EQ(s->percentage, 30);
        const engine::Node* cutIn = live->cutInCards[size_t(slot - 1)];
        // Cut-in cards are made at set-up and parked far outside the screen.
        EXPECT_EQ(cutIn->getPosition(), engine::Vec2(-9999, -9999));
        EXPECT_EQ(cutIn->getOpacity(), 178);
        // Autoplay weights of the slot's lane, with their total.
        const int lane = laneOrder[size_t(slot - 1)];
        // laneOrder turns the slot into a lane, so both tables are looked up by lane, not by slot.
        // The lane is the first index of laneAutoRatios but the second of autoOrgWeight.
        EXPECT_EQ(live->laneAutoRatios[size_t(lane)]["TOTAL_LOT"].asInt(), 100);
        EXPECT_EQ(live->autoOrgWeight[0][lane], 80);
    }
    EXPECT_FALSE(live->skillIconSprites[0]->isVisible());
}

TEST_F(LiveUnitTest, CutInCardsAreScaledTo320) {
    // Written before the unit is built, so that the cards can load it. At a width of 640 a card
    // needs a scale of 0.5 to come out 320 wide.
    writePicture("image/chara/card_frame640/card_shadow.png", 640, 900);
    GameLiveScene* live = unit(1, 0);
    for (const engine::Node* card : live->cutInCards)
        if (card->getContentSize().width > 0) {
            EXPECT_FLOAT_EQ(card->getContentSize().width * card->getScale(), 320.0f);
        }
}

// ---- the screen ----------------------------------------------------------------------------

TEST_F(LiveTest, ScreenPiecesAndGauges) {
    GameLiveScene* live = startLive();
    // Hit buttons: card pictures 100 + lane, frames 2400 + lane; a rectangle per lane.
    for (int lane = 0; lane < 7; ++lane) {
        EXPECT_TRUE(live->getChildByTag(GameLiveScene::kLaneButtonTag + lane));
        EXPECT_TRUE(live->getChildByTag(GameLiveScene::kLaneFrameTag + lane));
        // Lanes are 156 apart but their rectangles are 188 wide, so neighbours overlap by 32: x =
        // 260 lies in lane 0 (100 to 288) and in lane 1 (256 to 444).
        EXPECT_EQ(live->laneRects[size_t(lane)].origin,
                  engine::Vec2(100 + 156 * lane, 640 - 540));
        EXPECT_EQ(live->laneRects[size_t(lane)].size, engine::Size(188, 188));
    }
    EXPECT_EQ(live->laneTextures.size(), 7u);
    EXPECT_TRUE(live->getChildByTag(GameLiveScene::kAutoplayButtonTag));
    EXPECT_TRUE(live->getChildByTag(GameLiveScene::kCoverTag));
    ASSERT_TRUE(live->staticLayer);
    EXPECT_GE(live->staticLayer->getDrawnRecords().size(), 4u);  // the clear and the three frames
    EXPECT_FALSE(live->staticLayer->isRecording());
    // The member cards of song group 1 (card 1001 only when its series is 1) are skipped by the intro.
    EXPECT_EQ(live->longTapParticles.size(), 7u);
    EXPECT_EQ(live->touchParticles.size(), 7u);
    for (auto* p : live->touchParticles) EXPECT_FALSE(p->isActive());

    // Score 0: width 0 and the "d" meter.
    EXPECT_EQ(live->scoreMeters[0]->getTextureRect().size.width, 0.0f);
    EXPECT_TRUE(live->scoreMeters[0]->isVisible());
    struct Case {
        float score;
        int band;
        float width;
    } cases[] = {{2000, 2, 341.1f}, {2500, 2, 371.475f}, {4000, 4, 449.0f}, {500, 0, 127.575f}};
    // The cases run on one scene, and the last drops the score from 4000 to 500, so the meter must
    // also go back from band 4 to band 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        live->score = c.score;
        live->updateLabels();
        for (int b = 0; b < 5; ++b) {
            EXPECT_EQ(live->scoreMeters[size_t(b)]->isVisible(), b == c.band);
            EXPECT_EQ(live->scoreLabels[size_t(b)]->isVisible(), b == c.band);
        }
        EXPECT_NEAR(live->scoreMeters[size_t(c.band)]->getTextureRect().size.width, c.width, 1e-3);
        // Label 0 is read in every case, also while another band's label is the visible one, so
        // its text has to follow the score even when hidden. 2500 reads "0002500".
        EXPECT_EQ(live->scoreLabels[0]->getString(), ([&] {
                      char t[16];
                      std::snprintf(t, sizeof t, "%07d", int(c.score));
                      return std::string(t);
                  })());
    }
    // The score stands at 500 by now; the rank stays at the highest band reached, the 4 from the
    // 4000 case.
    EXPECT_EQ(live->bestScoreRank, 4);
    // Life: above 0.2 the normal gauge, at 0.2 the low one.
    live->lifeMax = 100;
    // 20 of 100 is exactly the limit and counts as low; 21 is the first value that brings the
    // normal gauge back.
    live->life = 20;
    live->updateLabels();
    EXPECT_TRUE(live->lifeMeterLow->isVisible());
    EXPECT_FALSE(live->lifeMeter->isVisible());
    // The normal gauge is hidden here, yet its width is still kept up to date.
    EXPECT_FLOAT_EQ(live->lifeMeter->getTextureRect().size.width, 0.2f * 354.0f);
    EXPECT_EQ(live->lifeLabel->getString(), "020");
    live->life = 21;
    live->updateLabels();
    EXPECT_FALSE(live->lifeMeterLow->isVisible());

    // Unchanged values touch no node.
    std::string before = testsupport::dumpTree(live);
    // Index 5 lies beyond the five score bands. Its running actions are counted apart from the
    // tree dump, so an action started again by a repeated update is noticed.
    size_t actions = live->scoreMeters[5]->getNumberOfRunningActions();
    live->updateLabels();
    EXPECT_EQ(testsupport::dumpTree(live), before);
    EXPECT_EQ(live->scoreMeters[5]->getNumberOfRunningActions(), actions);
}

TEST_F(LiveTest, TheSetUpReadsTheUnitsCardsInOneStatement) {
    GameLiveScene* live = nullptr;
    testsupport::StatementLog log;
    // The log and the counters start right before the scene is built, so they cover the set-up
    // alone. At most one open is allowed, not exactly one.
    userdb::UserDb::resetCounters();
    live = startLive();
    EXPECT_LE(userdb::UserDb::counters().opens, 1) << log.listing();
    ASSERT_NE(live, nullptr);
    ASSERT_FALSE(live->isRefused) << live->refusalReason;
    // The skills, totals and hit buttons of all seven cards from the one read.
    EXPECT_EQ(log.touching("userChara"), 1) << log.listing();
    EXPECT_EQ(live->charaSkills.size(), 7u);
    EXPECT_EQ(live->laneTextures.size(), 7u);
}

TEST_F(LiveTest, NoParticlesWhenLiveEffectsAreOff) {
    // Set before the scene starts, because the particles are made, or left out, during set-up.
    DataUser::getInstance()->isLiveEffectDisable = true;
    GameLiveScene* live = startLive();
    EXPECT_TRUE(live->longTapParticles.empty());
    EXPECT_TRUE(live->touchParticles.empty());
    for (engine::Node* child : live->getChildren()) EXPECT_EQ(dynamic_cast<engine::ParticleSystem*>(child), nullptr);
}

TEST_F(LiveTest, AutoplayStateIsAppliedAtSetUp) {
    // The stored switch is the only thing set by hand; the flags on the scene and on DataUser, the
    // block node and the button's animation must all follow from it.
    AppData::setInt("AUTOPLAY_SWITCH", 1);
    GameLiveScene* live = startLive();
    EXPECT_TRUE(live->isAutoplay);
    EXPECT_TRUE(DataUser::getInstance()->isAutoPlay);
    EXPECT_TRUE(live->getChildByTag(GameLiveScene::kAutoplayBlockTag));
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH"), 1);
    EXPECT_GT(live->getChildByTag(GameLiveScene::kAutoplayButtonTag)->getNumberOfRunningActions(), 0);
}

TEST_F(LiveTest, CoopBattleLabel) {
    DataUser* user = DataUser::getInstance();
    user->isCoopEventLive = true;
    // 3725 seconds ahead of the clock, that is 1 hour, 2 minutes and 5 seconds.
    user->coopEventBattleEndTime = int(engine::Clock::now()) + 3725;
    GameLiveScene* live = startLive();
    live->liveState = LiveState::Waiting;
    step(2);
    EXPECT_EQ(live->coopTimerLabel->getString(), "");  // the song has not been seen playing
    // With no wait left, a single frame is enough for the label to appear. Only its first two
    // characters are compared, as the rest depends on the time left.
    live->musicStartWait = 0;
    step(1);
    EXPECT_EQ(live->coopTimerLabel->getString().substr(0, 2), "AT");
    // The end time moves into the past while the live is running, so the label has to notice the
    // change by itself.
    user->coopEventBattleEndTime = int(engine::Clock::now()) - 1;
    step(61);
    EXPECT_EQ(live->coopTimerLabel->getString(), "SR");
}
