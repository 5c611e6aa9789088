// Base: the main layer of every scene. Each scene class derives from it; its layer is the second
// child (index 1) of its engine scene, and the server client, the application delegate and every
// panel reach the running screen through it. Base owns everything that can appear on top of any
// screen: the data-driven pop-up, the loading and download overlays, the network-error alert with
// retry, the screen header, the home button and the touch particles. Each overlay is added under a
// fixed tag (OverlayTag) and found again by it to be closed.
//
// Modal rule: isPopupOpen is one flag shared by the modal pop-ups (the data-driven pop-up, the
// alert and the card, song, stamina, item, member-cap, diamond and PIN pop-ups): each does nothing
// while it is set, sets it when it opens, and its close clears it.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/PopupTypes.h"
#include "platform/Geometry.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace userdb {
class Batch;
}
namespace engine {
class Event;
class Label;
class LayerColor;
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace engine

// Fixed tags of the overlays of Base (z-order 999999999 unless noted).
namespace OverlayTag {
inline constexpr int kPopup = 99999999;               // data-driven pop-up, chart-maker pop-up
inline constexpr int kCharaDetail = 99999997;         // card detail pop-up
inline constexpr int kLoading = 99999996;             // loading and download overlay
inline constexpr int kHelp = 99999992;                // help pop-up
inline constexpr int kPurchase = 99999991;            // diamond shop
inline constexpr int kInfo = 99999990;                // news pop-up
inline constexpr int kAlert = 99999989;               // network-error alert
inline constexpr int kMusicDetail = 99999988;         // song detail pop-up
inline constexpr int kStaminaRecover = 99999987;      // stamina recovery pop-up
inline constexpr int kToBuy = 99999986;               // diamond shortage pop-up
inline constexpr int kDownloadMeter = 99999985;       // progress meter inside the download overlay
inline constexpr int kAgreement = 99999982;           // terms-of-use pop-up
inline constexpr int kCodeInput = 99999981;           // present-code entry pop-up
inline constexpr int kJewelBreakDown = 99999977;      // diamond breakdown pop-up
inline constexpr int kMemberUp = 99999976;            // member-cap raise pop-up
inline constexpr int kStaminaItem = 99999974;         // stamina-item pop-up
inline constexpr int kStaminaShortage = 99999973;     // stamina-shortage pop-up
inline constexpr int kItemList = 99999972;            // item-list pop-up
inline constexpr int kMemberUpItem = 99999971;        // member-cap-item pop-up
inline constexpr int kProfile = 99999970;             // profile pop-up
inline constexpr int kProfilePanel = 99999969;        // the profile panel inside it
inline constexpr int kCampaignPurchasePanel = 99999965;  // hidden purchase panels (z-order -999999)
inline constexpr int kShopPurchasePanel = 99999964;
inline constexpr int kProfileMemberChange = 99999961; // profile-member-change pop-up
inline constexpr int kBonus = 99999960;               // cheer-event bonus information
inline constexpr int kReview = 99999959;              // store-review pop-up
inline constexpr int kRankingVotePanel = 99999957;    // the cheer vote panel inside its layer
inline constexpr int kRankingVote = 99999956;         // cheer vote layer
inline constexpr int kUserPinCode = 99999952;         // player PIN pop-up
inline constexpr int kHomeButton = 77777777;          // home button (z-order 6)
inline constexpr int kHeader = 77777776;              // screen header, main or compact (z-order 6)
inline constexpr int kTouchEffect = 55555555;         // touch-effect node
inline constexpr int kCharaIntroduce = 1234;          // character pages inside the download overlay
inline constexpr int kPopupButtonMenu = 200;          // every button menu inside a pop-up (z-order 5)
inline constexpr int kHostedPanel = 1;                // hosted panel inside its dimmed layer
inline constexpr int kOverlayZOrder = 999999999;
}  // namespace OverlayTag

// Modes of Base::showLoading.
namespace LoadingMode {
inline constexpr int kStandard = 0;
inline constexpr int kPurchase = 1;    // purchase in progress
inline constexpr int kDelayed = 2;     // shown after 0.5 s
inline constexpr int kLateDelayed = 3; // shown after 1.0 s
}  // namespace LoadingMode

// Codes of Base::showAlertPopup.
namespace AlertCode {
inline constexpr int kNetworkError = 31;
inline constexpr int kNetworkErrorWithText = 32;
}  // namespace AlertCode

class BaseNode;

class Base : public engine::Layer {
public:
    // A plain Base in its own engine scene (as the second child).
    static engine::Scene* createScene();
    static Base* create();

    Base();
    ~Base() override;
    bool init() override;
    void onEnter() override;
    // The layer's key-pressed handler (nothing to do).
    virtual void onKeyPressed(int keyCode, engine::Event* event);

    // ---- virtual operations, in slot order ----
    virtual void showLoading();
    virtual void showLoading(int mode);
    virtual void showDownloading();
    virtual void showDownloading(bool withCharaPages);
    // Every scene overrides it and dispatches on the event name.
    virtual void eventFromView(const std::string& event, engine::Ref* sender);
    virtual void eventParamFromView(const std::string& event, Record params);
    virtual void onCharaFavorite(bool favorite, int charaId);
    // The server-information check.
    virtual void checkServerInfo();

    // ---- geometry and effects ----
    void getSize();
    // Particles "particle/p_touch.plist" at the point, emission rate per second (8 by default).
    void touchEffect(const engine::Vec2& point, int rate);
    void touchEffect(const engine::Vec2& point);
    // Removes the touch-effect node.
    void setTouchEffectDisable();
    // The shared press effect (as BaseNode::btnEffect).
    void btnEffect(engine::Node* node);
    // Slide-ins that set their own start position one visible width off screen.
    void moveInLeft(engine::Node* node);
    void moveInRight(engine::Node* node);

    // ---- headers and home button ----
    void showCommonHeader();
    void showCommonHeader(const engine::Vec2& offset);
    void showCommonHeader2();
    void showCommonHeader2(const engine::Vec2& offset);
    void setCommonHeaderVisible(bool visible);
    void setCommonHeader2Visible(bool visible);
    // Sends "onHomeBtn" to this layer, plays "se_btn_positive" and opens the home screen.
    void showHomeBtn();
    void setHomeBtnVisible(bool visible);
    void showTab(int tab);

    // ---- loading and download overlays ----
    // Polls the download progress every 1/60 s while the download overlay is up.
    void updateLoadingProgress(float dt);
    // Shows a progress of p percent (clamped to 0..100) on the meter and the status text.
    void showDownloadProgress(int percent);
    void closeLoading();
    // silent: close without the "finished" voice of the character pages.
    void closeLoading(bool silent);

    // ---- network-error alert ----
    // Refused while isPopupOpen is set. The OK button (at the centre) closes the alert and then
    // calls retry on target (both must be set); the target is kept alive while the alert is up.
    // A second button, left of it, closes the alert and takes the way home (takeWayHome), so a
    // request that keeps failing never holds the player on the screen. A caller whose screen
    // offers its own way back passes wayHome false and gets the OK button alone. The message is
    // the network text; code 32 adds the detail (the server's code) under it in brackets, unless
    // the detail is empty (a reply that carried no code).
    void showAlertPopup(engine::Ref* target, engine::SEL_CallFunc retry, int code);
    void showAlertPopup(engine::Ref* target, engine::SEL_CallFunc retry, int code, const std::string& detail);
    void showAlertPopup(engine::Ref* target, engine::SEL_CallFunc retry, int code, const std::string& detail,
                        bool wayHome);
    void closeAlertPopup();

    // ---- the way home ----
    // Where a player goes who gives up on the screen: the home (scene 0) once it has been
    // reached, otherwise the title (scene 1), which starts the start-up flow again. "Reached" is
    // Manager::isHomeReached: gotoScene has created the home scene since the title last opened
    // (opening the title clears it, as the title may lead to another account or a fresh start).
    static int wayHomeSceneId();
    // Closes the alert and the loading overlay of this screen, drops the alert's retry (no
    // request is sent again) and switches to wayHomeSceneId().
    void takeWayHome();

    // ---- data-driven pop-up (BasePopup.cpp) ----
    // An optional "name" in the description names the pop-up's layer (tag 99999999), so a script
    // answers the question it means: `tapnode staminaRecovered/positive`.
    void showPopup(Record description);
    void closePopup();

    // ---- the save-failure notice (BaseSaveNotice.cpp) ----
    // The one notice of a step of the player's whose writes could not be stored (a lesson, an
    // evolve, an item lesson, a gacha draw, an exchange, a live start, the tutorial wipe): a type-0
    // pop-up whose button closes it and sends positiveSelector (empty: nothing). Such a step keeps
    // nothing of itself (its batch is undone, or it stopped before its first write took), so the
    // player may simply try again. A notice whose button tries again (positiveSelector not empty)
    // is of type kSaveFailedWithWayHome: beside it a home button (negative) takes the way home
    // (takeWayHome), so a disk that stays full never holds the player at the notice. Its message
    // asks to check the free space, or, while the credential file cannot be read, says that.
    void showSaveFailedPopup(const std::string& positiveSelector = "");
    // Whether the notice that tries again offers the way home beside its button: true but on a
    // screen before the title (there the way home would take a profile that cannot store into
    // the game; its button alone, which tries again, is the way on).
    virtual bool saveNoticeOffersWayHome() const { return true; }
    static constexpr int kSaveFailedWithWayHome = kSaveFailedWithWayHomeType;
    static constexpr const char* kTakeWayHome = "takeWayHome";  // its home button's selector
    // Ends the batch of such a step: true when its writes were stored; otherwise the status
    // members go back to what the database holds, one log line names `what`, the notice shows
    // (its button sends positiveSelector), and the answer is false.
    bool commitOrShowSaveFailed(userdb::Batch& batch, const char* what, const std::string& positiveSelector = "");
    // The same notice for writes a server reply brought: the reply is kept by the caller, and the
    // button runs storeAgain (which stores the kept reply and goes on, or shows the notice again).
    // Nothing is sent to eventFromView; the next button of any pop-up drops the kept call.
    // Either notice that meets another open pop-up (one log line) waits behind it with its kept
    // call, and shows once no pop-up is open on this screen; waiting notices show in turn.
    void showSaveFailedPopupWithRetry(std::function<void()> storeAgain);
    static constexpr const char* kStoreReplyAgain = "storeReplyAgain";  // that notice's selector
    // Why the profile folder cannot keep the player's data, in one line; empty when it can: the
    // settings store is usable (engine::UserDefault::state) and the player database is a file
    // that can be written and read (its registration, DataUser::userInfo_getRegistration), or is
    // not there yet. A new install can, and so can a profile folder
    // that is gone altogether (the settings store makes it again).
    static std::string profileUnusableCause();
    // The check of the steps that would take a profile that reads as empty for a new player's
    // (the splash's first-start values, the title's terms, the server check's stored time zone):
    // true when the profile can keep the player's data; otherwise one log line names the cause,
    // the notice shows (its button sends positiveSelector) and the answer is false.
    bool profileUsableOrShowSaveFailed(const std::string& positiveSelector = "");
    // For the settings a screen relies on (start-up values, one-time flags, stored choices):
    // `stored` is what the sets answered. True when they were stored; otherwise one log line
    // names `what` and the settings store's cause, the notice shows (its button sends
    // positiveSelector) and the answer is false.
    bool settingsStoredOrShowSaveFailed(bool stored, const char* what, const std::string& positiveSelector = "");
    // For the settings the player never chose and relies on for nothing (one-time marks that at
    // worst show their message again): the same line in the log, and no notice.
    static bool settingsStoredOrLog(bool stored, const char* what);
    // The button of the server check's save-failure notice: the check again, on whichever screen
    // runs it (the pop-up calls checkServerInfo in place of eventFromView).
    static constexpr const char* kRetryServerCheck = "onRetryServerCheck";

    // ---- server information and resource downloads (BaseServerInfo.cpp) ----
    // One resource-pack sequence runs from the check that finds the local resources behind the
    // server's to the check that finds them equal. It fetches each pack at most once: when the
    // next pack it needs was fetched already (the packs did not raise the local version), the
    // sequence ends in the network-error alert (code 31), whose retry runs the check again and
    // so starts one new sequence. The player data is never touched.
    void getServerInfo();
    void getServerResources();
    // The download-size question: the data-driven pop-up of the type titled "リソースダウンロード"
    // whose message is the format (a literal of the program with one "%0.2f") filled with the
    // bytes divided twice by 1024 in single precision; its buttons send the two events (no
    // negative button's event for a null one).
    void showResourceSizePopup(int type, const char* format, int bytes, const char* negative, const char* positive);
    void checkAfterDownloadTask();
    void dispatchThreadTutorialDataCallbacks();

    // ---- shop and currency pop-ups (BaseShop.cpp) ----
    // "上限開放" (tag 99999976, modal): yes raises "USER_CARD_MAX" by 5 for 20 diamonds (paid
    // first, logged as "memberup") and tells so ("onMemberUped"); with fewer diamonds it opens the
    // diamond shortage pop-up. A status write that fails spends nothing.
    void showMemberUpPopup();
    void closeMemberUpPopup();
    // The member-cap button of a screen: the limit step (checkMemberLimit), then the diamond
    // shortage question (type 5, "上限開放", yes sends "onJewel") below 20 diamonds, else
    // showMemberUpPopup.
    void checkMemberUp();
    // The limit step of every member-cap raise: from a cap of 990 on, the notice "上限開放" /
    // "既にメンバー数の\n上限は最大です。" (type 0, no event) and true; below it nothing and false.
    bool checkMemberLimit();
    // The data-driven question "ダイヤが足りません。\n購入しますか？" (type 5) under the title; its yes
    // sends "onJewel".
    void showNotEnoughDiamondsPopup(const std::string& title);
    // "ダイヤ不足" (tag 99999986, modal): no sends "onToBuyNo"; yes opens the diamond shop and
    // sends "onToBuyYes". Neither button plays a sound.
    void showToBuyPopup();
    void closeToBuyPopup();
    // The diamond shop panel (tag 99999991, not modal), only once the tutorial has ended.
    void showPurchasePopup();
    void closePurchasePopup();
    // The purchase context into the stored settings, then the purchase through the hidden panel
    // of the shop page (99999964) or of the campaign page (99999965) when it is a child here.
    void showShopPurchasePopup(const std::string& productId);
    void closeShopPurchasePopup();
    void showCampaignPurchasePopup(const std::string& productId, int campaignId, int subId);
    void closeCampaignPurchasePopup();
    // The paid and free diamonds (tag 99999977, modal); OK sends "positiveSelector". Its close
    // clears isPopupOpen only when the pop-up was still there.
    void showJewelBreakDownPopup(Record description);
    void closeJewelBreakDownPopup();

    // ---- hosted, profile and account pop-ups (BaseHosted.cpp, BaseProfile.cpp) ----
    // Web pop-ups: a dimmed layer with the panel under tag 1. They test and set no flag, so a
    // second call adds a second layer; each close removes one layer of its tag.
    void showInfoPopup();           // 99999990
    void closeInfoPopup();
    void showHelpPopup();           // 99999992
    void closeHelpPopup();
    void showCodeInputPopup();      // 99999981
    void closeCodeInputPopup();
    void showAgreementPopup();      // 99999982
    void closeAgreementPopup();
    void showBonusPopup(int kind);  // 99999960, the cheer-event bonus explanation
    void closeBonusPopup();
    // The player's own profile ("userid" as text, "userrank", "plateid", the leader card and the
    // plate in use), then showProfilePopup with it.
    void showProfilePopup();
    // A profile (tag 99999970, panel 99999969) for a record with "userid", "userrank",
    // "username", "lcharaid" and "lcharastatus"; nothing while isProfileOpen is set.
    void showProfilePopup(Record profile);
    void closeProfilePopup();
    // The cheer history (tag 99999956, panel 99999957): replaces an earlier one and hides the
    // home button, which the close does not show again.
    void showRankingVotePopup();
    void closeRankingVotePopup();
    void setVisibleRankingVotePopup(bool visible);
    // The store-review request (tag 99999959, invisible but touch-swallowing), guarded by
    // isReviewOpen.
    void showReviewPopup();
    void closeReviewPopup();
    // Asks the game server for the PIN; its reply opens showUserPinCodePop.
    void getUserPinCode();
    // The user id and the kept PIN (tag 99999952, modal); stores "isShowPinCodePop" when it opens;
    // OK sends "onCloseUserPinCodePop".
    void showUserPinCodePop();
    void closeUserPinCodePop();
    // The controls overlay (help tag 99999992); no screen opens it.
    void showHelp();
    void closeHelp();

    // ---- the chart-check tool's pop-up (BaseMakerPopup.cpp) ----
    // The reduced data-driven pop-up of the chart-check tool: the same open flag, description,
    // dimming layer (tag 99999999), pop-in and closePopup; only "type" 1 has content (the
    // "message" in white on the dimmed scene, no at -120 and yes at +140, both at y 200).
    void showPopupMaker(Record description);

    // ---- card detail pop-up (BaseCharaDetail.cpp) ----
    // The card detail pop-up (tag 99999997) of "type" 25 ("userCharaId") or 26 ("masterCharaId");
    // only after the tutorial (or from its step 6), for a non-zero id and while isPopupOpen is
    // clear. It sets isPopupOpen and keeps the description in popupDescription, with the shown
    // card's "saved_masterCharaId" and "saved_status".
    void showCharaDetailPopup(Record description);
    // Clears isPopupOpen at once, shrinks for 0.1 s, then removes the overlay.
    void closeCharaDetailPopup();

    // ---- song detail pop-up (BaseMusicDetail.cpp) ----
    // The song of "MUSIC_ID" (tag 99999988, modal): disc, attribute, title and scrolling credits;
    // OK closes it and sends nothing.
    void showMusicDetailPopup(Record description);
    void closeMusicDetailPopup();

    // ---- stamina recovery pop-ups (BaseStamina.cpp) ----
    // Shortage (tag 99999973) and recovery (99999987): a refill for 20 diamonds that adds one full
    // bar ("onStaminaRecovered"); with fewer diamonds the diamond shortage pop-up instead.
    void showStaminaRecoverWayPopup();
    void closeStaminaRecoverWayPopup();
    void showStaminaRecoverPopup();
    void closeStaminaRecoverPopup();
    // One recovery item fills the stamina (tag 99999974, "onStaminaRecoveredByItem"); nothing for
    // an item not held.
    void showUseStaminaRecoverItemPopup(int subItemId);
    void closeUseStaminaRecoverItemPopup();

    // ---- item-use pop-ups (BaseItemUse.cpp) ----
    // One member-cap item raises "USER_CARD_MAX" by 5 (tag 99999971, "onMemberUpedByItem");
    // nothing for an item not held. A status write that fails uses no item.
    void showUseBoxUpItemPopup(int subItemId);
    void closeUseBoxUpItemPopup();
    // The sub items of one "SYSTEM" with the numbers held (tag 99999972); a use of kind 2 opens
    // the recovery-item pop-up.
    void showUseItemListPopup(int system);
    void closeUseItemListPopup();

    // ---- large card picture and profile member change (PopupLargeCard.cpp) ----
    // The card's large illustration turned to landscape over the whole screen (no tag); a tap
    // closes it once its 0.3 s fade-in has ended (largeCardReady). Outside the modal rule.
    void showCharaLargePopup(int masterCharaId, int status);
    // "Should this card become the profile member?" (tag 99999961) for "name", "masterCharaId"
    // and "status"; either button only closes it. Outside the modal rule.
    void showProfileMemberChangePopup(Record description);

    // ---- shared building blocks of the overlays ----
    // The standard dimmed layer: colour (30, 30, 30) with the alpha, visible size, added with
    // z-order 999999999 and the tag; it swallows every touch that begins on the screen.
    engine::LayerColor* addDimmedLayer(int tag, uint8_t alpha);
    engine::LayerColor* addDimmedLayer(int tag, uint8_t alpha, const engine::Color3B& color);
    // A touch listener on the node that claims and swallows every touch (panels use it for their
    // full-screen backdrops too).
    static void addTouchBlocker(engine::Node* node);
    // The standard confirm frame on the inner layer: the frame picture at the screen centre with
    // its title (an empty frame when the picture is missing).
    engine::Sprite* addConfirmFrame(engine::Node* inner, const std::string& framePicture, const std::string& title);
    // The body label of a confirm frame: colour "333333", line height 28, at (54, 0), kerning -0.5.
    void addConfirmBody(engine::Sprite* frame, engine::Label* body);
    // A body drawn twice at one place (as addConfirmBody, at the position): once in "333333"
    // without the highlighted letters and once in the highlight colour with only them, so that
    // they stand out. makeLabel gives each copy with its font and box; letter positions count the
    // label's letters from 0, a line break included (it has no letter of its own).
    void addTwoColourBody(engine::Sprite* frame, const std::function<engine::Label*()>& makeLabel,
                          const std::string& text, const std::string& highlightColour,
                          const std::function<bool(int)>& highlighted, const engine::Vec2& position);
    // The diamonds held ("%d個" of paid + free), right-aligned in a box of the width and 64 high at
    // the frame's lower-left corner, colour (54, 54, 54).
    void addDiamondBalance(engine::Sprite* frame, engine::Label* label, float boxWidth);
    // Removes the child of the tag, when there is one (the closes of the overlays).
    void removeOverlay(int tag);
    // A full-screen layer on the overlay that carries a pop-up's content.
    engine::Layer* addInnerLayer(engine::Node* overlay);
    // One picture button alone in its menu (tag 200, z-order 5) at the position in the parent.
    engine::MenuItemImage* addPopupButton(engine::Node* parent, const std::string& picture,
                                          const engine::Vec2& position, std::function<void(engine::Ref*)> onTap);
    // Scale 0, then to 1.0 over 0.1 s.
    void popIn(engine::Node* node);
    // The panel (tag 1) of the hosted overlay under the tag, or null. A scene that hosts a panel
    // passes the server events meant for it on through this ("onGetInfoWebVersionComplete" to the
    // news panel, "onSearchServerPresentCodeComplete" to the present-code entry).
    BaseNode* getHostedPanel(int overlayTag);

    // ---- members, in declaration order ----
    std::mutex threadMutex;
    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    bool largeCardReady = false;
    bool skipResourceDownload = false;
    int downloadStep = 0;
    int& resourcePackStep = downloadStep;  // the name some callers use
    int pendingAction = 0;
    bool isPopupOpen = false;
    bool isProfileOpen = false;
    bool isReviewOpen = false;
    engine::Label* progressLabel = nullptr;
    int popupCheckState = 0;
    Record popupDescription;
    // The kept call of the save-failure notice shown for a reply (showSaveFailedPopupWithRetry).
    std::function<void()> saveNoticeRetry;
    // Save-failure notices waiting behind an open pop-up: the button's selector and kept call.
    struct WaitingSaveNotice {
        std::string positiveSelector;
        std::function<void()> storeAgain;
    };
    std::vector<WaitingSaveNotice> waitingSaveNotices;
    engine::Node* evolvedCardNode = nullptr;
    engine::Node* unevolvedCardNode = nullptr;
    engine::MenuItem* toEvolvedButton = nullptr;
    engine::MenuItem* toUnevolvedButton = nullptr;
    int detailFavorite = 0;
    engine::MenuItem* favoriteButton = nullptr;
    int loadingCharaIndex = 0;
    // The screen's busy flag (a request it started is under way); cleared by the switch to the
    // shop pop-up (scene id 220).
    bool isBusy = false;
    bool& menuBusy = isBusy;  // the name the menu screens use

protected:
    // Ends the batch of a step's writes. When they were not stored, the status members go back
    // to what the database holds, one line naming `what` goes to the log, and the answer is false
    // (the screen then tells the player nothing happened).
    static bool commitPlayerWrites(userdb::Batch& batch, const char* what);

private:
    // A save-failure notice that met an open pop-up: kept in waitingSaveNotices until none is open.
    void waitBehindOpenPopup(std::string positiveSelector, std::function<void()> storeAgain);
    // The download progress in percent, as the server client reports it.
    int serverProgressValue();
    void onHomeBtn(engine::Ref* sender);
    void onAlertOk(engine::Ref* sender);
    void onAlertHome(engine::Ref* sender);
    void buildPopupContent(int type, engine::Node* content);
    void onPopupButton(int action, engine::Ref* sender);
    // The member-cap raise by 5 with its price (diamonds or an item) in one batch: the status row
    // first, the price only once the row is stored, then the notice whose button sends the event.
    void raiseMemberCap(const char* what, const std::function<void()>& spend, const char* event);
    // The refill for 20 diamonds that both stamina pop-ups end in.
    void recoverStaminaByDiamonds();
    // The card detail's face flip (toEvolved: from the unevolved to the evolved picture) and its
    // favourite switch.
    void flipCharaDetail(bool toEvolved);
    void toggleCharaDetailFavorite();
    // Asks the server client for one pack of the running sequence; false (and the sequence ends
    // in the alert) when this sequence has fetched it already.
    bool requestSequencePack(const std::string& name, int version);
    void endResourceSequence();
    void failResourceSequence();
    // The packs ("version/name") fetched by the running resource-pack sequence.
    bool resourceSequenceRunning_ = false;
    std::set<std::string> sequencePacks_;
    // The retry of the open alert.
    engine::RefPtr<engine::Ref> alertTarget_;
    engine::SEL_CallFunc alertRetry_ = nullptr;
};
