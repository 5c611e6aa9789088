// NodeGameLessonLessonBase: the lesson rules: the skill-level chance of partners and of lesson
// items, the item steps within the stock and the experience the card still needs, and the lesson
// itself.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "scenes/lesson/LessonPanelParts.h"
#include "scenes/lesson/NodeGameLessonLessonBase.h"

using namespace engine;
using lessonparts::formatted;
using records::intOf;

namespace {

// Handed to both givenUpCards and userChara_delete in doLesson, so the report of the given-up
// partners and their removal carry the same reason.
constexpr int kLessonPartnerReason = 2;
// doLesson raises the skill level only below this value, so the last possible step is from 9 to
// 10.
constexpr int kMaxSkillLevel = 10;

// The divisor of the chance formulas: the base card's skill level + 1 (at least 1, so a damaged
// record never divides by zero).
float skillDivisor(const Record& card) { return static_cast<float>(std::max(1, intOf(card, "SKILL_LEVEL") + 1)); }

}  // namespace

// Adds up each partner's share in percent and, on the way, rebuilds lessonSkillRateIds with one
// entry per partner in the order of lessonPartnerIds. A share is (partner skill level + 1) *
// coefficient * 10 / divisor: with partner level 1, coefficient 3 and base level 4 it is 2 * 30 /
// 5 = 12.
float NodeGameLessonLessonBase::getSkillLvUpPercent() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const int baseRare = intOf(baseCharaMasterData, "RARE");
    const int baseChara = intOf(baseCharaData, "CHARA_ID");
    const float divisor = skillDivisor(baseCharaData);
    user->lessonSkillRateIds.clear();
    float sum = 0.0f;
    for (int id : user->lessonPartnerIds) {
        const Record partner = user->userChara_get(id);
        const int partnerChara = intOf(partner, "CHARA_ID");
        const int partnerRare = intOf(master->getCharaData(partnerChara), "RARE");
        const float k = DataMaster::getLvUpKeisuByRare(baseRare, partnerRare);
        float p = static_cast<float>(intOf(partner, "SKILL_LEVEL") + 1) * (k * 10.0f) / divisor;
        // From rarity 3 up, a partner of the same character is worth the full 100, which alone
        // brings the clamped sum to 100.
        if (baseRare >= 3 && partnerChara == baseChara) p = 100.0f;
        // A negative share counts as nothing, so one partner cannot lower what the others add.
        if (p < 0.0f) p = 0.0f;
        sum += p;
        // The list takes the character id from the partner's row, not the owned-card id the loop
        // runs over.
        user->lessonSkillRateIds.push_back(partnerChara);
    }
    // Several partners can pass 100 together: 60 + 70 is returned as 100.
    return std::clamp(sum, 0.0f, 100.0f);
}

// The chance in percent that one item of this kind adds: coefficient 2 on a card of skill level 3
// gives 2 * 10 / 4 = 5. It depends on the base card, so the plus and minus steps match as long as
// that card stays the same.
float NodeGameLessonLessonBase::getLvKeisuByItem(int kind) {
    const int k = DataMaster::getLvUpKeisuByItem(intOf(baseCharaMasterData, "RARE"), kind);
    return static_cast<float>(k) * 10.0f / skillDivisor(baseCharaData);
}

// The sum is made in long long and then clamped, because int overflow is undefined: a total of
// INT_MAX - 10 plus 50 ends at INT_MAX.
void NodeGameLessonLessonBase::addExp(int amount) {
    int& total = DataUser::getInstance()->lessonExpTotal;
    total = static_cast<int>(std::clamp(static_cast<long long>(total) + amount, static_cast<long long>(INT_MIN),
                                        static_cast<long long>(INT_MAX)));
}

// plusIndex is one position in usedCounts, itemEffects and usedLabels alike. An item with
// EXP_VALUE above 0 feeds the experience total, and SKILL_VALUE is looked at only for the others.
// With a cap of 500 and a total of 450, an item of 100 is still taken (550) and the next is
// refused.
void NodeGameLessonLessonBase::usePlusItem() {
    DataUser* user = DataUser::getInstance();
    if (plusIndex < 0 || plusIndex >= static_cast<int>(usedCounts.size())) return;
    const size_t i = static_cast<size_t>(plusIndex);
    const int exp = intOf(itemEffects[i], "EXP_VALUE");
    const int kind = intOf(itemEffects[i], "SKILL_VALUE");
    // The cap is tested before the step, so the last step may pass it.
    if (exp > 0 && expCap <= user->lessonExpTotal) return;
    if (usedCounts[i] < stockOf(i)) {
        ++usedCounts[i];
        Manager::playSE("se_btn_light", true);
        // The labels have their own bound, so an item without a label is still counted.
        if (i < usedLabels.size()) usedLabels[i]->setString(formatted("%d", usedCounts[i]));
        if (exp > 0) {
            addExp(exp);
            if (expLabel) expLabel->setString(Manager::getCommaFormat(user->lessonExpTotal));
        } else if (kind > 0) {
            itemSkillRate += getLvKeisuByItem(kind);
        }
    }
    if (expCap <= user->lessonExpTotal) setPlusBtnsColor(false);
}

// Mirrors usePlusItem with the same choice between experience and skill chance, so a step back
// takes from the value the step forward added to. It needs no cap test, since it lowers the total.
void NodeGameLessonLessonBase::useMinusItem() {
    DataUser* user = DataUser::getInstance();
    if (minusIndex < 0 || minusIndex >= static_cast<int>(usedCounts.size())) return;
    const size_t i = static_cast<size_t>(minusIndex);
    const int exp = intOf(itemEffects[i], "EXP_VALUE");
    const int kind = intOf(itemEffects[i], "SKILL_VALUE");
    // At a count of 0 nothing is taken back, which keeps the count from going negative.
    if (usedCounts[i] >= 1) {
        --usedCounts[i];
        Manager::playSE("se_btn_light", true);
        if (i < usedLabels.size()) usedLabels[i]->setString(formatted("%d", usedCounts[i]));
        if (exp > 0) {
            addExp(-exp);
            if (expLabel) expLabel->setString(Manager::getCommaFormat(user->lessonExpTotal));
        } else if (kind > 0) {
            itemSkillRate -= getLvKeisuByItem(kind);
        }
    }
    // The exact opposite of the test in usePlusItem: with a cap of 500, a total of 450 turns the
    // buttons on again while 500 leaves them off.
    if (expCap > user->lessonExpTotal) setPlusBtnsColor(true);
}

void NodeGameLessonLessonBase::doLesson() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();

    // The trained card is worked out on a copy: the panel's card changes only once it is stored.
    const Record before = baseCharaData;
    Record card = baseCharaData;
    const Record rarity = master->getRareData(intOf(baseCharaMasterData, "RARE"));
    user->calcLvUp(card, baseCharaMasterData, user->lessonExpTotal);
    // LUCK 95 plus a lesson total of 10 under a MAX_LUCK of 99 is stored as 99.
    int luck = intOf(card, "LUCK") + user->lessonLuckTotal;
    // A rarity row that cannot be read cuts nothing (its "MAX_LUCK" would read 0).
    if (!rarity.empty() && luck > intOf(rarity, "MAX_LUCK")) luck = intOf(rarity, "MAX_LUCK");
    card["LUCK"] = luck;

    // Declared outside the block because it is filled before the partners are deleted but posted
    // only after the commit.
    RecordList given;
    {
        // One connection for the whole lesson: the partners' reads and then the writes, the card
        // first: the coins, the partners and the items go only with a stored card.
        userdb::Batch batch;
        // The items tab uses the chance its plus and minus steps have gathered; any other tab
        // works it out from the partners, which also refills lessonSkillRateIds.
        const float chance = tab == kTabItems ? itemSkillRate : getSkillLvUpPercent();
        const uint32_t roll = engine::arc4random();
        const int skillLevel = intOf(card, "SKILL_LEVEL");
        // The roll is 0 to 99, so a chance of 0 fails every time, 100 succeeds every time and 12
        // succeeds on 0 to 11. A card without a skill is not raised, and one lesson gives at most
        // one level.
        if (intOf(baseCharaMasterData, "SKILL_ID") >= 1 && static_cast<float>(roll % 100) < chance &&
            skillLevel < kMaxSkillLevel)
            card["SKILL_LEVEL"] = skillLevel + 1;
        // Gathered while the partners are still owned; userChara_delete below removes them.
        given = lessonparts::givenUpCards(user->lessonPartnerIds, kLessonPartnerReason);

        if (!user->userChara_update(card)) {
            batch.commit();
            engine::log("lesson: the card was not stored; nothing was taken");
            if (ownerBase) ownerBase->showSaveFailedPopup();
            return;
        }
        user->userCoin -= user->lessonCoinCost;
        user->updateUserStatus();
        if (!user->lessonPartnerIds.empty()) user->userChara_delete(user->lessonPartnerIds, kLessonPartnerReason);
        for (size_t i = 0; i < lessonItems.size(); ++i)
            if (usedCounts[i] > 0) user->consumeSubItem(intOf(lessonItems[i], "ID"), usedCounts[i]);
        // Without an owner scene there is nobody to show the failure, so the batch is committed
        // directly. A failure leaves before the resets below.
        const bool stored = ownerBase ? ownerBase->commitOrShowSaveFailed(batch, "lesson") : batch.commit();
        if (!stored) return;
    }

    user->lessonBaseBefore.clear();
    user->evolvePartner1.clear();
    user->evolvePartner2.clear();
    user->lessonBaseBefore = before;
    baseCharaData = card;
    Record result = card;
    result["GIRL_NO"] = intOf(baseCharaMasterData, "NO");
    result["RESULT_TYPE"] = 0;
    user->lessonResult = std::move(result);
    DataServer::getInstance()->postDeletedChara(std::move(given));

    user->lessonCoinCost = 0;
    user->lessonExpTotal = 0;
    user->lessonLuckTotal = 0;
    user->lessonPartnerIds.clear();
    itemSkillRate = 0.0f;
    for (size_t i = 0; i < usedCounts.size(); ++i) {
        // The panel's own stock follows what was consumed: 5 in stock with 2 used becomes 3. The
        // used count has to be cleared after this line, which still reads it.
        itemStocks[i]["ITEM_NUM"] = std::max(0, stockOf(i) - usedCounts[i]);
        usedCounts[i] = 0;
    }
    // Worked out from the trained card, so it must follow the assignment to baseCharaData; a cap
    // of 0 leaves the plus buttons off.
    expCap = user->getMaxLvNeedExp(baseCharaData, baseCharaMasterData);
    if (expLabel) expLabel->setString("");
    setPlusBtnsColor(expCap > 0);
}
