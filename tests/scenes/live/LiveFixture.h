// The live scene against real content: the frame fixture, encrypted master tables and a chart
// written by the content tool, a new player's encrypted database (unit 1 holds the seven owned
// cards 1..7), cue-sheet files for the headless audio layer and the pinned clock.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "scenes/live/GameLiveScene.h"
#include "support/ContentFixture.h"
#include "support/FrameFixture.h"
#include "support/GameServer.h"
#include "support/LiveContent.h"

namespace livetest {

// Song 1 at difficulty 4 ("LEVEL" 4), BPM 120, cue "song01" (support/LiveContent.h).
inline constexpr int kSong = testsupport::live::kSong;
inline constexpr int kDifficulty = testsupport::live::kDifficulty;

class LiveTest : public testsupport::FrameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The title row of song 1 with some columns replaced, written to the list of that name.
    nlohmann::json titleRow(const nlohmann::json& changes = nlohmann::json::object()) const;
    void writeTitle(const std::string& table, const nlohmann::json& rows);
    // The packaged plain list the check play reads its song from.
    void writeLocalTitle(const nlohmann::json& rows);
    // Chart rows {BAR, BEAT, BUTTON1..7} from (tick, lane, code) triples.
    static nlohmann::json chartRows(const std::vector<std::tuple<int, int, std::string>>& cells);
    void writeChart(const nlohmann::json& rows);
    // Replaces an owned card's stats.
    void setCardStats(int cardId, int life, int vocal, int perform, int visual);

    // A live scene created and initialised but not running (its set-up steps called by hand).
    GameLiveScene* makeLive();
    // A live scene running as the director's scene (onEnter done, one frame run).
    GameLiveScene* startLive();
    // The middleware calls recorded since the last clear, by name only.
    static std::vector<std::string> audioCalls();

    std::unique_ptr<testsupport::ContentFixture> content;
    engine::RefPtr<GameLiveScene> kept;
};

// The live scene with the game server on the loopback: the reports of the end of a live answered
// "OK", the OK button's picture in place; the tear-down lets the last requests finish.
class ServedLiveTest : public LiveTest {
protected:
    void SetUp() override;
    void TearDown() override;

    testsupport::GameServer server;
};

}  // namespace livetest
