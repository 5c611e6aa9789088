// GameLiveScene: the start values of a live (initValues) and the unit it is scored with
// (initPartyData).
#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "scenes/live/GameLiveScene.h"
#include "widgets/NodeCommonCharaButton.h"

namespace {
using records::intOf;
using records::floatOf;
// Slots count from 1 here, as in the unit record, while the arrays below are indexed with slot -
// 1: slot 3 reads "CHARA_ID_3" and lands in cards[2].
std::string slotKey(int slot) { return "CHARA_ID_" + std::to_string(slot); }
// An owned card of the player (userChara_get answers "(null)" keys for a card not owned).
bool isOwnedCard(const Record& card) {
    // A slot without a card leaves an empty record, so the key is looked up with find first; a
    // missing ID simply counts as not owned.
    auto it = card.find("ID");
    return it != card.end() && it->second.asString() != "(null)" && !it->second.asString().empty();
}
// fmt must hold exactly one int conversion. A result longer than 127 characters is cut, not
// overrun.
std::string formatted(const char* fmt, int value) {
    char text[128];
    std::snprintf(text, sizeof text, fmt, value);
    return text;
}
}  // namespace

// Must run before initPartyData, which reads partyRecord, musicType, musicUp and musicLevel from
// here. Each refusal returns at once, so whatever stands below it keeps its former value; the
// checks are therefore placed just before the first use of what they check.
void GameLiveScene::initValues() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();

    // Play state, counters and report flags.
    liveState = LiveState::Latency;
    resumeState = -1;
    stateFrame = 0;
    clockSyncFrame = 0;
    musicPlaybackId = -999;
    isFirstStart = true;
    isChartReady = false;
    isFadeInDone = false;
    liveStartPrecise = engine::Clock::nowPrecise();
    liveStartTime = int(static_cast<time_t>(liveStartPrecise));
    liveSeconds = 0.0;
    liveSecondsRunning = false;
    canStart = true;
    makerBpm = 0;
    combo = maxCombo = 0;
    noteCount = 0;
    score = 0.0f;
    judgeCount = {};
    // Zero only until initPartyData fills both from the unit's TOTAL_LIFE.
    life = lifeMax = 0;
    totalVocal = totalPerform = totalVisual = 0.0f;
    totalLuck = 0;
    musicEnded = false;
    musicStartWait = -1;
    musicWaitFrames = 0;
    judgedCount = 0;
    skillVoiceCooldown = 0;
    judgeShowFrames = 0;
    skillIndicatorFrames = {};
    shownCombo = -1;
    shownScore = 0.0f;
    shownLife = 0;
    bestScoreRank = 0;
    tapSoundIndex = tapSoundFrame = 0;
    // The mask keeps the two lowest bits, so the variant is 0, 1, 2 or 3.
    stickSoundVariant = int(engine::Random::arc4random() & 3u);
    coopTimerAccumulator = 1.0f;
    clearParticleStep = 0;
    isLeaving = false;
    latencyWaitFrames = 0;
    laneTapState = laneFlickState = laneAnyFlick = laneFastMove = laneJudged = {};
    laneHoldTouchId.fill(-1);
    laneFlickTouchId.fill(-1);
    laneFlickStartX.fill(-1.0f);
    laneFlickStartY.fill(-1.0f);
    postUserInfoPending = postScorePending = postPartyInfoPending = postScoreEventPending = false;
    postExchangeEventPending = postTeamScoreEventPending = postUserProfilePending = false;
    postCoopEventPending = false;
    // Stays pending until the stored flag reads true, so the migration is asked for again in a
    // later live if it never got that far.
    migrateUserMusicPending = !AppData::getBool("SAVED_MIGRATE_USER_MUSIC_IS_END");

    // Switches.
    isAutoplay = AppData::getInt("AUTOPLAY_SWITCH") == 1;
    autoplayBlockLayer = nullptr;
    isSkillCutInOff = isSkillCutInOff2 = user->isSkillEffectDisable;
    user->isAutoPlay = false;

    // The song row, then everything taken from it.
    const int song = user->selectedMusicId, difficulty = user->selectedDifficulty;
    switch (LiveSetupRules::songListFor(user->liveType, user->liveEventType)) {
        case LiveSetupRules::SongList::Daily: musicRecord = master->getMusicTitleDaily(song, difficulty); break;
        case LiveSetupRules::SongList::ScoreEvent:
            musicRecord = master->getMusicTitleScoreEvent(user->liveEventDetailId, song, difficulty);
            break;
        case LiveSetupRules::SongList::TeamScoreEvent:
            musicRecord = master->getMusicTitleTeamScoreEvent(user->liveEventDetailId, song, difficulty);
            break;
        case LiveSetupRules::SongList::Regular: musicRecord = master->getMusicTitle(song, difficulty); break;
        // Cleared so that no row of an earlier live survives; the empty row then goes through the
        // same check as a failed lookup.
        case LiveSetupRules::SongList::None: musicRecord.clear(); break;
    }
    std::string refusal = LiveSetupRules::checkSongRow(musicRecord);
    // The first refusal wins: the BPM is looked at only when the row itself passed, and it has to
    // pass before tickSecondsFor works with it.
    if (refusal.empty()) refusal = LiveSetupRules::checkBpm(floatOf(musicRecord, "BPM"));
    if (!refusal.empty()) return refuseLive(refusal);
    bpm = floatOf(musicRecord, "BPM");
    musicType = intOf(musicRecord, "TYPE");
    musicUp = floatOf(musicRecord, "UP");
    musicLevel = intOf(musicRecord, "LEVEL");
    timingOffset = LiveSetupRules::timingOffsetFor(user->userLiveTiming);
    tickSeconds = LiveSetupRules::tickSecondsFor(bpm);
    travelTime = LiveSetupRules::travelTimeFor(LiveSetupRules::noteSpeedFor(
        difficulty, user->userLiveNodeSpeedEasy, user->userLiveNodeSpeedNormal, user->userLiveNodeSpeedHard,
        user->userLiveNodeSpeedExpert, user->userLiveNodeSpeedMother));

    // Judgement windows.
    judgeTable = master->getJudgeData();
    swipeJudgeTable = master->getSwipeJudgeData();
    // Both tables are checked together before windowsFrom reads either of them.
    refusal = LiveSetupRules::checkJudgeTables(judgeTable, swipeJudgeTable);
    if (!refusal.empty()) return refuseLive(refusal);
    judgeWindow = LiveSetupRules::windowsFrom(judgeTable);
    swipeJudgeWindow = LiveSetupRules::windowsFrom(swipeJudgeTable);

    // Unit and missions.
    partyRecord = user->userParty_get(user->selectedPartyId);
    // The mission id comes out of the song row, so this lookup has to follow the row's check.
    Record mission = master->getMissionData(intOf(musicRecord, "MISSION"));
    refusal = LiveSetupRules::checkMissionRow(mission);
    if (!refusal.empty()) return refuseLive(refusal);
    missionScoreS = floatOf(mission, "MISSION_SCORE_S");
    missionScoreA = floatOf(mission, "MISSION_SCORE_A");
    missionScoreB = floatOf(mission, "MISSION_SCORE_B");
    missionScoreC = floatOf(mission, "MISSION_SCORE_C");

    // Placed after the last refusal: a refused live never asks for the battery level.
    NativeLauncher::nativeLaunch("onGetBatteryLevel", "", "", "", 0, 0, 0);
}

// Builds everything that depends on the unit. All refusals come before the first skill or node is
// created, so a refused unit adds nothing to the scene. The order matters further down too: the
// captain skills feed the totals, and the totals give the life the live starts with.
void GameLiveScene::initPartyData() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();

    // The unit's cards, read once for the set-up and the lane buttons; a live that reaches the
    // settlement needs all seven slots filled.
    partyCards = user->userParty_getCards(partyRecord);
    std::array<Record, 7> cards;
    std::array<bool, 7> filled = {};
    for (int slot = 1; slot <= 7; ++slot) {
        int id = intOf(partyRecord, slotKey(slot));
        // A slot with no id keeps an empty record. partyCards is indexed by slot - 1, so it needs
        // an entry for every slot with a positive id.
        if (id > 0) cards[size_t(slot - 1)] = partyCards[size_t(slot - 1)];
        // Both conditions are needed: a slot can name an id of 120 while its card comes back with
        // "(null)" as ID, and such a slot is not filled.
        filled[size_t(slot - 1)] = id > 0 && isOwnedCard(cards[size_t(slot - 1)]);
    }
    std::string refusal = LiveSetupRules::checkUnit(
        filled, LiveSetupRules::reachesSettlement(user->isTutorialEnd, user->isCheckPlay, user->tutorialStep));
    const RecordList lanes = master->getLiveButtons();
    // With an empty chart only the lane table is checked: at least seven rows, each with its six
    // columns. The loop below relies on this when it indexes lanes and reads the button centres.
    if (refusal.empty()) refusal = LiveChart::validate({}, lanes);
    if (!refusal.empty()) return refuseLive(refusal);

    // Captain skills of the leader's card and of the guest's leader; no guest, no guest skill.
    Record leaderMaster = master->getCharaData(intOf(cards[0], "CHARA_ID"));
    // With slot 1 unfilled both ids stay 0, whatever the lookup on the empty card answered.
    int leaderSkillId = filled[0] ? intOf(leaderMaster, "CAPTAIN_SKILL_ID") : 0;
    int leaderSkillSubId = filled[0] ? intOf(leaderMaster, "CAPTAIN_SKILL_SUB_ID") : 0;
    int guestSkillId = 0, guestSkillSubId = 0;
    if (!user->selectedGuestData.empty()) {
        Record guestMaster = master->getCharaData(intOf(user->selectedGuestData, "LEADER_CHARA_ID"));
        guestSkillId = intOf(guestMaster, "CAPTAIN_SKILL_ID");
        guestSkillSubId = intOf(guestMaster, "CAPTAIN_SKILL_SUB_ID");
    }
    // The totals are taken from partyCards as read, not from the filtered cards array.
    Record totals = user->getPartyInfo(partyCards, musicType, musicUp, leaderSkillId, leaderSkillSubId, guestSkillId,
                                       guestSkillSubId, user->selectedGuestData);
    life = lifeMax = intOf(totals, "TOTAL_LIFE");
    totalVocal = floatOf(totals, "TOTAL_VOCAL");
    totalPerform = floatOf(totals, "TOTAL_PERFORM");
    totalVisual = floatOf(totals, "TOTAL_VISUAL");
    totalLuck = intOf(totals, "TOTAL_LUCK");

    musicKeisuTable = master->getMusicKeisuData();
    scoreCoefficient = LiveUnitRules::scoreCoefficientFor(musicKeisuTable, musicLevel);
    comboTable = master->getComboData();
    comboRate = 1.0f;
    judgeTable = master->getJudgeData();
    judgeRate = LiveUnitRules::judgeRatesFrom(judgeTable);
    // Deleting null does nothing, so the first call passes here as well; on a later call the
    // former object is released before its pointer is overwritten.
    delete partySkill;
    partySkill = new PartySkill();

    const float height = visibleSize.height;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Each filled slot appends one entry to charaSkills, skillIconSprites, cutInCards,
    // skillNameSprites and skillEffectTextures, so one index means the same card in all five.
    // Skipped slots leave no gap: with only slots 1 and 3 filled, slot 3 adds the second entry.
    // The autoplay tables are indexed by lane instead.
    for (int slot = 1; slot <= 7; ++slot) {
        if (!filled[size_t(slot - 1)]) continue;
        const Record& card = cards[size_t(slot - 1)];
        // laneOrder turns the slot into a lane from 0 to 6; lane data must be indexed with this
        // value and not with the slot.
        const int lane = laneOrder[size_t(slot - 1)];
        const Record& laneRow = lanes[size_t(lane)];
        const int charaId = intOf(card, "CHARA_ID"), status = intOf(card, "STATUS");
        const Record charaMaster = master->getCharaData(charaId);
        const int skillId = intOf(charaMaster, "SKILL_ID");

        auto* skill = new CharaSkill();
        skill->init(skillId, intOf(charaMaster, "SKILL_SUB_ID"), intOf(card, "SKILL_LEVEL"), charaId, status);
        skill->rarity = intOf(charaMaster, "RARE");
        skill->girlNo = intOf(card, "GIRL_NO");
        skill->series = intOf(charaMaster, "SERIES");
        charaSkills.push_back(skill);

        engine::Sprite* icon = engine::Sprite::create();
        // Skill ids 0 and 8 get no picture, yet the sprite is still created and stored to keep the
        // lists in step.
        if (skillId != 0 && skillId != 8) icon->setTexture(formatted("image/game/img_skill_id%d.png", skillId));
        icon->setVisible(false);
        // The table's Y is subtracted from the visible height and the icon sits 48 lower still:
        // height 960 and Y 800 give 112.
        icon->setPosition(float(intOf(laneRow, "BUTTON_CENTER_X")), height - float(intOf(laneRow, "BUTTON_CENTER_Y")) - 48.0f);
        addChild(icon, 9);
        skillIconSprites.push_back(icon);

        engine::Node* cutIn = user->isSkillEffectLight ? NodeCommonCharaButton::createCardWithShadowMini(charaId, status)
                                                       : NodeCommonCharaButton::createCardWithShadow(charaId, status);
        // An empty node stands in for a card that could not be made, so cutInCards still gets its
        // entry.
        if (!cutIn) cutIn = engine::Node::create();
        float width = cutIn->getContentSize().width;
        // Brings the card to a width of 320, so one 640 wide is scaled by 0.5. The test avoids a
        // division by zero for a node without a width.
        if (width > 0.0f) cutIn->setScale(320.0f / width);
        // Parked far outside the screen until something moves it into view.
        cutIn->setPosition(-9999.0f, -9999.0f);
        cutIn->setOpacity(178);
        addChild(cutIn, 2);
        cutInCards.push_back(cutIn);

        engine::Sprite* name = engine::Sprite::create();
        if (skillId >= 1 && skillId != 8) {
            name->setTexture(formatted("image/game/txt_skill_id%d.png", skillId));
            name->setPosition(-9999.0f, -9999.0f);
        }
        addChild(name, 2);
        skillNameSprites.push_back(name);

        std::array<engine::Texture2D*, 3> textures = {};
        for (int k = 0; k < 3; ++k) {
            std::string path = Manager::getPathServerCharaImage(charaId, status, 201 + k);
            // A missing picture is replaced by the dummy button image, so the three texture slots
            // are all requested from a path.
            if (!files->isFileExist(path)) path = "image/btn_dmy.png";
            textures[size_t(k)] = engine::TextureCache::getInstance()->addImage(path);
        }
        skillEffectTextures.push_back(textures);

        Record ratio = master->getAutoRatio(intOf(charaMaster, "RARE"), status,
                                            intOf(card, "LEVEL") == intOf(card, "LEVEL_MAX"));
        laneAutoRatios[size_t(lane)] = LiveUnitRules::withTotalLot(ratio);
        std::array<int, 5> org = LiveUnitRules::weights(ratio, "ORG_");
        std::array<int, 5> bonus = LiveUnitRules::weights(ratio, "BONUS_");
        for (int j = 0; j < 5; ++j) {
            // The judgement index comes first and the lane second in these tables, the reverse of
            // laneAutoRatios, which has one record per lane.
            autoJudgeCount[j][lane] = 0;
            autoOrgWeight[j][lane] = org[size_t(j)];
            autoBonusWeight[j][lane] = bonus[size_t(j)];
        }
    }
}
