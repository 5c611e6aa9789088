/*
 * Copies the finished live's values into members once, in init, builds every node from them, then
 * polls the count-up labels in update to time the marks, the badge and the OK button. Nodes on
 * baseLayer are filed in rightNodes or leftNodes, the two halves of the page that slide; pictures
 * and labels inside a panel move with it. The step member gates everything: update works only at
 * 0, and gotoNext and the tutorial answer only at 999. Both ways out end in the same event to the
 * owner.
 */
#include "scenes/liveresult/NodeGameLiveResultScore.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/liveresult/ResultParts.h"
#include "widgets/NodeCommonCustomLabel.h"
#include "widgets/NodeCommonTutorial.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using widgetpictures::formatInt;
using widgetpictures::pictureOrEmpty;

namespace {

// Indexed by rank, 1 to 4. Slot 0 stands in for a rank outside that range, so rankBadge is created
// in every case.
const char* const kBadges[] = {"image/btn_dmy.png", "image/live/img_badge_c.png", "image/live/img_badge_b.png",
                               "image/live/img_badge_a.png", "image/live/img_badge_s.png"};
const char* const kRankSounds[] = {"", "se_game_c", "se_game_b", "se_game_a", "se_game_s"};

// Guards the indexing of both tables above, which have five entries: a rank of 5 or -1 is turned
// into slot 0 instead of reading outside them. A new rank needs an entry in each table and a new
// upper bound here.
bool isRank(int rank) { return rank >= 1 && rank <= 4; }

// A picture placed by its lower-left corner.
Sprite* cornerPicture(const std::string& path, float x, float y) {
    // The zero anchor also fixes the point that scaling works from: a node made here grows up and
    // to the right of its position, not around its middle.
    Sprite* sprite = pictureOrEmpty(path);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(x, y);
    return sprite;
}

Label* panelText(bool bold, int size, float kerning, TextHAlignment align, const Size& box, const std::string& text) {
    Label* label = widgetpictures::label(bold, size, align, box, "333333", text);
    label->setAdditionalKerning(kerning);
    return label;
}

}  // namespace

NodeGameLiveResultScore* NodeGameLiveResultScore::createWithParent(Base* scene) { return createFor<NodeGameLiveResultScore>(scene); }

NodeGameLiveResultScore* NodeGameLiveResultScore::create() { return createWithInit<NodeGameLiveResultScore>(); }

bool NodeGameLiveResultScore::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameLiveResultScore");
    getSize();
    // Must come before setUpUi, which picks the badge by rank, the icon by musicType and fills the
    // labels from the counts.
    initValues();
    setUpUi();
    // Comes after setUpUi because update dereferences comboLabel and scoreLabel without a check.
    scheduleUpdate();
    return true;
}

void NodeGameLiveResultScore::onEnter() {
    BaseNode::onEnter();
    resultparts::listenTouches(this, [](Touch*, Event*) { return true; });
}

// Daily songs and the two event kinds have tables of their own. An event live of a kind other than
// 1 or 3 falls through to the ordinary song table, like a plain live.
Record NodeGameLiveResultScore::songRecord() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const int id = user->selectedMusicId;
    const int level = user->selectedDifficulty;
    if (user->liveType == 1) return master->getMusicTitleDaily(id, level);
    if (user->liveType == 2 && user->liveEventType == 1)
        return master->getMusicTitleScoreEvent(user->liveEventDetailId, id, level);
    if (user->liveType == 2 && user->liveEventType == 3)
        return master->getMusicTitleTeamScoreEvent(user->liveEventDetailId, id, level);
    return master->getMusicTitle(id, level);
}

void NodeGameLiveResultScore::initValues() {
    const Record& result = DataUser::getInstance()->liveResult;
    perfectCount = intOf(result, "perfectCount");
    greatCount = intOf(result, "greatCount");
    goodCount = intOf(result, "goodCount");
    badCount = intOf(result, "badCount");
    missCount = intOf(result, "missCount");
    combo = intOf(result, "combo");
    score = intOf(result, "score");
    rank = intOf(result, "rank");
    highScore = intOf(result, "highScore");
    isFullCombo = records::cell(result, "isFullCombo").asBool();
    isHighScore = records::cell(result, "isHighScore").asBool();
    musicRecord = songRecord();
    musicType = intOf(musicRecord, "TYPE");
    step = 0;
    fullComboShown = highScoreShown = rankShown = false;
    rankSound = kRankSounds[isRank(rank) ? rank : 0];
}

void NodeGameLiveResultScore::setUpUi() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    baseLayer = LayerColor::create(Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    addChild(baseLayer, 0);

    // Each node of the right half has to go through this helper: one added to baseLayer alone
    // would be missing from rightNodes and so from the slide.
    auto onRight = [this](Node* node, int z) {
        baseLayer->addChild(node, z);
        rightNodes.push_back(node);
    };
    onRight(cornerPicture("image/live/title_scorejudge.png", 677, 541), 1);

    Sprite* discFrame = cornerPicture("image/music/frame_disc.png", 613, 239);
    onRight(discFrame, 2);
    Sprite* disc = pictureOrEmpty(
        Manager::getPathServerImage(formatInt("image/music/img_disc%d.png", user->selectedMusicId)));
    // The frame is placed by its corner, so half its size is added to find its middle. The disc
    // lies one z below the frame, which covers its rim.
    const Size frameSize = discFrame->getContentSize();
    disc->setPosition(613 + frameSize.width / 2, 239 + frameSize.height / 2);
    widgetpictures::fitWidth(disc, kDiscWidth);
    onRight(disc, 1);

    sparkle = cornerPicture("image/live/img_sparkle.png", 895, 278);
    sparkle->setScale(1.5f);
    sparkle->setVisible(false);
    onRight(sparkle, 2);

    // Starts hidden, transparent and at ten times its size; showBadge shrinks it to scale 1. With
    // a rank below 1 it stays hidden.
    rankBadge = cornerPicture(kBadges[isRank(rank) ? rank : 0], 920, 303);
    rankBadge->setScale(10.0f);
    rankBadge->setVisible(false);
    rankBadge->setOpacity(0);
    onRight(rankBadge, 2);

    Sprite* songPanel = cornerPicture("image/live/frame_musictitle.png", 594, 107);
    onRight(songPanel, 1);
    static const char* const kAttributeIcons[] = {"image/live/icon_all.png", "image/live/icon_cute.png",
                                                  "image/live/icon_cool.png", "image/live/icon_fine.png"};
    // Types 1 to 3 have their own icon; any other value, including a missing one read as 0, gets
    // the first.
    Sprite* attribute = pictureOrEmpty(kAttributeIcons[musicType >= 1 && musicType <= 3 ? musicType : 0]);
    attribute->setPosition(42, 92);
    songPanel->addChild(attribute);

    // The title at its natural width, anchored at its left middle; a long one is narrowed to 440.
    Label* title = panelText(true, 32, -3, TextHAlignment::LEFT, Size(0, 0), records::textOf(musicRecord, "TITLE"));
    title->setIgnoreAnchorPointForPosition(false);
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(72, 83);
    if (title->getContentSize().width >= kTitleWidth) widgetpictures::fitWidth(title, kTitleWidth);
    songPanel->addChild(title);

    const int groupId = intOf(master->getMusic(user->selectedMusicId), "GROUP_ID");
    Label* group = panelText(false, 20, -1, TextHAlignment::CENTER, Size(300, 30),
                             records::textOf(master->getGroupInfo(groupId), "NAME"));
    group->setPosition(20, 18);
    songPanel->addChild(group);

    Label* difficulty = panelText(false, 14, -1, TextHAlignment::CENTER, Size(200, 30),
                                  Manager::getDifficultyString(user->selectedDifficulty));
    difficulty->setPosition(360, 15);
    songPanel->addChild(difficulty);

    if (user->isTutorialEnd) {
        Sprite* autoMark = pictureOrEmpty(user->isAutoPlay ? "image/live/icon_auto_on.png" : "image/live/icon_auto_off.png");
        autoMark->setPosition(426, 143);
        songPanel->addChild(autoMark);
    }

    scoreFrame = cornerPicture("image/live/frame_score.png", 0, 0);
    baseLayer->addChild(scoreFrame, 0);
    leftNodes.push_back(scoreFrame);

    struct Count {
        int type;
        int value;
        int delay;
        Vec2 at;
    };
    // The row order matters: the combo and score labels are fetched below by index 5 and 6, so a
    // new row belongs at the end. The delays are independent of that order: the score starts at
    // 30, PERFECT at 42, and the combo at 30 + 6 x 12 = 102.
    const Count counts[] = {{0, perfectCount, 42, Vec2(450, 317)}, {0, greatCount, 54, Vec2(450, 267)},
                            {0, goodCount, 66, Vec2(450, 217)},    {0, badCount, 78, Vec2(450, 167)},
                            {0, missCount, 90, Vec2(450, 117)},    {1, combo, 102, Vec2(220, 27)},
                            {2, score, 30, Vec2(220, 416)}};
    countLabels.clear();
    for (const Count& count : counts) {
        NodeCommonCustomLabel* label = NodeCommonCustomLabel::createWithParams(
            {{"TYPE", count.type}, {"VALUE", count.value}, {"DELAY", count.delay}});
        label->setPosition(count.at);
        scoreFrame->addChild(label, 1);
        countLabels.push_back(label);
    }
    comboLabel = countLabels[5];
    scoreLabel = countLabels[6];

    // Padded with zeros to seven digits, so 12345 reads 0012345; a longer number is shown in full.
    Label* high = widgetpictures::label(true, 26, TextHAlignment::RIGHT, Size(300, 60), "333333",
                                     formatInt("%07d", highScore));
    high->setPosition(220, 358);
    scoreFrame->addChild(high, 1);

    highScoreMark = cornerPicture("image/live/txt_highscore.png", 222, 453);
    highScoreMark->setVisible(false);
    scoreFrame->addChild(highScoreMark, 2);

    fullComboMark = pictureOrEmpty("image/live/txt_fullcombo.png");
    fullComboMark->setPosition(390, 100);
    fullComboMark->setVisible(false);
    scoreFrame->addChild(fullComboMark, 2);

    // Both calls come last, once rightNodes and leftNodes are complete. eventFromView has no
    // branch for "onEndShowNodes", so that event changes nothing here.
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameLiveResultScore::update(float) {
    if (step != 0) return;
    // Each effect has its own flag because update runs every frame: without it, a label that has
    // ended would start the flash again on each one.
    if (isFullCombo && !fullComboShown && comboLabel->isEnd()) {
        fullComboShown = true;
        showMark(fullComboMark);
    }
    if (isHighScore && !highScoreShown && scoreLabel->isEnd()) {
        highScoreShown = true;
        showMark(highScoreMark);
    }
    if (!rankShown && scoreLabel->isEnd()) {
        rankShown = true;
        if (rank >= 1) showBadge();
    }
    // One unfinished label is enough to try again next frame. Past this loop step becomes 999, so
    // the button is built only once.
    for (NodeCommonCustomLabel* label : countLabels)
        if (!label->isEnd()) return;
    okMenu = widgetpictures::buttonMenu("image/live/btn_ok.png", [this](Ref* sender) { gotoNext(sender); }, kOkItemTag);
    okMenu->setPosition(998, 54);
    baseLayer->addChild(okMenu, 1);
    step = 999;
}

void NodeGameLiveResultScore::showMark(Sprite* mark) {
    Manager::playSE("se_highscore_fullcombo", true);
    // The marks are children of scoreFrame, so their position is already in the burst parent's
    // coordinates. The colour is read before the tints begin, so they can return to it.
    resultparts::flash(mark, mark->getColor(), scoreFrame, mark->getPosition());
}

void NodeGameLiveResultScore::showBadge() {
    const Color3B own = rankBadge->getColor();
    // Waits 0.5 s, then shrinks for 0.3 s while the fade takes the first 0.1 s of it. With six
    // tints of 0.1 s after that, the sound and burst come about 1.4 s after the call.
    std::vector<FiniteTimeAction*> steps = {
        DelayTime::create(0.5f), Show::create(), CallFunc::create([this] { sparkle->setVisible(true); }),
        Spawn::create(FadeIn::create(0.1f), EaseIn::create(ScaleTo::create(0.3f, 1.0f), 3.0f))};
    for (int i = 0; i < 3; ++i) {
        steps.push_back(TintTo::create(0.1f, Color3B(0, 0, 0)));
        steps.push_back(TintTo::create(0.1f, own));
    }
    steps.push_back(CallFunc::create([this] {
        if (!rankSound.empty()) Manager::playSE(rankSound, true);
        // The badge lies on baseLayer but the burst is added to scoreFrame, so the point goes
        // through world space. It is worked out when the callback runs, so it fits where both
        // nodes are by then.
        const Vec2 at = scoreFrame->convertToNodeSpace(baseLayer->convertToWorldSpace(rankBadge->getPosition()));
        widgetpictures::burst(scoreFrame, "particle/game_score.plist", at, 2);
    }));
    rankBadge->runAction(Sequence::create(steps));
}

void NodeGameLiveResultScore::gotoNext(Ref*) {
    if (isAnimating || step != 999) return;
    // Holds a reference until the handler returns, since the owner may remove this page while it
    // handles the event.
    RefPtr<NodeGameLiveResultScore> keep(this);
    Manager::playSE("se_btn_positive", true);
    DataUser* user = DataUser::getInstance();
    // step stays at 999 here, because "onTutorialNext" is accepted only in that state. The tag
    // check keeps further taps from stacking a second message.
    if (!user->isTutorialEnd && user->tutorialSubStep == 1) {
        if (!getChildByTag(kTutorialTag)) addChild(NodeCommonTutorial::createWithParent(ownerBase, this, Record()), 5, kTutorialTag);
        return;
    }
    // Set before the event goes out, so another tap on OK fails the check at the top and cannot
    // send it twice.
    step = -1;
    eventFromView("gotoResultMission", nullptr);
}

void NodeGameLiveResultScore::eventFromView(const std::string& event, Ref*) {
    RefPtr<NodeGameLiveResultScore> keep(this);
    if (event == "gotoResultMission") {
        if (ownerBase) ownerBase->eventFromView(event, nullptr);
    } else if (event == "onTutorialNext" && step == 999) {
        // Setting step to -1 makes a repeated "onTutorialNext" do nothing. The event named in
        // hideNodes is the one the first branch passes to the owner.
        removeChildByTag(kTutorialTag);
        step = -1;
        hideNodes("gotoResultMission");
    }
}
