// NodeGameLiveUnitSelect: the unit confirm step of the live select scene, opened when a guest is
// chosen (SceneRegistry panel "NodeGameLiveUnitSelect", z 1) and removed on "backToGuestSelect".
//
// It shows the coming live: the song row of the live type (attribute, group, title, disc level,
// difficulty), the stamina or, for an event song, the event items before and after the live
// (each shown at most 9999), the team page of DataUser::selectedPartyId (members, leader skill,
// totals with the song and guest raises, the pickup marks of the running cheer ranking events),
// the guest card and, after the tutorial, the back button and the autoplay switch.
//
// The arrows page through the five teams in a ring, fading the page out and in over 0.1 s each;
// paging, back and the last start step wait while the panel is busy (slides, fades, a start).
//
// The start chain: gotoLive clears the boost choice and asks for the autoplay confirmation when
// both "AUTOPLAY_SWITCH" and "AUTOPLAY_SWITCH_CONFIRM" are 1 (its yes reaches the scene as
// "gotoLiveDone", its no during the tutorial as "gotoLiveDoneOffAutoSwith"); gotoLiveDone opens
// the boost pop-up when a boost item 11, 12 or 13 is owned; gotoLiveStart checks the seven
// member slots, leaves the play counters to the live (DataUser::isPlayCountPending: they are
// stored with its cost when its song starts), reports the start to analytics, counts the cached
// friend lists' uses and sends "gotoLive" once.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class LayerColor;
class MenuItemImage;
class Ref;
}  // namespace engine

class NodeGameLiveUnitSelect : public BaseNode {
public:
    static constexpr int kPageTag = 500;
    static constexpr int kAutoplayMenuTag = 402003;
    static constexpr int kAutoplayButtonTag = 1;
    // The boost pop-up on the owning scene, and the tags inside its content layer.
    static constexpr int kBoostPopupTag = 402100;
    static constexpr int kBoostStartMenuTag = 200;
    static constexpr int kBoostButtonTag = 1;
    static constexpr int kBoostCheckTag = 1;
    static constexpr int kShownMax = 9999;
    static constexpr int kMembers = 7;

    static NodeGameLiveUnitSelect* createWithParent(Base* scene);
    static NodeGameLiveUnitSelect* create();
    bool init() override;
    void onEnter() override;
    // "backToGuestSelect" goes on to the scene; every other event is ignored.
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();

    // ---- team page ----
    void setUpParty();
    void onLeft(engine::Ref* sender);
    void onRight(engine::Ref* sender);
    void changeParty();

    void gotoGuestSelect(engine::Ref* sender);

    // ---- autoplay and boost items ----
    void onChangeAutoplay(engine::Ref* sender);
    void showUseCheerBoostItem();
    // An item button of the boost pop-up.
    void onBoostItem(int itemId);
    // Owned count of a boost item, as counted at set-up (0 without a count).
    int boostItemCount(int itemId) const;

    // ---- start chain ----
    void gotoLive(engine::Ref* sender);
    virtual void gotoLiveDone();
    virtual void gotoLiveDoneOffAutoSwith();
    virtual void gotoLiveStart();

    // The captain skill text of a master card: "なし" without a skill, a notice when this version's
    // master data lacks it, else its "DETAIL".
    static std::string captainSkillText(const Record& masterCard);

    // ---- members ----
    engine::MenuItemImage* startButton = nullptr;
    RecordList subItems;
    Record boostItemCounts;
    engine::LayerColor* partyLayer = nullptr;
    Record musicData;
    int musicType = 0;
    float musicUp = 0.0f;
    std::string guestSkillText;
    RecordList openRankingEvents;
    engine::LayerColor* pageLayer = nullptr;

private:
    void chooseMusicData();
    void addSongFrame();
    void addGuestCard();
    void addAutoplaySwitch();
    void addStartButton();
    // One member's button from its card (DataUser::userChara_getList).
    void addMember(engine::Node* frame, int slot, const Record& card);
    // The member check: every slot of the team filled.
    bool teamIsFull() const;
    void countFriendLists();
};
