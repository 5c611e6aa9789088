// The live select against real content: the frame fixture, encrypted master tables written by the
// content tool (songs, title rows with the timing check song 9999, groups, missions), a new
// player's encrypted database in a fresh writable directory, the loopback game server answering
// the server-information request, and a song select panel whose carousel events are recorded.
//
// A song is "downloaded" when "music/music<ID>.acb" exists under the writable "resource/" (after
// the tutorial); fixture songs keep "MUSIC" = "music<ID>".
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "scenes/liveselect/GameLiveSelectScene.h"
#include "scenes/liveselect/NodeGameLiveMusicSelect.h"
#include "scenes/liveselect/NodeMusicSelector.h"
#include "support/ContentFixture.h"
#include "support/FrameFixture.h"
#include "support/GameServer.h"

namespace liveselecttest {

using nlohmann::json;

// A song select panel that records what reaches it (the carousel's events and their senders'
// tags) before handling it.
class RecordingMusicSelect : public NodeGameLiveMusicSelect {
public:
    static RecordingMusicSelect* createWithParent(Base* scene);
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    std::vector<std::string> events;
    std::vector<int> senderTags;  // -1 for a null sender
    int count(const std::string& event) const;
};

// A panel of the scene table's later steps that records the events it is told.
class RecordingPanel : public BaseNode {
public:
    static RecordingPanel* create(const std::string& name);
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    std::vector<std::string> events;
};

class LiveSelectTest : public testsupport::FrameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One title row: "TITLE" "曲<id>", "TYPE" 1 + id % 3, "STAMINA" 10 + level, "DISC_LV" 3 * level,
    // "MUSIC" "music<id>", "MISSION" id, no opening condition; the changes replace columns.
    static json titleRow(int id, int level, const json& changes = json::object());
    // Title rows of the songs at the levels (plus song 9999 at level 1), their "master_music.json"
    // rows in group 1 and the group.
    void writeSongs(const std::vector<int>& ids, const std::vector<int>& levels = {1, 2, 3, 4});
    void writeTitles(const json& rows);
    void writeTable(const std::string& name, const json& rows);
    // The song's cue sheet under the writable "resource/music/", and its jacket picture.
    void markDownloaded(int id);
    void writeJacket(int id);
    // One all-time song record.
    static void addRecord(int id, int level, int playCount = 1, int highScore = 0, int maxCombo = 0, int clears = 0);
    // The daily special pick rows.
    static void addSpecialPick(int specialId, int musicId, int play, int status);

    // The recording scene with a song select panel on it (entered, one frame run).
    RecordingMusicSelect* openPanel();
    // A live select scene as the director's scene, entered, its server check answered and its
    // song select built.
    GameLiveSelectScene* openScene();
    // Scene-table panels of these names become RecordingPanels, kept in made (by name).
    void recordPanels(const std::vector<std::string>& names);
    RecordingPanel* made(const std::string& name) const;

    // The middleware calls recorded since the last clear, by name.
    static std::vector<std::string> audioCalls();

    std::unique_ptr<testsupport::ContentFixture> content;
    testsupport::GameServer server;
    testsupport::RecordingBase* layer = nullptr;
    std::vector<std::pair<std::string, engine::RefPtr<RecordingPanel>>> madePanels;
};

}  // namespace liveselecttest
