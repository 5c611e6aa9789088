/*
 * Plays the login sequence: a greeting voice, the voice of the day, then a bonus panel that drops
 * in and receives its stamps. The update method drives voiceStep from 0 to 3, starting the sounds
 * and building the panel on its first frame. From there bonusStep takes over, moved on by
 * callbacks at the end of each animation, up to 999. A touch during the voices jumps to the panel,
 * and a touch at 999 posts the login info, whose completion event selects the next scene. The
 * bonus result is read once and then cleared from DataUser.
 */
#include "scenes/login/LoginScene.h"

#include "app/AppData.h"
#include "app/CRIUtil.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/login/LoginStamp.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonCustomLabel.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;

namespace {

constexpr const char* kStampPicture = "image/login/icon_get.png";
constexpr const char* kDark = "363636";
constexpr const char* kPink = "ff00b4";
// The scale of a card's icon picture among the reward icons.
constexpr float kCardIconScale = 0.7559055f;
// Where a stamp lands on its icon: the icon's lower-left corner plus this.
const Vec2 kStampOffset(48, 48);

// Gives 1 to 10. The remainder is taken before the conversion to int, so a large random number
// cannot turn negative; 37 gives 8.
int pick() { return 1 + static_cast<int>(Random::arc4random() % 10); }

}  // namespace

engine::Scene* LoginScene::createScene() { return SceneRegistry::wrap(create()); }

LoginScene* LoginScene::create() { return createWithInit<LoginScene>(); }

// The listener's callbacks hold a plain pointer to this scene, so they must not outlive it.
LoginScene::~LoginScene() { Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this); }

bool LoginScene::init() {
    if (!Base::init()) return false;
    setName("LoginScene");
    return true;
}

// The order matters: the sound bank is loaded and setUpUi has picked the character and voice
// before updates start, because the first update plays a cue and builds the pictures from those
// picks.
void LoginScene::onEnter() {
    Base::onEnter();
    initValues();
    CRIUtil* audio = CRIUtil::getInstance();
    audio->initilaize();
    audio->loadAudio(Manager::getPathServerSound("sound/DiscProject.acf"),
                     Manager::getPathServerSound("sound/story/login.acb"));
    audio->setVolume(DataUser::getInstance()->userVolumeVoice);
    setUpUi();
    setListener();
    scheduleUpdate();
}

void LoginScene::initValues() {
    // No voice is playing yet; the first update replaces this with a real playback id.
    voicePlayback = -1;
    frameCount = 0;
    voiceStep = 0;
    bonusStep = 0;
    DataUser::getInstance()->loginSceneShown = true;
}

// ===================================================================================== picture, card

void LoginScene::setUpUi() {
    dailyCharaId = pick();
    dailyVoiceId = pick();
    // The last character is remembered between visits and drawn again until it differs. If 4 was
    // shown last, a 4 is rejected and the next draw decides. Keep at least two possible values in
    // pick, or this loop could run forever.
    const int last = AppData::getInt("lastDailyCharaId");
    while (dailyCharaId == last) dailyCharaId = pick();
    AppData::setInt("lastDailyCharaId", dailyCharaId);

    // The layers are created without pictures, which setUpUi2 supplies on the first update. The
    // loop variable is a reference to the pointer, so each new sprite is stored in the member
    // array.
    for (Sprite*& layer : backgroundLayers) {
        layer = Sprite::create();
        layer->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        addChild(layer, 0);
    }

    DataUser* user = DataUser::getInstance();
    const RecordList teams = user->userParty_get();
    if (teams.empty()) return;
    // The first team stands in as leader when none has PRIORITY 1. The list is known to be
    // non-empty here.
    const Record* leaderTeam = &teams.front();
    for (const Record& team : teams) {
        if (intOf(team, "PRIORITY") == 1) {
            leaderTeam = &team;
            break;
        }
    }
    const int cardId = intOf(*leaderTeam, "CHARA_ID_1");
    // An empty leader slot ends the set-up without a card. The background layers already exist by
    // then, so the rest of the scene works as usual.
    if (cardId < 1) return;
    const Record card = user->userChara_get(cardId);
    // A team slot naming a card the player no longer has shows no card.
    if (intOf(card, "CHARA_ID") < 1) return;
    Sprite* leader = NodeCommonCharaButton::createCardWithShadow(intOf(card, "CHARA_ID"), intOf(card, "STATUS"));
    if (!leader) return;
    leader->setScale(0.825f);
    // The card starts one screen width to the left of its place and slides back by the same
    // amount. On a view 960 wide it goes from -720 to 240.
    leader->setPosition(240 - visibleSize.width, 272);
    addChild(leader, 3);
    leader->runAction(MoveBy::create(0.2f, Vec2(visibleSize.width, 0)));
}

void LoginScene::setListener() {
    auto* listener = EventListenerTouchOneByOne::create();
    // Touches are watched without being consumed, so other listeners still receive them.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void LoginScene::setUpUi2() {
    // Needs the layers from setUpUi, and one picture per layer: the array must not have fewer
    // entries than backgroundLayers. Character 7 puts bg_login_7.png on the last layer, which is
    // drawn over the other two.
    const std::string pictures[3] = {Manager::getPathServerImage("image/bg/bg1.png"), "image/login/bg_login_0.png",
                                     "image/login/bg_login_" + std::to_string(dailyCharaId) + ".png"};
    for (size_t i = 0; i < backgroundLayers.size(); ++i) backgroundLayers[i]->setTexture(pictures[i]);
}

// ===================================================================================== voices, touch

void LoginScene::update(float) {
    CRIUtil* audio = CRIUtil::getInstance();
    switch (voiceStep) {
        case 0:
            frameCount = 0;
            voiceStep = 1;
            voicePlayback = audio->playAudio(0);
            audio->resumeAudio();
            setUpUi2();
            setUpUiLater();
            break;
        case 1:
        case 2: {
            // A negative playback time is taken to mean that the voice has ended.
            const bool ended = audio->getAudioTime(voicePlayback) < 0;
            const int before = frameCount++;
            // Moves on when the voice ends or the frame limit is reached, whichever comes first,
            // so a voice that never reports its end cannot hold up the scene. The count from
            // before the increment is compared, so a limit of 100 is met on the 101st frame.
            if (before != (voiceStep == 1 ? kGreetingFrames : kVoiceFrames) && !ended) break;
            frameCount = 0;
            if (voiceStep == 1) {
                voiceStep = 2;
                // Cue 0 is the greeting; the daily voice uses cues 1 to 10, the range of pick.
                voicePlayback = audio->playAudio(dailyVoiceId);
                audio->resumeAudio();
            } else {
                voiceStep = 3;
                showLoginBonus();
            }
            break;
        }
        default: break;
    }
}

// Touches while the panel drops or the stamps land have no effect, because neither condition holds
// then.
bool LoginScene::onTouchBegan(Touch*, Event*) {
    if (voiceStep == 1 || voiceStep == 2) endVoicePart();
    if (bonusStep == 999) DataServer::getInstance()->postLoginInfo();
    return true;
}

void LoginScene::onTouchMoved(Touch*, Event*) {}
void LoginScene::onTouchEnded(Touch*, Event*) {}
void LoginScene::onTouchCancelled(Touch*, Event*) {}

// Shared by touch and skip. Setting voiceStep to 3 keeps update from starting the bonus a second
// time, and playback is stopped before its data is unloaded.
void LoginScene::endVoicePart() {
    CRIUtil* audio = CRIUtil::getInstance();
    audio->stopAll();
    audio->unloadAudio();
    voiceStep = 3;
    showLoginBonus();
}

void LoginScene::eventFromView(const std::string& event, Ref*) {
    if (event != "onPostLoginInfoComplete") return;
    const Record& next = DataUser::getInstance()->loginEventResult;
    // Either value being non-zero selects scene 4; when both are zero, scene 0 follows.
    Manager::gotoScene(intOf(next, "DAY") != 0 || intOf(next, "START_ID") != 0 ? 4 : 0);
}

// ===================================================================================== the panel

LoginScene::RewardText LoginScene::rewardText(int itemType, int itemId, int itemNum) {
    if (itemType == 2) {
        // A character's count is shown from two upwards: three give "3人", while a single one
        // leaves the count empty.
        return {records::textOf(DataMaster::getInstance()->getCharaData(itemId), "NAME"),
                itemNum >= 2 ? std::to_string(itemNum) + "人" : ""};
    }
    if (itemType == 1)
        return {records::textOf(DataMaster::getInstance()->getSubItemData(itemId), "NAME"), std::to_string(itemNum) + "個"};
    switch (itemId) {
        case 1: return {"コイン", Manager::getCommaFormat(itemNum) + "枚"};
        case 2: return {"ダイヤ", std::to_string(itemNum) + "個"};
        case 6: return {"フレンドPt", std::to_string(itemNum) + "pt"};
        case 7: return {"ストーリーPt", std::to_string(itemNum) + "pt"};
        // An unknown item id gives an empty name and count, so the line is still built, without
        // the reward's text.
        default: return {};
    }
}

void LoginScene::addLine(const std::array<std::string, 3>& texts, const std::array<const char*, 3>& colours,
                         float x, float y) {
    // The x passed in is the middle of the whole line. The labels are first laid end to end from
    // x, then shifted left by half the total: widths 60, 100 and 40 at x 320 start at 320, 380 and
    // 480 and end at 220, 280 and 380.
    std::array<Label*, 3> labels{};
    float width = 0;
    for (size_t i = 0; i < labels.size(); ++i) {
        Label* label = Manager::getCommonLbl(20);
        label->setTextColor(Manager::hexToColor(colours[i], 255));
        label->setString(texts[i]);
        // Width 0 lets the label take the width of its text, which the running sum below depends
        // on.
        label->setDimensions(0, 30);
        label->setPosition(x + width, y);
        width += label->getContentSize().width;
        bonusPanel->addChild(label, 3);
        labels[i] = label;
    }
    for (Label* label : labels) label->setPositionX(label->getPositionX() - width / 2);
}

Sprite* LoginScene::addRewardIcon(int itemType, int itemId, const Vec2& position) {
    const bool card = itemType == 2;
    // A card uses the character's own picture, scaled down to match the others. Other rewards
    // build their file name from type and id: type 1 with id 5 gives login_icon_1_5.png.
    const std::string picture = card ? Manager::getPathServerCharaImage(itemId, 0, 0)
                                     : "image/login/login_icon_" + std::to_string(itemType) + "_" +
                                           std::to_string(itemId) + ".png";
    Sprite* icon = widgetpictures::pictureOrEmpty(picture);
    icon->setScale(card ? kCardIconScale : 1.0f);
    icon->setPosition(position);
    bonusPanel->addChild(icon);
    return icon;
}

Sprite* LoginScene::makeFallingStamp(Sprite* icon) {
    Sprite* stamp = widgetpictures::pictureOrEmpty(kStampPicture);
    stamp->setVisible(false);
    stamp->setOpacity(0);
    stamp->setScale(10);
    // The stamp belongs to the scene, not the panel, so the icon's corner is taken in world
    // coordinates. The panel still waits one screen height above its final place, and subtracting
    // that height gives the spot where the icon will rest. The icon must already be in the placed
    // panel.
    const Vec2 corner = icon->convertToWorldSpace(Vec2::ZERO);
    stamp->setPosition(corner + kStampOffset - Vec2(0, visibleSize.height));
    addChild(stamp, 3);
    return stamp;
}

void LoginScene::setUpUiLater() {
    DataUser* user = DataUser::getInstance();
    // A copy, so clearing the user's record at the end does not affect the values used here.
    const Record result = user->loginBonusResult;
    const int continueDay = intOf(result, "CONTINUE_DAY");
    const RewardText continueReward = rewardText(intOf(result, "CONTINUE_ITEM_TYPE"), intOf(result, "CONTINUE_ITEM_ID"),
                                                 intOf(result, "CONTINUE_ITEM_NUM"));
    isLoginBonusToday = records::cell(result, "is_login").asBool();

    bonusPanel = widgetpictures::pictureOrEmpty("image/login/frame_0.png");
    // Waits above the screen: at a height of 640 the panel is placed at 930, and the drop of 640
    // brings it to 290.
    bonusPanel->setPosition(visibleSize.width - 360, 1.5f * visibleSize.height - 30);
    addChild(bonusPanel, 3);
    Sprite* cover = widgetpictures::pictureOrEmpty("image/login/frame_1.png");
    cover->setAnchorPoint(Vec2::ZERO);
    cover->setPosition(0, 0);
    bonusPanel->addChild(cover, 5);

    addLine({"今日は、", "「" + continueReward.name + " " + continueReward.count + "」", "をプレゼント！"},
            {kDark, kPink, kDark}, 320, 259);

    const RecordList rows = DataMaster::getInstance()->getContinueLoginBonus();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int day = static_cast<int>(i) + 1;
        Sprite* icon = addRewardIcon(intOf(rows[i], "ITEM_TYPE"), intOf(rows[i], "ITEM_ID"),
                                     Vec2(95 + 120.0f * static_cast<float>(i), 361));
        // Earlier days get a fixed stamp, the first remaining day gets the falling one, and later
        // days stay bare. With CONTINUE_DAY 3, icons 1 and 2 are stamped and icon 3 waits for its
        // stamp. When every day is already past, continueStamp stays null.
        if (day < continueDay) {
            Sprite* fixed = widgetpictures::pictureOrEmpty(kStampPicture);
            // This stamp is a child of the panel and drops with it, so the icon's corner in panel
            // coordinates is enough.
            fixed->setPosition(icon->getBoundingBox().origin + kStampOffset);
            bonusPanel->addChild(fixed, 3);
        } else if (!continueStamp) {
            continueStamp = makeFallingStamp(icon);
        }
    }

    const int day = intOf(result, "DAY");
    int rewardDay = day;
    int type = intOf(result, "ITEM_TYPE"), id = intOf(result, "ITEM_ID"), num = intOf(result, "ITEM_NUM");
    bool hasTotalReward = isLoginBonusToday;
    // Without a reward today, the next one after this day is announced instead, and no stamp falls
    // on it. If there is no next reward, the whole lower part is left out.
    if (!isLoginBonusToday) {
        const Record next = DataMaster::getInstance()->getNextLoginBonus(day);
        hasTotalReward = !next.empty();
        rewardDay = intOf(next, "DAY");
        type = intOf(next, "ITEM_TYPE");
        id = intOf(next, "ITEM_ID");
        num = intOf(next, "ITEM_NUM");
    }
    if (hasTotalReward) {
        Sprite* icon = addRewardIcon(type, id, Vec2(576, 84));
        if (isLoginBonusToday) loginStamp = makeFallingStamp(icon);
        Record counter;
        // The counter shows the player's own day while the line below names the reward's day: on
        // day 12 with the next reward on day 15, it shows 12 beside "通算15日で".
        counter["TYPE"] = 7;
        counter["START"] = day;
        counter["VALUE"] = day;
        counter["DELAY"] = 0;
        if (NodeCommonCustomLabel* days = NodeCommonCustomLabel::createWithParams(counter)) {
            days->setPosition(200, 33);
            bonusPanel->addChild(days, 3);
        }
        const RewardText total = rewardText(type, id, num);
        addLine({"通算", std::to_string(rewardDay), "日で" + total.name + total.count + "をプレゼント！"},
                {kDark, kPink, kDark}, 264, 22);
    }
    user->loginBonusResult.clear();
}

// ===================================================================================== drop, stamps

float LoginScene::stepDuration(float normal) const { return isSkipped ? skipDuration : normal; }

void LoginScene::showLoginBonus() {
    bonusStep = 10;
    // With no panel to drop, the stamp sequence starts directly, so bonusStep can still reach 999.
    if (!bonusPanel) return showContinueBonusAnimation();
    auto* drop = EaseBounceOut::create(MoveBy::create(stepDuration(1.0f), Vec2(0, -visibleSize.height)));
    bonusPanel->runAction(Sequence::create(drop, CallFunc::create([this] { showContinueBonusAnimation(); })));
}

void LoginScene::runStamp(Sprite* stamp, const std::function<void()>& next) {
    // A missing stamp goes straight to the next step. This keeps the chain running on days with no
    // falling stamp; otherwise touches would never lead out of the scene.
    if (!stamp) return next();
    Manager::playSE("se_chara_item_get", true);
    std::vector<FiniteTimeAction*> steps = {DelayTime::create(stepDuration(0.5f))};
    for (FiniteTimeAction* step :
         loginstamp::landingSteps(this, stamp, 5, [this](float normal) { return stepDuration(normal); }))
        steps.push_back(step);
    // The callback comes last, so the next stamp starts after this one has landed.
    steps.push_back(CallFunc::create(next));
    stamp->runAction(Sequence::create(steps));
}

void LoginScene::showContinueBonusAnimation() {
    runStamp(continueStamp, [this] { showLoginBonusAnimation(); });
}

void LoginScene::showLoginBonusAnimation() {
    // Reaching 999 is what lets onTouchBegan post the login info.
    runStamp(loginStamp, [this] { bonusStep = 999; });
}

// ===================================================================================== kept operations

void LoginScene::onSkip(Node* node) {
    // The button is hidden and disabled even when the voices are already over and the rest of the
    // method does nothing.
    if (node) {
        node->setVisible(false);
        if (auto* item = dynamic_cast<MenuItem*>(node)) item->setEnabled(false);
    }
    if (voiceStep != 1 && voiceStep != 2) return;
    // Must be set before endVoicePart, which builds the drop action at once and asks stepDuration
    // for its length.
    isSkipped = true;
    endVoicePart();
}

void LoginScene::exit() {
    CRIUtil* audio = CRIUtil::getInstance();
    audio->stopAll();
    audio->unloadAudio();
    Manager::popScene();
}

void LoginScene::loadL2dModel(const std::string&) {}

namespace {
// getEmId and getMotionId for the ids 2 to 17.
constexpr int kEmIds[16] = {5, 2, 5, 20, 2, 24, 1, 2, 20, 5, 2, 5, 7, 2, 5, 1};
// Both tables are indexed by id minus 2 and need all 16 entries: id 7 reads index 5 and gives 24
// and 13.
constexpr int kMotionIds[16] = {10, 7, 5, 12, 5, 13, 5, 2, 5, 10, 7, 5, 12, 5, 14, 1};
}  // namespace

// Ids outside 2 to 17 fall back to 2, which also keeps the index within the table.
int LoginScene::getEmId(int id) { return id >= 2 && id <= 17 ? kEmIds[id - 2] : 2; }

int LoginScene::getMotionId(int id) { return id >= 2 && id <= 17 ? kMotionIds[id - 2] : 2; }

// Ids 11 to 17 map to 39 to 45; any other id gives 38.
int LoginScene::getBgId(int id) { return id >= 11 && id <= 17 ? id + 28 : 38; }
