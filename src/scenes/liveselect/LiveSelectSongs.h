// The song lists of the live select and the rules that open a song-difficulty.
//
// Every kind of list the song select offers (LiveType) maps to one master query; the daily
// special list also carries a disc for every campaign pack the player has not bought, ahead of
// its songs. The song select panel and its disc carousel both take their rows from here.
//
// A song-difficulty is open once the player has a record of it. One that is not open yet opens by
// the first rule that applies to its title row: "OPEN_RANK" (the player's rank), "OPEN_STORY" (the
// main story's progress), "OPEN_MUSIC_ID" with "OPEN_MUSIC_LEVEL" (that song cleared at that
// difficulty), else at once. The timing check song never opens.
#pragma once

#include <unordered_map>

#include "data/Record.h"

namespace liveselect {

// Kinds of song list (DataUser::liveType).
namespace LiveType {
inline constexpr int kAllSongs = 0;
inline constexpr int kDailySongs = 1;
inline constexpr int kEventSongs = 2;
inline constexpr int kFavourites = 3;
inline constexpr int kDailySpecials = 9;
}  // namespace LiveType

// Event kinds of DataUser::liveEventType that have song lists of their own.
inline constexpr int kScoreEvent = 1;
inline constexpr int kExchangeEvent = 2;
inline constexpr int kTeamScoreEvent = 3;

inline constexpr int kCheckPlayMusicId = 9999;
// The "ID" of a campaign pack disc.
inline constexpr int kCampaignDiscId = -1;

// The rows of a list, in the order the song select shows them: the free-live rows (0 and 3), the
// daily rows (1), the rows of the current score or team score event (2; none for another event
// kind), the campaign discs followed by the special songs (9); no rows for any other kind.
RecordList songRowsOf(int liveType, int liveEventType, int liveEventDetailId);

// The campaign pack discs of the daily special list: one per banner on sale whose pack the
// player's special songs do not already come from and that has a special bonus row and detail
// rows. {"ID" -1, "TITLE" (the campaign's), "OPEN_RANK" 1, "LEVEL" 1, "IS_NEAREST" true, "TYPE" -1,
// "PLAY_COUNT" 0, "SPECIAL_TYPE", "ICON", "IS_DOWNLOADED" true, "BANNER_ID" (the campaign id)}.
RecordList campaignDiscRows();

// The player's all-time song records read once for one pass over the title rows, kept in step
// with the records that pass inserts. A song and difficulty with several rows reads as its first.
class SongRecordBook {
public:
    SongRecordBook();

    // The player has a record of the song at that difficulty.
    bool isOpen(int musicId, int difficulty) const;
    int clearCount(int musicId, int difficulty) const;
    int playCount(int musicId, int difficulty) const;
    // Writes the zero record of a newly opened song-difficulty and notes it.
    void open(int musicId, int difficulty);

private:
    struct Entry {
        int playCount = 0;
        int clearCount = 0;
    };
    std::unordered_map<long long, Entry> entries_;  // by songLevelKey
};

// Whether a title row that is not open yet opens for a player of that rank and story progress.
bool opensNow(const Record& titleRow, int rank, int story, const SongRecordBook& book);

// Opens, without a message, every song-difficulty of the full title list that has become
// playable, in one player-database batch. Answers how many opened (0 when they could not be stored).
int openPlayableSongs(int rank, int story);

}  // namespace liveselect
