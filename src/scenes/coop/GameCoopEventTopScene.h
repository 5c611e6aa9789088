// GameCoopEventTopScene: the coop event screen (scene 4000). It owns the room flow of the team
// battle: every coop request goes out from here and comes back here, it writes the player's
// battle rows (none -> entered, entered -> matched, entered -> cancelled), posts the automatic
// board messages, shows the outcome pop-ups and switches scenes. It holds the home panel
// (NodeGameCoopEventTop) and the board panel (NodeGameCoopEventMessage); both are made anew on
// every completed status request and report here by event name, and the scene relays between
// them.
//
// The room shown is, first that applies: DataUser::coopEventRoomId when 1 or more, the newest
// entered or matched room of the event, the newest finished room, else none (the server's
// choice). Every way out ends the board's listening first.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/Base.h"

class NodeGameCoopEventTop;
class NodeGameCoopEventMessage;
class NodeCommonACScrollList;

class GameCoopEventTopScene : public Base {
public:
    static constexpr int kGainPopTag = 99999993;
    static constexpr int kUntouchedLayerTag = 99999994;
    // The wait between a board post's answer and what follows it.
    static constexpr float kPostContinueDelay = 0.5f;

    static engine::Scene* createScene();
    static GameCoopEventTopScene* create();

    GameCoopEventTopScene();
    ~GameCoopEventTopScene() override;
    bool init() override;
    void onEnter() override;
    void initValues() {}
    void setUpUi();

    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void eventParamFromView(const std::string& event, Record params) override;

    // The home panel shows the results of finished battles.
    bool isShowResultStatus() const;
    // No board panel, or its first load of messages is done.
    bool isOkMessageBoard() const;
    // The gain pop-up of the rewards (tag 99999993).
    void showGainPop(const RecordList& rewards);

    // Posts one automatic message to the board of the key (room_team) under the overlay of the
    // loading mode (-1: the standard overlay), and runs then 0.5 s after the answer, whatever it
    // reports; nothing once the scene has gone.
    void postBoardMessage(const std::string& boardKey, const RecordList& columns, int loadingMode,
                          std::function<void()> then);

    // ---- members, in this order ----
    NodeGameCoopEventTop* coopTopNode = nullptr;
    NodeGameCoopEventMessage* coopMessageNode = nullptr;
    Record staminaGiftPopup;
    Record staminaGetPopup;
    NodeCommonACScrollList* rangeList = nullptr;
    int purchaseReturnMode = 0;

private:
    // The status request: the room to show (none: no "COOPROOM_ID") and the default events, or
    // the waiting form with the "4Entry" events and no room.
    void requestStatus(bool whileWaiting);
    void rebuildPanels();
    // A cancelled entry: the row 1 -> 4 (a missing row made first), then the notice.
    void cancelEntry(const std::string& message);
    void onMatched();
    void onEntryComplete();
    void showStaminaShortage();
    void setUntouchedLayer();
    void onMessage(const Record& message);
    void closeGainPop();
    void showRule(const Record& params);
    void endRule();
    void showRangeList(const Record& params);
    void leave(int sceneId);
    // A type-0 notice whose OK sends "onReload".
    void showReloadNotice(const std::string& title, const std::string& message);

    // ---- stamina gifts (GameCoopEventTopSceneGifts.cpp) ----
    // Handles the event when it is one of the gift flows.
    bool onGiftEvent(const std::string& event);
    void showGiftConfirmation(bool withDiamonds);
    void sendGift(bool withDiamonds);
    void onGiftConfirmed();
    void onGiftAnnounced();
    void onStaminaCollected();

    // Cleared when the scene goes; the board's answers look at it first.
    std::shared_ptr<bool> alive_;
};
