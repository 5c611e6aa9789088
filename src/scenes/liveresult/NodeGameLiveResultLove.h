// NodeGameLiveResultLove: the last page of the live result. For each of the team's seven members
// (slot 1 in the centre, then alternately right and left) it counts the affection up from its
// value before the live to its value after, with a bar that follows the number, and opens a pop-up
// for every member whose affection reached its maximum in this live (the awakening pop-up for an
// evolved card), in slot order, the other counts standing still meanwhile. Below it shows the
// guest of the live with a friend-request button when the guest is not yet a friend. OK sends
// "gotoTop"; in the tutorial the page first walks the tutorial messages up to sub-step 9.
//
// pageState: 0 counting, -1 a pop-up is open or the page is leaving, 999 finished (OK shown).
// A frame that opens a pop-up neither plays the heart sound nor adds OK; both wait for the next
// counting frame that opens none, and OK needs every count ended. The heart sound plays on the
// page's first frame and again when counting resumes after a pop-up, while some member was below
// its maximum and the team gained at least 1.
//
// A maximum of 0 or less draws that member's bar full (the bars divide by the maximum). A slot
// without a card shows nothing; a live without a guest shows no guest panel.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Event;
class LayerColor;
class Menu;
class Sprite;
class Touch;
}  // namespace engine

class NodeCommonCustomLabel;

class NodeGameLiveResultLove : public BaseNode {
public:
    static constexpr int kMembers = 7;
    static constexpr int kPopupTag = 99999993;
    static constexpr int kPopupButtonTag = 200;
    static constexpr int kTutorialTag = 66666666;
    static constexpr int kOkItemTag = 1;
    static constexpr int kFriendItemTag = 1;
    static constexpr int kLastTutorialSubStep = 9;

    static NodeGameLiveResultLove* createWithParent(Base* scene);
    static NodeGameLiveResultLove* create();

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setListener();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void showLoveMaxPop(int member);
    void showEvoLoveMaxPop(int member);
    void onFriendRequest(engine::Ref* sender);
    void gotoNext(engine::Ref* sender);

    // The bar's x scale for an affection value of a member: value / max, at most 1; full when the
    // maximum is 0 or less.
    float barFill(int member, int value) const;

    // ---- members ----
    int pageState = 0;
    int totalLoveGain = 0;
    bool heartSoundPending = true;
    bool anyMemberBelowMax = false;
    Record party;
    std::vector<NodeCommonCustomLabel*> countLabels;
    std::vector<engine::Sprite*> loveBars;
    std::vector<int> maxPopupShown;
    engine::Menu* friendRequestMenu = nullptr;
    engine::Menu* okMenu = nullptr;
    engine::LayerColor* baseLayer = nullptr;
    engine::Sprite* frame = nullptr;
    // Per member, in slot order: the values of the record and the owned card.
    struct Member {
        int ownedId = 0;
        int gain = 0;
        int before = 0;
        int after = 0;
        int max = 0;
        Record card;
        Record master;
    };
    std::vector<Member> members;

private:
    // Member i from its card (read for the whole team at once).
    void buildMember(int index, float dx, Record card);
    void buildGuestPanel();
    // The frame opens a pop-up for member i when its count has just reached the maximum.
    bool reachedMaxNow(int i) const;
    void openMaxPopup(int i);
    void endStep();
    void heartCheck();
    // The dimmed pop-up with its frame, the name message and the OK at the height; answers the frame.
    engine::Sprite* addMaxPopup(int member, const std::string& picture, const std::string& message, float messageY,
                                float buttonY, bool stopsVoice);
    void closePopup(bool stopsVoice);
    bool inTutorial() const;
    // The next tutorial message (sub-step raised), unless one is shown.
    void showTutorialMessage();
    void leave();
};
