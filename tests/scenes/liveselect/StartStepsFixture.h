// The steps after the song select (guest select, unit confirm, the start of the live) against the
// live select fixture: guest entries as the game server sends them, best friends and today's
// guests in the player database, the pictures the buttons need to be tapped, and readers of what
// a panel shows (pictures by name, labels by place).
//
// The fixture's player owns the cards 1001 to 1007 (the new player's first members) in all five
// teams; the live scene (id 20) is a stand-in whose creation records the working state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scenes/liveselect/LiveSelectFixture.h"
#include "scenes/liveselect/NodeGameLiveGuestSelect.h"
#include "scenes/liveselect/NodeGameLiveUnitSelect.h"

namespace liveselecttest {

// One guest of the server's lists.
struct GuestRow {
    std::string id;
    bool isFriend = false;
    int leader = 1001;
    int life = 50, vocal = 100, perform = 100, visual = 100;
    int level = 40;
    std::string updated = "2024-03-01 10:00:00";
};

// What the live's stand-in saw of the working state when it was made.
struct LiveHandOver {
    int made = 0;
    int musicId = 0, difficulty = 0, partyId = 0, boostItemId = -1;
    bool isCheckPlay = true;
    bool playCountPending = false;  // the live is to count its play when its song starts
    bool isCoopEventLive = false;
    int coopEventBattleEndTime = -1;
    std::string guestId;
    Record guest;
    int autoplay = -1;
};

class StartStepsTest : public LiveSelectTest {
protected:
    void SetUp() override;

    // ---- the game server's lists ----
    static std::string guestJson(const GuestRow& guest);
    // "/friend/guest/" answers these guests.
    void replyGuests(const std::vector<GuestRow>& guests);
    // "/friend/msearch/" answers these players as existing mutual friends.
    void replyBestFriends(const std::vector<GuestRow>& found);
    static void addBestFriend(const std::string& id);
    static void addGuestHistory(const std::string& id);

    // ---- scene steps ----
    // The live select scene on its guest select, its list built and slid in; the best-friend search
    // runs after so many lives (the server check of the entry has set its own value before).
    GameLiveSelectScene* openGuestSelect(int bestFriendGetTime = 0);
    static NodeGameLiveGuestSelect* guestPanel(GameLiveSelectScene* scene);
    // The unit confirm panel of the scene (after "gotoUnitSelect"), slid in.
    NodeGameLiveUnitSelect* openUnitSelect(GameLiveSelectScene* scene);
    // A unit confirm panel alone on a recording scene, slid in.
    NodeGameLiveUnitSelect* openUnitOnRecordingScene();

    // ---- readers ----
    // The picture a sprite (or a button's normal image) shows, from the assets or the downloaded
    // "resource/" folder; empty when it shows none.
    std::string picture(const engine::Node* node) const;
    // The texts of the labels that are children of the parent at that place.
    static std::string labelAt(const engine::Node* parent, const engine::Vec2& at);
    // The children of the parent at that place.
    static std::vector<engine::Node*> childrenAt(const engine::Node* parent, const engine::Vec2& at);
    // The "onGA" calls of the bridge, with their arguments.
    static std::vector<engine::ValueVector> analyticsCalls();

    // Player data.
    static void setTeamSlot(int party, int slot, int userCharaId);
    static void setOwnedItem(int itemId, int count);
    static void setCardStats(int userCharaId, int life, int vocal, int perform, int visual);

    // The hand-over seen by the live's stand-in.
    LiveHandOver live;
};

}  // namespace liveselecttest
