/*
 * Works out what a finished live pays and hands it to the player. baseGains() fills the members
 * from master data, specialBonuses(), ceilings() and luck() then adjust them in place, and the
 * granting methods read whatever they hold at that moment. baseGains() therefore has to come
 * first, since it overwrites earlier adjustments. itemDrops() belongs before cardDrops(): it
 * empties the gain lists that both fill and may lower the number of cards left to draw.
 */
#include "scenes/live/LiveRewards.h"

#include <cmath>
#include <cstdio>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"
#include "scenes/live/LiveSkill.h"

using masterquery::floatOf;
using masterquery::intOf;
using masterquery::textOf;

namespace {
// Index 0 is CHARA_ID_1, so the result keys written per slot run from 0 to 6 while these columns
// run from 1 to 7.
const char* const kSlotKeys[7] = {"CHARA_ID_1", "CHARA_ID_2", "CHARA_ID_3", "CHARA_ID_4",
                                  "CHARA_ID_5", "CHARA_ID_6", "CHARA_ID_7"};

// The format must hold exactly one %d: "afterLove%d" with 3 gives "afterLove3". Text beyond 47
// characters would be cut off.
std::string indexed(const char* format, int i) {
    char key[48];
    std::snprintf(key, sizeof key, format, i);
    return key;
}

// In the rows built here, TYPE 1 carries a rate in CALC (0.5 for half as much again) and TYPE 2 a
// fixed number of points.
Record bonusRow(const std::string& name, RecordValue calc, int type) {
    Record row;
    row["NAME"] = name;
    row["RARE"] = 0;
    row["STATUS"] = 0;
    row["CALC"] = calc;
    row["TYPE"] = type;
    return row;
}
}  // namespace

void LiveRewards::baseGains(const Record& musicRecord, int rankRow, int difficulty, const Record& guest,
                            int maxCombo) {
    DataMaster* master = DataMaster::getInstance();
    exp = floatOf(musicRecord, "EXP");
    coins = master->getMusicCoin(rankRow, difficulty);
    friendPoints = master->getMusicFriendPoint(intOf(guest, "IS_FRIEND"));
    // A GUEST_STATUS of 1 triples the friend points, so 10 become 30.
    if (intOf(guest, "GUEST_STATUS") == 1) friendPoints *= 3;
    storyPoints = intOf(musicRecord, "TALK");
    itemDropCount = master->getMusicItemNum(rankRow, difficulty);
    itemDropPer = master->getMusicItemDropPer(rankRow, difficulty);
    charaDropCount = master->getMusicCharaNum(rankRow, difficulty);
    rarePer = master->getMusicRarePer(rankRow, difficulty);
    affection = master->getMusicShinmitsu(maxCombo);
    specialKind = 0;
}

// Kind 1 scales the rare chance and kind 2 the experience. Other kinds are just remembered in
// specialKind, and without isTutorialEnd it keeps its earlier value.
void LiveRewards::specialBonuses(int kind, bool isTutorialEnd) {
    if (!isTutorialEnd) return;
    specialKind = kind;
    if (kind != 1 && kind != 2) return;
    const float keisu = floatOf(DataMaster::getInstance()->getSpecialMusicBonus(kind), "KEISU");
    if (kind == 1) {
        if (rarePer > 0.0f) {
            rarePer *= keisu;
            // The chance is a percentage and stops at 100: 60 with a factor of 2 would be 120 and
            // becomes 100.
            if (rarePer >= 100.0f) rarePer = 100.0f;
        }
    } else {
        exp = std::ceil(exp * keisu);
    }
}

// grantStatus() cuts these to whole numbers, so without rounding up first 10.2 coins would be paid
// as 10 instead of 11.
void LiveRewards::ceilings() {
    exp = std::ceil(exp);
    coins = std::ceil(coins);
}

void LiveRewards::luck(int totalLuck) {
    if (totalLuck <= 0) return;
    const Record row = DataMaster::getInstance()->getLuckKeisu(totalLuck);
    // Rounded up after the factor, so an earlier ceilings() can change the outcome: 10.2 coins at
    // 1.5 give 16, but 11 at 1.5 give 17.
    coins = std::ceil(coins * floatOf(row, "GET_COIN"));
    rarePer = std::ceil(rarePer * floatOf(row, "GET_RARE"));
}

bool LiveRewards::grantStatus(Record& result) {
    DataUser* user = DataUser::getInstance();
    // The "before" values have to be copied ahead of the grants below, which work on the same user
    // data; the "after" values are read once all grants are done.
    result["beforeUserRank"] = user->userRank;
    result["beforeUserExp"] = user->userRankExp;
    result["beforeUserExpMax"] = user->userRankExpNeed;
    result["beforeUserCoin"] = user->userCoin;
    user->addItem(1, int(coins));
    user->addItem(6, friendPoints);
    user->addItem(7, storyPoints);
    const bool rankedUp = user->addUserExp(int(exp));
    result["afterUserRank"] = user->userRank;
    result["afterUserExp"] = user->userRankExp;
    result["afterUserExpMax"] = user->userRankExpNeed;
    result["afterUserCoin"] = user->userCoin;
    return rankedUp;
}

bool LiveRewards::affectionAndAwakening(const Record& partyRecord, Record& result) {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    // One gain per party slot is expected; a slot beyond the end of the returned list counts as a
    // gain of 0.
    const std::vector<int> gains = user->changeLovePointArray(affection, 7);
    bool awakened = false;
    for (int i = 0; i < 7; ++i) {
        Record card = user->userChara_get(intOf(partyRecord, kSlotKeys[i]));
        const Record chara = master->getCharaData(intOf(card, "CHARA_ID"));
        const int status = intOf(card, "STATUS");
        // The ceiling depends on the card's STATUS: 0 uses SINMITSU_MAX, anything else
        // EVO_SINMITSU_MAX.
        const int maximum = intOf(chara, status == 0 ? "SINMITSU_MAX" : "EVO_SINMITSU_MAX");
        const int before = intOf(card, "LOVE");
        const int after = before + (size_t(i) < gains.size() ? gains[size_t(i)] : 0);
        result[indexed("liveGainLove%d", i)] = after - before;
        result[indexed("beforeLove%d", i)] = before;
        result[indexed("afterLove%d", i)] = after;
        result[indexed("loveMax%d", i)] = maximum;
        // A slot without an owned card has nothing to write back (no row is made up).
        if (intOf(card, "ID") == 0) continue;
        // Awakening needs this very gain to land exactly on the maximum: 95 plus 5 with a maximum
        // of 100 qualifies, a card already at 100 does not. AWAKE_STATUS then becomes 1, which
        // keeps the stat increases from being added a second time.
        if (after == maximum && before < after && status == 1 && intOf(card, "AWAKE_STATUS") == 0) {
            card["LIFE"] = intOf(card, "LIFE") + intOf(chara, "EVO_LOVE_LIFE_UP");
            card["VOCAL"] = intOf(card, "VOCAL") + intOf(chara, "EVO_LOVE_VOCAL_UP");
            card["PERFORM"] = intOf(card, "PERFORM") + intOf(chara, "EVO_LOVE_PERFORM_UP");
            card["VISUAL"] = intOf(card, "VISUAL") + intOf(chara, "EVO_LOVE_VISUAL_UP");
            card["AWAKE_STATUS"] = 1;
            awakened = true;
        }
        card["LOVE"] = after;
        user->userChara_update(card);
    }
    return awakened;
}

// Turns the score into star points and lists the bonuses behind them. Example: a base of 120
// against 100 for difficulty 1 gives a difficulty row of 20, and a boost VALUE of 1.5 gives a rate
// of 0.5. The points become 120 × 1.5 = 180, while liveResultValue ends at 100. Skill bonuses are
// added on top afterwards.
void LiveRewards::starPoints(float score, int difficulty, bool plainLookup, int boostItemId,
                             const std::vector<const CharaSkill*>& skills) {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const int points = int(score);
    const int base = plainLookup ? master->getMusicCheerRewardScore(points)
                                 : master->getMusicCheerRewardScore(points, difficulty);
    user->liveResultValue = base;
    user->liveStarPoint = 0;
    user->liveStarPointBonusList.clear();

    // With plainLookup both lookups are the same call, so the difference is 0 and no difficulty
    // row appears.
    const int easy = plainLookup ? master->getMusicCheerRewardScore(points)
                                 : master->getMusicCheerRewardScore(points, 1);
    const bool difficultyRow = easy >= 1 && base - easy > 0;
    if (difficultyRow) user->liveStarPointBonusList.push_back(bonusRow("難易度ボーナス", base - easy, 2));
    if (boostItemId > 0) {
        // VALUE is a full multiplier; taking 1 off leaves the extra share, so several rates could
        // be summed.
        const float value = floatOf(master->getSubItemDetail(6, boostItemId), "VALUE");
        user->liveStarPointBonusList.push_back(bonusRow("スターPt.ブースト", value - 1.0f, 1));
    }

    const size_t rows = user->liveStarPointBonusList.size();
    // With a difficulty row present, a second row is needed before there is any rate to apply.
    const bool rateApplies = difficultyRow ? (base > 0 && rows > 1) : (base >= 1 && rows > 0);
    if (!rateApplies) {
        user->liveStarPoint = base;
    } else {
        // The difficulty row is already inside the base.
        float rate = 0.0f;
        for (size_t i = difficultyRow ? 1 : 0; i < rows; ++i)
            rate += floatOf(user->liveStarPointBonusList[i], "CALC");
        user->liveStarPoint = rate > 0.0f ? int(std::floor(double(base) * (1.0 + double(rate)))) : base;
    }
    if (difficultyRow) user->liveResultValue -= base - easy;

    user->liveResultIndexList.clear();
    for (const CharaSkill* skill : skills) {
        if (!skill || skill->skillKind != kStarPointSkill) continue;
        // The draw is 0 to 99, so a PERCENTAGE of 30 succeeds on 0 to 29, 0 never succeeds and 100
        // always does.
        if (int(engine::Random::arc4random() % 100u) < intOf(skill->skillRow, "PERCENTAGE")) {
            const int bonus = intOf(skill->skillRow, "CHEER_POINT_BONUS");
            user->liveStarPointBonusList.push_back(bonusRow(textOf(skill->skillRow, "NAME"), bonus, 2));
            user->liveStarPoint += bonus;
        }
        // Recorded for star point skills whether or not the draw succeeded.
        user->liveResultIndexList.push_back(skill->series);
    }
}

std::string LiveRewards::extraWeightColumn(int bestScoreRank) {
    switch (bestScoreRank) {
        case 1: return "RATIO_C";
        case 2: return "RATIO_B";
        case 3: return "RATIO_A";
        case 4: return "RATIO_S";
        default: return "RATIO_NO";
    }
}

// Weighted draw over the given column. Weights 10, 30 and 60 make a sum of 100; a draw of 35 is
// not below 10 but is below 40, so the second row wins. An empty record means no prize.
Record LiveRewards::drawExtraPrize(const RecordList& table, const std::string& weightColumn) {
    long long sum = 0;
    for (const Record& row : table) sum += intOf(row, weightColumn);
    // Weights that add up to less than 1 leave nothing to draw from (and no remainder by zero).
    if (sum < 1) return Record();
    // The mask and the added 1 keep the seed between 1 and 1024.
    engine::Random::srand((engine::Random::arc4random() & 1023u) + 1u);
    const long long draw = (long long)engine::Random::rand() % sum;
    long long running = 0;
    for (const Record& row : table) {
        running += intOf(row, weightColumn);
        if (draw < running) return row;
    }
    return Record();
}

bool LiveRewards::dropCard(int masterCharaId) {
    DataUser* user = DataUser::getInstance();
    Record card = DataMaster::getInstance()->getInitialCharaData(masterCharaId, 0);
    if (card.empty()) return false;
    // Has to be asked before the insert, after which the player owns the card.
    const bool isNew = user->userChara_isNew(masterCharaId);
    if (!user->userChara_insertNew(card)) return false;
    // Both lists grow together, and only after a successful insert, so the same index describes
    // the same card in each.
    user->liveGainCharaIsNew.push_back(isNew ? 1 : 0);
    user->liveGainCharaIds.push_back(intOf(card, "ID"));
    return true;
}

void LiveRewards::itemDrops(int musicId, int rankRow, int difficulty, int bestScoreRank, int kind,
                            bool isTutorialEnd) {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    user->liveGainItemIds.clear();
    user->liveGainCharaIds.clear();
    user->liveGainCharaIsNew.clear();
    if (!isTutorialEnd) {
        itemDropCount = 0;
        return;
    }
    // One roll decides for all item drops together: a miss sets the count to 0. Kind 3 skips the
    // roll and keeps its full count.
    if (kind != 3) {
        bool drops = false;
        if (itemDropPer > 0.0f) {
            const int r = int(engine::Random::arc4random() % 100u);
            drops = float(r) <= itemDropPer;
        }
        if (!drops) itemDropCount = 0;
    }

    // The daily-special extra draw.
    if (kind >= 100) {
        bool enabled = false;
        for (const Record& row : user->userDailySpecialData_get())
            if (intOf(row, "MUSIC_ID") == musicId) {
                enabled = true;
                break;
            }
        const RecordList packs = master->getSpecialMusicBonusEx();
        if (enabled && !packs.empty()) {
            const int pack = intOf(packs.front(), "PACK_TYPE_ID");
            const int dropNum = intOf(packs.front(), "DROP_NUM");
            const RecordList table = master->getPackExDropType(intOf(packs.front(), "EXDROP_TYPE_ID"));
            const std::string column = extraWeightColumn(bestScoreRank);
            for (const Record& banner : master->getCampaignBanner()) {
                // The draws repeat for each banner of this pack, so two matching banners with a
                // DROP_NUM of 3 make six draws.
                if (intOf(banner, "PACK_TYPE_ID") != pack) continue;
                for (int n = 0; n < dropNum; ++n) {
                    const Record prize = drawExtraPrize(table, column);
                    if (prize.empty()) continue;
                    const int itemId = intOf(prize, "ITEM_ID");
                    switch (intOf(prize, "ITEM_TYPE")) {
                        case 1:
                            // An extra item takes the place of an ordinary one while any are left:
                            // with a count of 3, two extra items leave one table draw below. At 0
                            // the extra item is still granted.
                            if (itemDropCount > 0) --itemDropCount;
                            user->liveGainItemIds.push_back(itemId);
                            user->addSubItem(itemId, 1);
                            break;
                        case 2:
                            // Lowers the number of draws that cardDrops() will make later.
                            if (charaDropCount > 0) --charaDropCount;
                            dropCard(itemId);
                            break;
                        default: break;
                    }
                }
            }
        }
    }

    for (int n = 0; n < itemDropCount; ++n) {
        const Record item = master->getItemByTable(rankRow, difficulty, "item_table");
        if (item.empty()) continue;
        const int id = intOf(item, "ID");
        user->liveGainItemIds.push_back(id);
        user->addSubItem(id, 1);
    }
}

void LiveRewards::cardDrops(bool isTutorialEnd) {
    if (!isTutorialEnd) return;
    DataMaster* master = DataMaster::getInstance();
    for (int n = 0; n < charaDropCount; ++n) {
        // The chance is cut to a whole number, so 12.7 would count as 12. A draw that finds no
        // card is not repeated.
        const Record chara = master->getRandomCharaByRarePer(int(rarePer));
        if (chara.empty()) continue;
        dropCard(intOf(chara, "ID"));
    }
}

// Copies the members as they stand, so bonuses and luck must already be applied. Values are found
// by exact key text, so a changed spelling here has to be changed wherever the key is read.
void LiveRewards::writeGainKeys(Record& result) const {
    result["gainExp"] = int(exp);
    result["gainCoin"] = coins;
    result["gainFriendPoint"] = friendPoints;
    result["gainStoyPoint"] = storyPoints;
    result["gainShinmitu"] = affection;
}
