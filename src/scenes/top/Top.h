// Top: the home screen, the scene of every scene id without a screen of its own.
//
// Each entry runs the chain of checks (check()): registration of a new player, the main team,
// name plates, server information, support presents, the daily login, the friend summary, the
// backup, finished cheer ranking events, the coop event, the PIN, the news, purchase records and
// unconsumed store purchases, and last the queued notices and ranking results. checkStep names
// the step; a step that finishes at once sets the next one and calls check() again, a step that
// waits returns, and the event that ends the wait sets its own step and calls check(). The layout
// (setUpUi) is built once per visit, when the chain reaches the news step.
//
// Bodies by area:
//   Top.cpp          creation, entry, the step table, the event table, steps 0 to 8, 100, 200
//   TopRanking.cpp   finished cheer ranking events (step 6), their result and reward panels
//   TopCoop.cpp      the coop event of the home (step 7), its status and the login message
//   TopPurchase.cpp  purchase records and unconsumed store purchases (steps 110 to 130)
//   TopLayout.cpp    the screen: buttons, badges, coop caption, banners, leader card
//   TopExtras.cpp    the operations no button is bound to (story, missions, offer wall, debug,
//                    the story-open notice)
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/Base.h"
#include "platform/Geometry.h"
#include "platform/Ref.h"

namespace userdb {
class ReadBatch;
}

namespace engine {
class Label;
class Menu;
class MenuItem;
}  // namespace engine

class Top : public Base {
public:
    // Tags of the home's own nodes.
    static constexpr int kCoopCountdownActionTag = 78777776;  // the coop caption's one-second update
    static constexpr int kLiveButtonTag = 5001;
    static constexpr int kRankingButtonTag = 5002;
    static constexpr int kCoopButtonTag = 5003;
    static constexpr int kGachaButtonTag = 5004;
    static constexpr int kLessonButtonTag = 5005;
    static constexpr int kPresentButtonTag = 5006;
    static constexpr int kExchangeButtonTag = 5007;
    static constexpr int kColumnMenuTag = 5008;  // shop, friend, idol, menu (items tagged 1 to 4)
    static constexpr int kBannerFrameTag = 5010;
    static constexpr int kBannerUpperFrameTag = 5011;
    static constexpr int kBannerLeftTag = 5012;
    static constexpr int kBannerRightTag = 5013;
    static constexpr int kLeaderCardTag = 5020;         // status 0 picture
    static constexpr int kLeaderCardEvolvedTag = 5021;  // status 1 picture
    static constexpr int kSaleMarkTag = 5030;
    static constexpr int kStoryOpenTag = 5040;
    static constexpr int kBackgroundTag = 5050;
    // The stored log row whose presence marks that unconsumed purchases were looked at once.
    static constexpr int kYetConsumeLogId = 1000;

    static engine::Scene* createScene();
    static Top* create();

    Top();
    ~Top() override;
    bool init() override;
    void onEnter() override;

    // ---- the chain (Top.cpp) ----
    void initAppData();
    // The registration read (checked) and, for a registered player, the chain at step 0; for
    // none, the registration (or, with the account's keys kept, the id asked for with them);
    // for a read that failed, the save-failure notice whose button reads again
    // (kRetryPlayerRead).
    void startChain();
    static constexpr const char* kRetryPlayerRead = "onRetryPlayerRead";
    void initValues();
    void check();
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    // The runner's tree dump shows the chain's step ("step=200" once the home rests).
    std::string getDumpText() const override;

    // ---- finished ranking events (TopRanking.cpp) ----
    void checkRankingEvent();
    void showRankingEventReward(int eventId, int girlId);
    // The reward tier of a rank: the table walked from its last row, the group with the smallest
    // "RANK_NUM" that is still at least the rank, in the order walked; empty above every row.
    static RecordList rewardTier(const RecordList& rows, int rank);

    // ---- the coop event (TopCoop.cpp) ----
    void checkToGotoEventTop();
    // The nine fields of the coop login message for the kept coop status, in posting order.
    RecordList coopLoginMessageFields(const Record& status) const;

    // ---- purchases (TopPurchase.cpp) ----
    // Grants one purchase and shows the purchase-done pop-up; false (nothing granted or shown)
    // when the product has no shop row.
    bool purchaseDo(const std::string& productId, bool more, Record record, const std::string& nextTryEvent,
                    const std::string& nextStatusEvent);

    // ---- the screen (TopLayout.cpp) ----
    void setUpUi();
    void gotoLive(engine::Ref* sender);
    void gotoRanking(engine::Ref* sender);
    void gotoCoopEvent(engine::Ref* sender);
    void gotoGacha(engine::Ref* sender);
    void gotoLesson(engine::Ref* sender);
    void gotoPresent(engine::Ref* sender);
    void gotoExchange(engine::Ref* sender);
    void gotoShop(engine::Ref* sender);
    void gotoFriend(engine::Ref* sender);
    void gotoRankingSearch(engine::Ref* sender);
    void gotoMenu(engine::Ref* sender);
    void onTopBanner(engine::Ref* sender);
    void onBannerLeft(engine::Ref* sender);
    void onBannerRight(engine::Ref* sender);
    void bannerUpdate(float dt);

    // ---- operations bound to no button (TopExtras.cpp) ----
    void gotoStory(engine::Ref* sender);
    void gotoMission(engine::Ref* sender);
    void gotoPanelMisison(engine::Ref* sender);
    void debugAppDriver(engine::Ref* sender);
    void debugAppDriver2(engine::Ref* sender);
    void gotoDebugStory(engine::Ref* sender);
    void adjustTimingLeft(engine::Ref* sender);
    void adjustTimingRight(engine::Ref* sender);
    void changeDebugMode(engine::Ref* sender);
    void setLabel();
    bool checkPersonalStoryDayOpenPopup();
    // The offer-wall page of the player (host, site number and media id from the build).
    static std::string appDriverUrl();

    // ---- members (the chain) ----
    int checkStep = 0;
    RecordList topBanners;
    RecordList dailyEvents;
    engine::RefPtr<engine::Node> rankingEventResultPanel;
    engine::RefPtr<engine::Node> rankingEventRewardPanel;
    RecordList rankingRewardQueue;
    int yetConsumeIndex = 0;
    int coopEventId = 0;
    std::string coopMessage;
    int coopBattleEndTime = -1;
    bool coopEntryOpen = false;
    bool coopLoginMessagePending = false;

    // ---- members (the screen) ----
    std::vector<engine::Menu*> bannerMenus;  // children of the banner frame
    int bannerIndex = 0;
    engine::Vec2 bannerPosition;
    int bannerTimer = 0;
    engine::Label* coopLabel = nullptr;
    engine::Label* debugModeLabel = nullptr;
    // Whether this visit has built the screen (a chain restarted by a token renewal reaches the
    // news step again).
    bool layoutBuilt = false;

private:
    // The chain's reads, from the entry until it rests, on one connection.
    std::unique_ptr<userdb::ReadBatch> chainReads;

    using EventHandler = void (Top::*)(const std::string& event);
    struct EventRoute {
        const char* name;
        EventHandler handler;
    };
    static const std::vector<EventRoute>& eventTable();

    // The step (set checkStep, then check()).
    void goStep(int step);

    // Entry and steps (Top.cpp).
    void repairMainTeam();
    void stepZero();
    void housekeepPlates();
    void stepLoginCheck();
    void stepFriendSummary();
    void stepBackup();
    void stepPinCode();
    void stepQueues();
    void onRegistered(const std::string& event);
    void onRetryPlayerRead(const std::string& event);
    void onToken(const std::string& event);
    void onPartyReported(const std::string& event);
    void onServerInfoChecked(const std::string& event);
    void onStepEvent(const std::string& event);
    void onFriendList(const std::string& event);
    void onRequestingFriendList(const std::string& event);
    void onWebVersion(const std::string& event);
    void onCloseInfo(const std::string& event);

    // Ranking events (TopRanking.cpp).
    void onCheersEventSummary(const std::string& event);
    void bookRankingEvent(const Record& total, const RecordList& totals, const RecordList& idols);
    void giveRankingRewards(const RecordList& table, int rank, int eventId, int girlId);
    void onRankingPanelEvent(const std::string& event);
    void removeRankingPanel(engine::RefPtr<engine::Node>& panel);

    // Coop (TopCoop.cpp).
    void onCoopStatusEvent(const std::string& event);
    void onCoopStatusComplete();
    void postCoopLoginMessage(const Record& status);

    // Purchases (TopPurchase.cpp).
    void stepPurchaseRecords();
    void stepPurchaseRetry();
    void stepYetConsume();
    void onPurchasePopupEvent(const std::string& event);
    void showNextYetConsumePopup();
    // The grant of purchaseDo without its pop-up; false when the product has no shop row.
    // popup receives the pop-up that tells of the grant.
    bool grantPurchase(const std::string& productId, const Record& extra, Record& popup);

    // Layout (TopLayout.cpp).
    engine::MenuItem* addButton(const std::string& picture, bool downloaded, const engine::Vec2& position, int tag,
                                void (Top::*handler)(engine::Ref*), bool fromLeft, int zOrder = 2);
    void addPresentBadge(engine::MenuItem* button);
    void addFriendBadge(engine::MenuItem* idolButton);
    void addSaleMark(engine::MenuItem* friendButton);
    void addCoopCaption(engine::MenuItem* coopButton);
    void updateCoopCaption();
    void addBanners();
    void showBanner(int index);
    void addLeaderCard();
    // The shared press of a button that switches scenes: false (nothing done) while busy, else
    // the sound and the press effect, and busy set.
    bool pressSceneButton(engine::Ref* sender, const char* sound);
    void pressButton(engine::Ref* sender, const char* sound);

    // Unconsumed purchases granted in this pass whose pop-ups are still to be shown, in order.
    std::vector<Record> yetConsumePopups;
};
