/*
 * Fills one record per team slot from the live's result, builds a bar and a count-up label for
 * each, and then lets the labels drive the page. On each frame in state 0, update() copies the
 * labels' values to the bars, opens a pop-up for a member who has just become full, or ends the
 * step once the counts have stopped. pageState is the gate shared by frames, taps and the OK
 * button: openMaxPopup sets -1, closePopup returns it to 0, and endStep sets 999. Leaving runs
 * through hideNodes, whose event reaches eventFromView and is passed to the owner.
 */
#include "scenes/liveresult/NodeGameLiveResultLove.h"

#include <algorithm>
#include <vector>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/TextMetrics.h"
#include "scenes/liveresult/ResultParts.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonCustomLabel.h"
#include "widgets/NodeCommonFriendButton.h"
#include "widgets/NodeCommonTutorial.h"
#include "widgets/WidgetPictures.h"
#include "framework/EntryScope.h"

using namespace engine;
using records::intOf;
using records::textOf;
using widgetpictures::formatInt;
using widgetpictures::pictureOrEmpty;

namespace {

// Slot 1 in the centre, then alternately right and left.
constexpr float kOffsets[NodeGameLiveResultLove::kMembers] = {0, 125, -125, 250, -250, 375, -375};

}  // namespace

NodeGameLiveResultLove* NodeGameLiveResultLove::createWithParent(Base* scene) { return createFor<NodeGameLiveResultLove>(scene); }

NodeGameLiveResultLove* NodeGameLiveResultLove::create() { return createWithInit<NodeGameLiveResultLove>(); }

bool NodeGameLiveResultLove::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameLiveResultLove");
    return true;
}

void NodeGameLiveResultLove::onEnter() {
    EntryScope entry;  // the page's reads on one connection, its pictures looked up once
    BaseNode::onEnter();
    getSize();
    // Must run before setUpUi: the layout prints totalLoveGain, and buildMember raises
    // anyMemberBelowMax, which a later call would clear again.
    initValues();
    setUpUi();
    // Scheduled after the layout, because update() indexes countLabels and loveBars for all seven
    // slots without checking their size.
    scheduleUpdate();
    setListener();
}

void NodeGameLiveResultLove::setListener() {
    resultparts::listenTouches(this, [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); });
}

void NodeGameLiveResultLove::initValues() {
    pageState = 0;
    heartSoundPending = true;
    anyMemberBelowMax = false;
    totalLoveGain = intOf(DataUser::getInstance()->liveResult, "gainShinmitu");
}

float NodeGameLiveResultLove::barFill(int member, int value) const {
    const int max = members[size_t(member)].max;
    // Also keeps the division below from meeting a zero. With a maximum of 200, a value of 150
    // gives 0.75 and a value of 250 is cut to 1.
    if (max <= 0) return 1.0f;
    return std::min(1.0f, float(value) / float(max));
}

void NodeGameLiveResultLove::setUpUi() {
    DataUser* user = DataUser::getInstance();
    const float W = visibleSize.width;
    const float H = visibleSize.height;
    baseLayer = LayerColor::create(Color4B(0, 0, 0, 0), W, H);
    addChild(baseLayer, 0);
    // Read before the members are built: both the id list below and buildMember take the CHARA_ID_
    // fields from it.
    party = user->userParty_get(user->selectedPartyId);

    Sprite* title = pictureOrEmpty("image/live/title_love.png");
    title->setPosition(270, 586);
    baseLayer->addChild(title, 3);
    leftNodes.push_back(title);

    frame = pictureOrEmpty("image/live/frame_lovepoint.png");
    frame->setPosition(W / 2, H / 2 - 35);
    baseLayer->addChild(frame, 1);
    leftNodes.push_back(frame);

    Label* total = widgetpictures::label(true, 20, TextHAlignment::RIGHT, Size(280, 40), "333333",
                                      formatInt("+%d", totalLoveGain));
    total->setPosition(0, 363);
    frame->addChild(total);

    // The slots exist before buildMember indexes them. The three vectors after it are emptied
    // because buildMember appends to them, and entry i belongs to member i only when they start
    // empty.
    members.assign(kMembers, Member());
    countLabels.clear();
    loveBars.clear();
    maxPopupShown.clear();
    std::vector<int> ids;
    // An empty slot contributes its 0 too, so that cards[i] in the loop below still belongs to
    // slot i.
    for (int i = 0; i < kMembers; ++i) ids.push_back(intOf(party, formatInt("CHARA_ID_%d", i + 1)));
    RecordList cards = user->userChara_getList(ids);  // the members' cards in one read
    for (int i = 0; i < kMembers; ++i) buildMember(i, kOffsets[i], std::move(cards[size_t(i)]));
    buildGuestPanel();

    // Comes after the members are built, since each of them adds its bar to leftNodes.
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameLiveResultLove::buildMember(int i, float dx, Record card) {
    DataUser* user = DataUser::getInstance();
    const Record& result = user->liveResult;
    Member& m = members[size_t(i)];
    // The party fields count from 1 but the result fields from 0: for i = 0, CHARA_ID_1 goes with
    // liveGainLove0 and loveMax0.
    m.ownedId = intOf(party, formatInt("CHARA_ID_%d", i + 1));
    m.card = std::move(card);
    // Master data is looked up by the card's own CHARA_ID; the party's id only names the owned
    // card.
    m.master = DataMaster::getInstance()->getCharaData(intOf(m.card, "CHARA_ID"));
    m.gain = intOf(result, formatInt("liveGainLove%d", i));
    m.before = intOf(result, formatInt("beforeLove%d", i));
    m.after = intOf(result, formatInt("afterLove%d", i));
    m.max = intOf(result, formatInt("loveMax%d", i));
    const bool hasCard = m.ownedId != 0;
    const float F = frame->getContentSize().width / 2;

    if (hasCard) {
        // The factory may answer null; the member then has no button, but its numbers and bar are
        // still built.
        if (auto* button = NodeCommonCharaButton::createWithParent(ownerBase, this, m.master, m.card, 100)) {
            button->setPosition(F + dx, 272);
            frame->addChild(button, 1);
        }
        // Only a member who was already full before the live gets the picture. 200 to 200 of 200
        // shows it, while 190 to 200 of 200 shows the gain "+10" and later the pop-up.
        if (m.before == m.max && m.after == m.max) {
            Sprite* full = pictureOrEmpty("image/system/txt_lovemax.png");
            full->setPosition(F + dx, 336);
            frame->addChild(full, 2);
        } else {
            // Lets heartCheck play its sound; a team that was full before the live leaves it false
            // and counts silently.
            anyMemberBelowMax = true;
            Label* gain = widgetpictures::label(true, 16, TextHAlignment::CENTER, Size(100, 30), "333333",
                                             formatInt("+%d", m.gain));
            gain->setPosition(F + dx - 50, 316);
            frame->addChild(gain, 2);
        }
        Label* max = widgetpictures::outlined(true, 16, TextHAlignment::LEFT, Size(200, 30), "383838", "ffffe1", 2,
                                           formatInt("/%d", m.max));
        max->setPosition(F + dx - 3, 153);
        frame->addChild(max, 2);
    }

    // The bar and the count label are made for an empty slot as well and merely hidden, so that
    // loveBars and countLabels keep one entry per slot.
    Sprite* bar = pictureOrEmpty("image/live/bar_lovepoint.png");
    // Anchored at its left edge, so that a growing x scale extends the bar to the right only.
    bar->setAnchorPoint(Vec2(0, 0.5f));
    bar->setPosition(dx + 518, 264);
    bar->setScale(barFill(i, m.before), 1.0f);
    bar->setVisible(hasCard);
    baseLayer->addChild(bar, 2);
    // The bar hangs on baseLayer, not on frame, so it needs its own entry here beside the frame's.
    leftNodes.push_back(bar);
    loveBars.push_back(bar);

    // IS_MAX compares the value before with the value after, not with the maximum: it is 1 for a
    // member who gained nothing as well as for one who was full.
    NodeCommonCustomLabel* count = NodeCommonCustomLabel::createWithParams(
        {{"TYPE", 6}, {"START", m.before}, {"VALUE", m.after}, {"DELAY", 30}, {"IS_MAX", m.before == m.after ? 1 : 0}});
    count->setPosition(F + dx - 403, 153);
    count->setVisible(hasCard);
    frame->addChild(count, 1);
    countLabels.push_back(count);
    maxPopupShown.push_back(0);
}

void NodeGameLiveResultLove::buildGuestPanel() {
    const Record& guest = DataUser::getInstance()->selectedGuestData;
    // Without a guest id the method stops here and friendRequestMenu stays null, which
    // eventFromView checks before hiding it.
    if (textOf(guest, "USER_ID").empty()) return;

    if (auto* button = NodeCommonFriendButton::createWithParentNode(ownerBase, this, guest, 90)) {
        button->setTouchDirectProfile();
        button->setPosition(70, 58);
        frame->addChild(button, 1);
        // The level's colour follows the TYPE of the guest's leader card, read from the master
        // data.
        const int attribute = intOf(DataMaster::getInstance()->getCharaData(intOf(guest, "LEADER_CHARA_ID")), "TYPE");
        const char* colour = widgetpictures::levelColour(attribute);
        Label* level = widgetpictures::outlined(true, 16, TextHAlignment::LEFT, Size(200, 30), colour, "ffffff", 3,
                                             formatInt("Lv.%d", intOf(guest, "LEADER_CHARA_LV")));
        level->setPosition(-48, -56);
        button->addChild(level, 2);
    }

    Label* rank = Manager::getCommonLbl3(13);
    rank->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    rank->setTextColor(Manager::hexToColor("333333", 255));
    rank->setAdditionalKerning(-1);
    rank->setString(formatInt("Lv.%d", intOf(guest, "USER_RANK")));
    rank->setPosition(156, 55);
    frame->addChild(rank, 2);

    Label* name = widgetpictures::label(true, 24, TextHAlignment::LEFT, Size(200, 30), "333333", textOf(guest, "USER_NAME"));
    name->setAdditionalKerning(-1);
    name->setPosition(214, 62);
    frame->addChild(name, 2);

    if (intOf(guest, "IS_FRIEND") == 0) {
        friendRequestMenu = widgetpictures::buttonMenu("image/live/btn_friend.png",
                                                    [this](Ref* sender) { onFriendRequest(sender); }, kFriendItemTag);
        friendRequestMenu->setPosition(474, 37);
        frame->addChild(friendRequestMenu, 2);
    }

    const int friendPoints = intOf(DataUser::getInstance()->liveResult, "gainFriendPoint");
    // Only 10 and 30 have a picture of their own; any other amount, 0 included, shows the picture
    // for 5.
    Sprite* caption = pictureOrEmpty(friendPoints == 10   ? "image/live/txt_confirm_friend10.png"
                                     : friendPoints == 30 ? "image/live/txt_confirm_friend30.png"
                                                          : "image/live/txt_confirm_friend5.png");
    caption->setPosition(356, 41);
    frame->addChild(caption, 1);
}

// ======================================================================================= frames

bool NodeGameLiveResultLove::reachedMaxNow(int i) const {
    const Member& m = members[size_t(i)];
    // The first three conditions stay true once the count has ended, so maxPopupShown is what
    // stops the same pop-up from opening again after it is closed. The gain test leaves out a
    // member who stood at the maximum and gained nothing.
    return countLabels[size_t(i)]->isEnd() && m.gain > 0 && m.after == m.max && maxPopupShown[size_t(i)] == 0;
}

void NodeGameLiveResultLove::update(float) {
    if (pageState != 0) return;
    bool allEnded = true;
    for (int i = 0; i < kMembers; ++i) {
        NodeCommonCustomLabel* count = countLabels[size_t(i)];
        // Set before the check below, so the bar of the member whose pop-up opens already shows
        // its final value.
        loveBars[size_t(i)]->setScale(barFill(i, count->currentValue), 1.0f);
        if (reachedMaxNow(i)) {
            openMaxPopup(i);
            // One pop-up at a time: if slots 2 and 5 end on the same frame, slot 2 opens first and
            // slot 5 follows on a counting frame after closePopup. Bars of later slots keep their
            // width until then.
            return;
        }
        allEnded = allEnded && count->isEnd();
    }
    if (allEnded)
        endStep();
    else
        heartCheck();
}

void NodeGameLiveResultLove::openMaxPopup(int i) {
    maxPopupShown[size_t(i)] = 1;
    pageState = -1;
    // The state alone stops only update(). The page does not advance the labels itself, so each
    // one still running has to be paused, and closePopup resumes them.
    for (NodeCommonCustomLabel* count : countLabels)
        if (!count->isEnd()) count->pauseCountUp();
    if (intOf(members[size_t(i)].card, "STATUS") != 0)
        showEvoLoveMaxPop(i);
    else
        showLoveMaxPop(i);
    // Armed again so that heartCheck can play once more when counting goes on.
    heartSoundPending = true;
}

void NodeGameLiveResultLove::heartCheck() {
    // Called on every counting frame; the pending flag reduces that to one sound per stretch of
    // counting.
    if (!anyMemberBelowMax || !heartSoundPending || totalLoveGain < 1) return;
    Manager::playSE("se_heart_up", true);
    heartSoundPending = false;
}

void NodeGameLiveResultLove::endStep() {
    // The null check keeps the page to a single OK button.
    if (!okMenu) {
        okMenu = widgetpictures::buttonMenu("image/live/btn_ok.png", [this](Ref* sender) { gotoNext(sender); }, kOkItemTag);
        okMenu->setPosition(998, 54);
        baseLayer->addChild(okMenu, 2);
        rightNodes.push_back(okMenu);
    }
    // Ends the counting frames and is the state in which gotoNext and onTutorialNext react.
    pageState = 999;
}

// ======================================================================================= taps

bool NodeGameLiveResultLove::onTouchBegan(Touch*, Event*) {
    // A tap while counting jumps every running count to its end but leaves the state at 0. The
    // next update() therefore still opens the pop-ups for full members before OK can appear.
    if (pageState == 0) {
        bool jumped = false;
        for (int i = 0; i < kMembers; ++i) {
            NodeCommonCustomLabel* count = countLabels[size_t(i)];
            if (count->isEnd()) continue;
            count->toEnd();
            loveBars[size_t(i)]->setScale(barFill(i, count->currentValue), 1.0f);
            jumped = true;
        }
        // Silent when all counts had already ended and the tap changed nothing.
        if (jumped) Manager::playSE("se_btn_positive", true);
    } else if (pageState == 999) {
        Manager::playSE("se_btn_positive", true);
        // Outside the tutorial a tap here only makes the sound; leaving takes the OK button.
        if (inTutorial()) showTutorialMessage();
    }
    return true;
}

void NodeGameLiveResultLove::gotoNext(Ref*) {
    // leave() sets the state to -1, so a second press on OK does nothing.
    if (isAnimating || pageState != 999) return;
    Manager::playSE("se_btn_positive", true);
    if (inTutorial())
        showTutorialMessage();
    else
        leave();
}

void NodeGameLiveResultLove::onFriendRequest(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    // The button is hidden once "endRequest" arrives in eventFromView.
    DataServer::getInstance()->postFriendRequest(textOf(DataUser::getInstance()->selectedGuestData, "USER_ID"));
}

bool NodeGameLiveResultLove::inTutorial() const {
    const DataUser* user = DataUser::getInstance();
    // Sub-step 8 still counts as tutorial, 9 no longer does.
    return !user->isTutorialEnd && user->tutorialSubStep < kLastTutorialSubStep;
}

void NodeGameLiveResultLove::showTutorialMessage() {
    // Repeated taps while a message is open must not raise the sub-step, or messages would be
    // skipped.
    if (getChildByTag(kTutorialTag)) return;
    // From sub-step 8 this gives 9: that message is the last, and the next "onTutorialNext" finds
    // inTutorial() false and leaves the page.
    ++DataUser::getInstance()->tutorialSubStep;
    addChild(NodeCommonTutorial::createWithParent(ownerBase, this, Record()), 5, kTutorialTag);
}

void NodeGameLiveResultLove::leave() {
    // Set first, so that frames, taps and OK are ignored while the nodes move out.
    pageState = -1;
    hideNodes("gotoTop");
}

void NodeGameLiveResultLove::eventFromView(const std::string& event, Ref*) {
    // Holds the page for the length of the call, because the owner's handling of an event may drop
    // its last other reference.
    RefPtr<NodeGameLiveResultLove> keep(this);
    if (event == "endRequest") {
        if (friendRequestMenu) {
            friendRequestMenu->setVisible(false);
            friendRequestMenu->setEnabled(false);
        }
    } else if (event == "gotoTop") {
        if (ownerBase) ownerBase->eventFromView(event, nullptr);
    } else if (event == "onTutorialNext") {
        // Ignores a late event, for instance once the page is already leaving.
        if (pageState != 999) return;
        // Has to precede showTutorialMessage, which returns at once while a child with this tag
        // exists.
        removeChildByTag(kTutorialTag);
        if (inTutorial()) {
            showTutorialMessage();
        } else {
            Manager::playSE("se_btn_positive", true);
            leave();
        }
    }
}

// ======================================================================================= pop-ups

Sprite* NodeGameLiveResultLove::addMaxPopup(int member, const std::string& picture, const std::string& message,
                                             float messageY, float buttonY, bool stopsVoice) {
    Layer* inner = widgetpictures::addPopupLayer(this, 170, kPopupTag);
    Sprite* popupFrame = pictureOrEmpty(picture);
    popupFrame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    inner->addChild(popupFrame);

    // The corner brackets with the card's name between them stand out.
    const std::string name = textOf(members[size_t(member)].master, "NAME");
    // Counts characters, not bytes, plus the two brackets: a name of 4 characters gives 6, so
    // indices 0 to 5 are pink.
    const int highlighted = int(text::utf8Length(name)) + 2;
    widgetpictures::twoColour(
        popupFrame,
        [] {
            Label* label = widgetpictures::label(true, 18, TextHAlignment::LEFT, Size(470, 140), "333333", "");
            label->setVerticalAlignment(TextVAlignment::TOP);
            label->setLineHeight(28);
            label->setAdditionalKerning(-0.5f);
            return label;
        },
        "「" + name + message, "ff5a98", [highlighted](int i) { return i < highlighted; }, Vec2(70, messageY), 1);

    // stopsVoice is captured by value because the callback runs long after this method has
    // returned.
    Menu* ok = widgetpictures::buttonMenu("image/system/btn_ok.png", [this, stopsVoice](Ref*) { closePopup(stopsVoice); }, 1);
    ok->setPosition(visibleSize.width / 2, buttonY);
    inner->addChild(ok, 2, kPopupButtonTag);
    widgetpictures::popIn(inner);
    return popupFrame;
}

void NodeGameLiveResultLove::closePopup(bool stopsVoice) {
    if (stopsVoice) Manager::stopVOICE();
    Manager::playSE("se_btn_negative", true);
    removeChildByTag(kPopupTag);
    // Only unfinished counts were paused, so only those are resumed.
    for (NodeCommonCustomLabel* count : countLabels)
        if (!count->isEnd()) count->resumeCountUp();
    // The next update() checks the slots from the first again and finds any other member who is
    // full.
    pageState = 0;
}

void NodeGameLiveResultLove::showLoveMaxPop(int member) {
    // The message starts with the closing bracket because addMaxPopup puts only the opening one
    // before the name.
    addMaxPopup(member, "image/live/popup_shinmitsu1.png", "」の\n親密度が最大になりました！", 0, 150, true);
}

void NodeGameLiveResultLove::showEvoLoveMaxPop(int member) {
    Sprite* popupFrame =
        addMaxPopup(member, "image/live/popup_shinmitsu2.png", "」が\n覚醒しました！", 124, 70, false);
    const Member& m = members[size_t(member)];
    struct Row {
        const char* stat;
        const char* bonus;
        float y;
    };
    const Row rows[] = {{"LIFE", "EVO_LOVE_LIFE_UP", 156.5f},
                        {"VOCAL", "EVO_LOVE_VOCAL_UP", 116.5f},
                        {"PERFORM", "EVO_LOVE_PERFORM_UP", 75.0f},
                        {"VISUAL", "EVO_LOVE_VISUAL_UP", 37.0f}};
    for (const Row& row : rows) {
        const int now = intOf(m.card, row.stat);
        // The card already holds the raised value, so the old one is worked back from the bonus:
        // 520 with a bonus of 20 shows 500 on the left and 520 on the right.
        const std::pair<int, float> values[] = {{now - intOf(m.master, row.bonus), 185.0f}, {now, 285.0f}};
        for (const auto& [value, x] : values) {
            Label* label = widgetpictures::label(false, 18, TextHAlignment::RIGHT, Size(100, 30), "363636",
                                              formatInt("%d", value));
            // The column decides the colour: x 185, the old value, is grey and x 285, the new
            // value, is pink.
            label->setTextColor(x < 200 ? Color4B(54, 54, 54, 255) : Color4B(214, 0, 107, 255));
            label->setPosition(x, row.y);
            popupFrame->addChild(label, 1);
        }
    }
}
