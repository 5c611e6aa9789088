// One-off repairs of player data in place: full-combo counts, the card-box limit, the cards of the
// faulty draw period of 25 September 2016 with two withdrawn card ids, two idol numbers and the
// PERFORM value of evolved cards.
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "app/AppData.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"
#include "platform/Clock.h"

using userrows::intOf;

namespace {

constexpr int kCardMaxLimit = 990;
constexpr int kTeamSlots = 8;  // CHARA_ID_1 .. CHARA_ID_8

const char* const kResumeKey = "savedChechedIndex1";

std::string slotKey(int slot) { return "CHARA_ID_" + std::to_string(slot); }

bool isWithdrawnCard(int charaId) { return charaId == 150 || charaId == 151; }

// Local time of 25 September 2016 at the given hour and minute, daylight saving off.
time_t faultyDay(int hour, int minute) {
    std::tm tm{};
    tm.tm_year = 2016 - 1900;
    tm.tm_mon = 8;
    tm.tm_mday = 25;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = 0;
    return engine::Clock::makeTime(tm);
}

// The faulty draw period, 18:08:00 included to 20:40:00 excluded, on a device in Japan time.
class FaultyPeriod {
public:
    FaultyPeriod() {
        const std::string zone = AppData::getString("timeZone");
        applies_ = zone == "JST" || zone == "+0900";
        start_ = faultyDay(18, 8);
        end_ = faultyDay(20, 40);
    }
    bool contains(const Record& card) const {
        if (!applies_) return false;
        const time_t granted = intOf(card, "SYSTEM_FIRST_TIME");
        return granted >= start_ && granted < end_;
    }

private:
    bool applies_ = false;
    time_t start_ = 0;
    time_t end_ = 0;
};

}  // namespace

void DataUser::checkFullComboCountByMaxCombo() {
    userdb::Batch batch;  // every song record together
    DataMaster* master = DataMaster::getInstance();
    for (Record row : userMusic_get()) {
        const int difficulty = intOf(row, "DIFFICULTY");
        const int count = intOf(row, "FULL_COMBO_COUNT");
        const Record music = master->getMusic(intOf(row, "MUSIC_ID"));
        const int fullCombo = intOf(music, ("FULL_COMBO_" + std::to_string(difficulty)).c_str());
        if (fullCombo != 0 && intOf(row, "MAX_COMBO") >= fullCombo) {
            const int raised = userrows::addClamped(count, 2);
            row["FULL_COMBO_COUNT"] = raised > 1 ? raised : 1;
        }
        userMusic_update(row);
    }
}

void DataUser::checkCardLimitOver() {
    userdb::Batch batch;
    Record info = userInfo_get();
    if (intOf(info, "USER_CARD_MAX") < kCardMaxLimit + 1) return;
    info["USER_CARD_MAX"] = kCardMaxLimit;
    userInfo_update(info);
}

bool DataUser::checkCardData1() {
    DataMaster* master = DataMaster::getInstance();
    const FaultyPeriod period;

    // 1. Counting over every card row, owned or not.
    int found = 0, sold = 0, mixed = 0;
    for (const Record& card : userChara_get_all()) {
        if (!period.contains(card)) continue;
        ++found;
        const int status = intOf(card, "SYSTEM_STATUS");
        if (status == 1) ++sold;
        if (status == 2) ++mixed;
    }
    AppData::setInt("SAVED_1_2_4_ISSUE_CARD_COUNT", found);
    AppData::setInt("SAVED_1_2_4_ISSUE_CARD_SOLD_COUNT", sold);
    AppData::setInt("SAVED_1_2_4_ISSUE_CARD_MIXED_COUNT", mixed);

    // 2. Repairing the owned cards from the stored position on, every write in one batch. The
    // position is stored once the batch is committed: a run cut short leaves the cards and the
    // position as they were, and the next one starts again where this one did.
    userdb::Batch batch;
    const RecordList owned = userChara_get();
    std::vector<bool> removable(owned.size(), false);
    for (size_t i = 0; i < owned.size(); ++i) {
        removable[i] = isWithdrawnCard(intOf(owned[i], "CHARA_ID")) || period.contains(owned[i]);
    }

    int position = AppData::getInt(kResumeKey);
    if (position < 0) position = 0;
    if (position > static_cast<int>(owned.size())) position = static_cast<int>(owned.size());
    // The stored position counts the cards before it that are still owned, so a later run, which
    // reads the list without the cards removed here, resumes at the first card not yet seen.
    int resumeAt = position;

    for (size_t i = static_cast<size_t>(position); i < owned.size(); ++i) {
        Record card = owned[i];
        const int cardId = intOf(card, "ID");
        const int charaId = intOf(card, "CHARA_ID");

        if (charaId == 174 && intOf(card, "GIRL_NO") == 4) {
            card["GIRL_NO"] = 6;
            userChara_update(card);
        }

        if (removable[i]) {
            // Every slot of every team that names the card gets the first card still owned that
            // is not in that team yet (none: 0), so no team keeps a removed card.
            for (Record team : userParty_get()) {
                bool changed = false;
                for (int slot = 1; slot <= kTeamSlots; ++slot) {
                    if (intOf(team, slotKey(slot).c_str()) != cardId) continue;
                    std::set<int> members;
                    for (int s = 1; s <= kTeamSlots; ++s) members.insert(intOf(team, slotKey(s).c_str()));
                    int replacement = 0;
                    for (size_t j = 0; j < owned.size(); ++j) {
                        const int candidate = intOf(owned[j], "ID");
                        if (removable[j] || members.count(candidate) != 0) continue;
                        replacement = candidate;
                        break;
                    }
                    team[slotKey(slot)] = replacement;
                    changed = true;
                }
                if (changed) userParty_update(team);
            }
            userChara_delete({cardId}, 0);
            continue;
        }

        if (intOf(card, "STATUS") == 1) {
            const Record expected =
                master->getInitialCharaData(charaId, 1, intOf(card, "LEVEL"), intOf(card, "SKILL_LEVEL"));
            // Without a master row there is no expected value; the card is left as it is.
            if (!expected.empty()) {
                int perform = intOf(expected, "PERFORM");
                if (intOf(card, "AWAKE_STATUS") == 1) {
                    perform += intOf(master->getCharaData(charaId), "EVO_LOVE_PERFORM_UP");
                }
                if (intOf(card, "PERFORM") != perform) {
                    card["PERFORM"] = perform;
                    userChara_update(card);
                }
            }
        }
        ++resumeAt;
    }

    // 3. The album rows of the withdrawn cards.
    userAlbum_delete({150, 151});
    if (batch.commit() && resumeAt != position) AppData::setInt(kResumeKey, resumeAt);
    return true;
}

bool DataUser::checkCardData2() {
    userdb::Batch batch;  // every card together
    for (Record card : userChara_get()) {
        if (intOf(card, "CHARA_ID") != 188 || intOf(card, "GIRL_NO") != 2) continue;
        card["GIRL_NO"] = 8;
        userChara_update(card);
    }
    return true;
}
