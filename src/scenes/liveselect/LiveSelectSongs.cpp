/*
 * Decides which songs the live select can list and which ones the user has opened. songRowsOf
 * picks the master data query for a live type and, for the daily specials, puts the discs of
 * unowned campaign packs in front. SongRecordBook reads the user's song records once into a map,
 * so opening rules can be checked without a query per song. openPlayableSongs walks all titles,
 * tests each with opensNow against that book, and writes the new records in one batch.
 */
#include "scenes/liveselect/LiveSelectSongs.h"

#include <algorithm>
#include <vector>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"

using records::intOf;
using records::textOf;

namespace liveselect {

namespace {

// The first row whose key reads as the value; null when none does.
const Record* firstWith(const RecordList& rows, const char* key, int value) {
    // The result points into the caller's list, so that list must outlive it and stay unchanged.
    for (const Record& row : rows) {
        if (intOf(row, key) == value) return &row;
    }
    return nullptr;
}

}  // namespace

RecordList campaignDiscRows() {
    DataMaster* master = DataMaster::getInstance();
    const RecordList packs = master->getSpecialMusicBonusEx();

    std::vector<int> ownedPacks;
    // Finds the pack types the user already has: SPECIAL_ID leads to a pack row, and that row to
    // its type. If special 5 belongs to pack type 2, owning it hides every banner of type 2. Each
    // type is stored once.
    for (const Record& special : DataUser::getInstance()->userDailySpecialData_get()) {
        const Record* pack = firstWith(packs, "ID", intOf(special, "SPECIAL_ID"));
        if (!pack) continue;
        const int packType = intOf(*pack, "PACK_TYPE_ID");
        if (std::find(ownedPacks.begin(), ownedPacks.end(), packType) == ownedPacks.end()) ownedPacks.push_back(packType);
    }

    RecordList discs;
    for (const Record& banner : master->getCampaignBannersForShop()) {
        const int packType = intOf(banner, "PACK_TYPE_ID");
        // A banner yields a disc only if it names a pack type of at least 1 that is not owned, and
        // has both a pack row and a detail row.
        if (packType < 1 || std::find(ownedPacks.begin(), ownedPacks.end(), packType) != ownedPacks.end()) continue;
        const Record* bonus = firstWith(packs, "PACK_TYPE_ID", packType);
        if (!bonus) continue;
        const RecordList details = master->getCampaignDetail(intOf(banner, "ID"));
        if (details.empty()) continue;
        Record disc;
        // All campaign discs share this ID, so BANNER_ID is what tells them apart.
        disc["ID"] = kCampaignDiscId;
        disc["TITLE"] = textOf(details.front(), "TITLE");
        disc["OPEN_RANK"] = 1;
        disc["LEVEL"] = 1;
        disc["IS_NEAREST"] = true;
        disc["TYPE"] = -1;
        disc["PLAY_COUNT"] = 0;
        disc["SPECIAL_TYPE"] = intOf(*bonus, "TYPE");
        disc["ICON"] = textOf(*bonus, "ICON");
        disc["IS_DOWNLOADED"] = true;
        disc["BANNER_ID"] = intOf(banner, "ID");
        discs.push_back(std::move(disc));
    }
    return discs;
}

RecordList songRowsOf(int liveType, int liveEventType, int liveEventDetailId) {
    DataMaster* master = DataMaster::getInstance();
    switch (liveType) {
        case LiveType::kAllSongs: return master->getMusicTitleCanSelect(false);
        case LiveType::kDailySongs: return master->getMusicTitleDailyCanSelect();
        case LiveType::kEventSongs:
            // The event type and detail id matter only for event songs; an event type other than
            // these two gives an empty list.
            if (liveEventType == kScoreEvent) return master->getMusicTitleScoreEventCanSelect(liveEventDetailId);
            if (liveEventType == kTeamScoreEvent) return master->getMusicTitleTeamScoreEventCanSelect(liveEventDetailId);
            return RecordList();
        case LiveType::kFavourites: return master->getMusicTitleCanSelect(true);
        case LiveType::kDailySpecials: {
            RecordList rows = campaignDiscRows();
            RecordList specials = master->getMusicTitleDailyMissionCanSelect();
            // Campaign discs stay ahead of the specials. The rows are moved, so specials must not
            // be read afterwards.
            rows.insert(rows.end(), std::make_move_iterator(specials.begin()), std::make_move_iterator(specials.end()));
            return rows;
        }
        default: return RecordList();
    }
}

// ===================================================================================== opening

SongRecordBook::SongRecordBook() {
    const RecordList rows = DataUser::getInstance()->userMusic_get();
    entries_.reserve(rows.size());
    for (const Record& row : rows) {
        Entry entry;
        entry.playCount = intOf(row, "PLAY_COUNT");
        // The key is spelled the same way in open, which writes this column; reading and writing
        // must keep the same spelling.
        entry.clearCount = intOf(row, "CELAR_COUNT");
        entries_.emplace(songLevelKey(intOf(row, "MUSIC_ID"), intOf(row, "DIFFICULTY")), entry);
    }
}

bool SongRecordBook::isOpen(int musicId, int difficulty) const {
    // The pair 0/0 never counts as open, even if a record with those values exists. Otherwise
    // having a record is enough, whatever its play count.
    if (musicId == 0 && difficulty == 0) return false;
    return entries_.count(songLevelKey(musicId, difficulty)) != 0;
}

int SongRecordBook::clearCount(int musicId, int difficulty) const {
    auto it = entries_.find(songLevelKey(musicId, difficulty));
    return it == entries_.end() ? 0 : it->second.clearCount;
}

int SongRecordBook::playCount(int musicId, int difficulty) const {
    auto it = entries_.find(songLevelKey(musicId, difficulty));
    return it == entries_.end() ? 0 : it->second.playCount;
}

// Writes a record with zeroed counters and adds the song to the map too, so a repeated title in
// the same pass is not inserted twice.
void SongRecordBook::open(int musicId, int difficulty) {
    Record record;
    record["MUSIC_ID"] = musicId;
    record["DIFFICULTY"] = difficulty;
    for (const char* column :
         {"PLAY_COUNT", "HIGH_SCORE", "MAX_COMBO", "FULL_COMBO_COUNT", "CELAR_COUNT", "MISSION_CLEAR", "OTHER"}) {
        record[column] = "0";
    }
    DataUser::getInstance()->userMusic_insert(record);
    entries_.emplace(songLevelKey(musicId, difficulty), Entry());
}

// The first condition present decides alone, in the order rank, story, required song. With
// OPEN_RANK 5 and OPEN_STORY 3, a user at rank 4 and story 10 is refused. A required song must be
// open and cleared at least once at the given level; a title with no condition is open.
bool opensNow(const Record& titleRow, int rank, int story, const SongRecordBook& book) {
    const int openRank = intOf(titleRow, "OPEN_RANK");
    if (openRank >= 1) return openRank <= rank;
    const int openStory = intOf(titleRow, "OPEN_STORY");
    if (openStory >= 1) return openStory <= story;
    const int openMusic = intOf(titleRow, "OPEN_MUSIC_ID");
    const int openLevel = intOf(titleRow, "OPEN_MUSIC_LEVEL");
    if (openMusic >= 1 && openLevel >= 1) {
        return book.isOpen(openMusic, openLevel) && book.clearCount(openMusic, openLevel) >= 1;
    }
    return true;
}

int openPlayableSongs(int rank, int story) {
    RecordList packaged;
    const RecordList& titles = DataMaster::getInstance()->getAllMusicTitle(packaged);
    userdb::Batch batch;
    SongRecordBook book;
    int opened = 0;
    for (const Record& row : titles) {
        const int id = intOf(row, "ID");
        if (id == kCheckPlayMusicId) continue;
        const int level = intOf(row, "LEVEL");
        // A song opened earlier in this loop has clear count 0, so it cannot unlock a song that
        // requires it in the same pass.
        if (book.isOpen(id, level) || !opensNow(row, rank, story, book)) continue;
        book.open(id, level);
        ++opened;
    }
    // A failed commit reports 0, however many songs the loop opened.
    return batch.commit() ? opened : 0;
}

}  // namespace liveselect
