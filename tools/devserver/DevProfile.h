// The development profile: a writable directory holding a returning player who has finished the
// tutorial, so that a start goes from the splash through the title's check and database run to
// the home. It is made the way the game makes one: the database by the new player's schema
// steps, the first-run settings by the splash's own steps, then what the end of the tutorial and
// the database run leave (the step flags, the repair flags), a "resource/version.json" at the
// development server's resource version, the downloaded cue sheet of every song of the content,
// the data-saving prompt turned off, a best login streak of three days (the panel missions'
// login task is ready), today's login counted in the running event missions' period (the
// one-day login mission is ready) and 10000 free diamonds, so that a kept profile refills its
// stamina on the road for hundreds of runs. With endedCheerEvents the player has also taken part
// in the content's ended cheer ranking events: their history rows wait unsettled, so the first
// home visit books them and opens the result pop-up (the tour shows it; the main road has none).
#pragma once

#include <string>

namespace devserver {

struct ProfileOptions {
    // The player took part in every cheer ranking event of the content that has ended.
    bool endedCheerEvents = false;
    // A player of a year at the game's own limits (YearOld below).
    bool yearOld = false;
    // The messages on the year-old player's team board (yearold::kBoardMessages unless set).
    int boardMessages = 0;
};

// The year-old player: a member box at its cap with the album of every card, items of five
// kinds (main, sub, event tickets, time-limited pieces, name plates), presents waiting, every song
// at every difficulty played, the currency log of a year, the records of the missions of the
// year's events, and the team's coop board full. The development server started for such a
// profile (DevServer::Options::yearOld) lists the friends and the requests.
namespace yearold {
inline constexpr int kCards = 990;  // the member box's cap
inline constexpr int kItemRows = 300;
inline constexpr int kPresents = 500;
inline constexpr int kFriends = 200;
inline constexpr int kReceivedRequests = 200;
inline constexpr int kSentRequests = 20;
inline constexpr int kCurrencyLogRows = 5000;
inline constexpr int kMissions = 300;
inline constexpr int kMissionHistoryRows = 1000;
inline constexpr int kBoardMessages = 10000;
// The board the messages are on: the development server's coop room 1, team 1.
inline constexpr const char* kBoardPath = "message_board/1_1";
}  // namespace yearold

// The zone the game is played in (scripts/run starts the runner with TZ=JST-9): a profile's days
// (its last login, today's mission login) are made in it whatever the machine's zone, so that a
// fresh profile played the same day meets no login bonus at any hour.
inline constexpr const char* kGameZone = "JST-9";

// home: the writable directory (made when missing); assets: the generated packaged content
// (master tables under "json/", the public key as "tutorial/server-public-key.pem"). Uses the
// process's settings stores and player data at home, and makes the profile in kGameZone (the
// process's zone is put back after). False with a reason when a step fails.
bool prepareProfile(const std::string& home, const std::string& assets, std::string& error,
                    const ProfileOptions& options = {});

// The year-old player's rows, written into the profile being made (inside its one batch; false
// with a reason when a row is refused), and its team board written to the realtime database's
// persisted file at the writable directory.
bool writeYearOldRows(std::string& error);
bool writeYearOldBoard(std::string& error, int messages = yearold::kBoardMessages);

// Whether a fresh profile may be made at home: a folder that is missing or empty. A used one
// would keep its settings store, credentials and cookie file under the new player's database, so
// it is refused with a reason naming the folder and what it holds.
bool profileFolderIsFree(const std::string& home, std::string& error);

// dir as an absolute, normalised directory ending in "/".
std::string absoluteDirectory(const std::string& dir);

}  // namespace devserver
