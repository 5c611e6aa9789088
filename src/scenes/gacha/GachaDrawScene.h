// GachaDrawScene: what the gacha top (scene 50) and the gacha result (scene 52) share, the one
// draw flow of both. Each scene keeps its own event table (a chain of name comparisons in a fixed
// order, every matching entry run) and calls these steps from it:
//
//   confirmation   DataUser::canGachaCheck on the scene, whose buttons send "onGacha",
//                  "onGachaWithTicket", "onShowPurchasePop" or "onGachaCancel";
//   draw           drawCards(): DataUser::doGacha of DataUser::selectedGachaId, then drawLog
//                  ("GACHA_WAY" the draw kind, "RESULT" the drawn rows) and urCardNames;
//   log            postDrawLog(): DataServer::postGachaResult with a copy of drawLog;
//   after the log  afterDrawLog(): no UR card, or no coop event running (coopevent::
//                  runningCoopEventId, an id below 1 counting as none): the draw animation
//                  (scene 51); otherwise the coop status request, "EVENT_ID", "GET_LIST" 0 and
//                  "MODIFY" 0, under the client's default event names;
//   board          onCoopStatus(event): "onGetCoopEventStatusComplete" with "ENTRY" 1,
//                  "started" 1 and "finished" 0 posts one message of kind 30 per UR name to
//                  "message_board" / "<cooproom_id>_<team_id>", each after a loading overlay; each
//                  completion waits 0.5 s and closes one overlay, and the completion of the last
//                  name opens scene 51, whatever the order of arrival. Any other status outcome
//                  ("onGetCoopEventStatusCancel", "onGetCoopEventEntryEnd",
//                  "onGetCoopEventStatusFaild") or another reply opens scene 51 without a post.
//
// A board completion that arrives when the scene is no longer the running one (or is gone) does
// nothing. A draw that the player data could not store (doGacha answers an empty record) posts
// nothing: the busy flag is cleared and the save-failure notice shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/Base.h"

class GachaDrawScene : public Base {
public:
    static constexpr int kTopSceneId = 50;
    static constexpr int kAnimationSceneId = 51;
    static constexpr int kResultSceneId = 52;
    static constexpr float kBoardCloseDelay = 0.5f;

    // "RESULT" of the drawn rows in order, joined by ":": a card (a "TYPE" of 0 or 2, or none)
    // as its master id, any other row as "I" and its id ("1201:1305:I4").
    static std::string resultText(const RecordList& rows);
    // The master "NAME" of every drawn card of rarity 4, in draw order, read through the owned
    // card the draw stored.
    static std::vector<std::string> urNamesOf(const RecordList& rows);
    // Whether a drawn row is a card ("TYPE" 0 or 2; a row without "TYPE" counts as 0).
    static bool isCardRow(const Record& row);
    // The nine columns of one board message for a UR card's name.
    static RecordList boardColumns(const Record& status, const std::string& cardName);

    // "onGachaWithTicket": with a gacha ticket, the busy flag cleared, DataUser::gachaTicketKind
    // 1 and "onGacha" at once; without, the ticket-shortage pop-up (type 7).
    void onTicketChoice();
    // The draw (of the prepared rows when given): false (notice shown, busy flag cleared) when
    // the player data stored nothing.
    bool drawCards(const RecordList* prepared = nullptr);
    // drawLog completed with "GACHA_WAY" and "RESULT" of DataUser::gachaResultCards.
    void completeDrawLog();
    void postDrawLog();
    void afterDrawLog();
    // Every outcome of the coop status request.
    void onCoopStatus(const std::string& event);
    static bool isCoopStatusEvent(const std::string& event);

    Record drawLog;
    std::vector<std::string> urCardNames;

protected:
    GachaDrawScene();

private:
    void postBoardMessages(const Record& status);

    bool coopStatusPending_ = false;
    // Cleared when the scene goes; board completions look at it before they touch the scene.
    std::shared_ptr<bool> alive_;
};
