/*
 * Compares one song's results with its mission thresholds and draws the outcome as a button grid.
 * onEnter calls setUpUi once; it loads the song, mission and reward rows, then walks kinds and
 * ranks, working out a state for each button and the remaining value for each kind. Buttons in
 * state 2 also go through startReveal and revealEffect. The mission and reward rows stay in
 * members because onMissionDetail reads them again when a button is pressed, using the button's
 * tag to find kind and rank.
 */
#include "widgets/NodeCommonMissionList.h"

#include <string>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Particle.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;

namespace {

// One row per mission kind. The tens digit of tagBase is the row index plus one, which
// onMissionDetail relies on to get back from a tag to the row.
struct Kind {
    const char* title;        // of the detail pop-up
    const char* suffix;
    const char* threshold;    // mission row column prefix
    const char* rewardWord;   // in "REWARD_%s_%s_ITEMID"
    const char* resultKey;    // live-result key prefix
    const char* best;         // the player's song record column
    int tagBase;
};

const Kind kKindTable[NodeCommonMissionList::kKinds] = {
    {"SCORE", "", "MISSION_SCORE_", "SCORE", "liveMissionScore", "HIGH_SCORE", 10},
    {"COMBO", "", "MISSION_COMBO_", "COMBO", "liveMissionCombo", "MAX_COMBO", 20},
    {"CLEAR", "回", "MISSION_PLAY_", "PLAY", "liveMissionPlay", "CELAR_COUNT", 30},
};
const char* const kRankUpper[NodeCommonMissionList::kRanks] = {"C", "B", "A", "S"};
const char* const kRankLower[NodeCommonMissionList::kRanks] = {"c", "b", "a", "s"};

constexpr float kRevealStagger = 0.3f;
constexpr float kRevealZoom = 0.2f;

// Kind COMBO, rank 2 and part "ITEMID" give "REWARD_COMBO_A_ITEMID"; kind CLEAR uses the word PLAY
// instead of its title.
std::string rewardColumn(const Kind& kind, int rank, const char* part) {
    return std::string("REWARD_") + kind.rewardWord + "_" + kRankUpper[rank] + "_" + part;
}

std::string achievedPicture(int rank) { return std::string("image/live/btn_") + kRankLower[rank] + ".png"; }

std::string openPicture(int rank) { return std::string("image/live/btn_no_") + kRankLower[rank] + ".png"; }

Label* commonLabel(bool bold, int size, TextHAlignment align, const Size& box, const std::string& text) {
    Label* label = bold ? Manager::getCommonLbl2(size) : Manager::getCommonLbl(size);
    label->setHorizontalAlignment(align);
    label->setDimensions(box.width, box.height);
    label->setTextColor(Manager::hexToColor("333333", 255));
    // With the anchor at the lower left, setPosition places the corner of the box, so
    // right-aligned text in a 500 wide box at x 165 ends at x 665.
    label->setAnchorPoint(Vec2::ZERO);
    label->setString(text);
    return label;
}

}  // namespace

NodeCommonMissionList* NodeCommonMissionList::createWithParams(Base* owner, Record params) {
    auto* list = engine::createWithInit<NodeCommonMissionList>();
    if (!list) return nullptr;
    list->ownerBase = owner;
    // The parameters arrive after init has run, so the grid is built in onEnter instead.
    list->params = std::move(params);
    return list;
}

NodeCommonMissionList::~NodeCommonMissionList() = default;

bool NodeCommonMissionList::init() { return BaseNode::init(); }

void NodeCommonMissionList::onEnter() {
    BaseNode::onEnter();
    getSize();
    if (getChildrenCount() == 0) {  // built once; entering again keeps it
        pendingReveals = 0;
        setUpUi();
    }
    scheduleUpdate();
}

void NodeCommonMissionList::update(float) {}

void NodeCommonMissionList::eventFromView(const std::string&, Ref*) {}

void NodeCommonMissionList::initValues() { pendingReveals = 0; }

void NodeCommonMissionList::setUpUi() {
    const float H = visibleSize.height;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    const int musicId = intOf(params, "musicId");
    const int difficulty = intOf(params, "difficulty");
    const int mode = intOf(params, "mode");

    Sprite* frame = widgetpictures::pictureOrEmpty("image/live/frame_mission.png");
    addChild(frame, 2);

    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const Record record = user->userMusic_get(musicId, difficulty);
    musicRow = master->getMusicTitleForLive(user->liveType, user->liveEventType, user->liveEventDetailId, musicId,
                                            difficulty);
    missionRow = master->getMissionData(intOf(musicRow, "MISSION"));
    rewardRow = master->getRewardData(intOf(musicRow, "REWARD"));

    for (int k = 0; k < kKinds; ++k) {
        const Kind& kind = kKindTable[k];
        const int best = intOf(record, kind.best);
        auto threshold = [&](int rank) { return intOf(missionRow, std::string(kind.threshold) + kRankUpper[rank]); };
        int remaining = 0;
        for (int r = 0; r < kRanks; ++r) {
            const std::string value = Manager::getCommaFormat(threshold(r));
            const std::string icon = DataMaster::getRewadIconFile(intOf(rewardRow, rewardColumn(kind, r, "ITEMID")));
            const int state = mode == 0 ? (best >= threshold(r) ? 1 : 0)
                                        : intOf(user->liveResult, std::string(kind.resultKey) + kRankUpper[r]);
            // Ranks must be scanned upwards, as the last assignment stands. In mode 0 with best
            // 250 and thresholds 100, 200, 300 and 400, C gives 200 - 250 = -50, B gives 300 - 250
            // = 50, and the open A and S leave 50. With best 450, A gives 400 - 450 = -50, shown
            // as "-".
            if (r == 0 && state == 0) {
                remaining = threshold(0) - best;
            } else if (state != 0 && r != kRanks - 1) {
                remaining = threshold(r + 1) - best;
            }

            const std::string picture = (state == 0 || state == 2) ? openPicture(r) : achievedPicture(r);
            auto* button = MenuItemSprite::create(widgetpictures::pictureOrEmpty(picture),
                                                  widgetpictures::pictureOrEmpty(picture),
                                                  [this](Ref* sender) { onMissionDetail(sender); });
            button->setTag(kind.tagBase + r);
            Menu* menu = Menu::create(button, nullptr);
            menu->setPosition(150 + 232 * r, H + 76 - 362 - 150 * k);
            // A menu per button gives each its own z-order. It falls along the grid, so an overlay
            // zooming in on an earlier button is drawn over the later ones: score S has 23, combo
            // C 22.
            frame->addChild(menu, 26 - (k * kRanks + r));
            addDetail(button, k, kind.title, value, 18, 0, 20);

            if (state == 2) startReveal(button, achievedPicture(r), k, value);
            // The mark's z-order 2 keeps it above the reveal overlay, which is added at the
            // default order.
            Sprite* mark = widgetpictures::pictureOrEmpty(state != 0 ? "image/live/txt_complete.png" : icon);
            mark->setPosition(196, state != 0 ? 52 : 47);
            button->addChild(mark, 2);
        }
        const float y = H + 101 - 369 - 154 * k;
        Label* bestLabel = commonLabel(true, 20, TextHAlignment::RIGHT, Size(500, 60), Manager::getCommaFormat(best));
        bestLabel->setPosition(165, y);
        frame->addChild(bestLabel, 2);
        const std::string rest = remaining < 1 ? std::string("-") : Manager::getCommaFormat(remaining);
        Label* restLabel = commonLabel(false, 20, TextHAlignment::RIGHT, Size(500, 60), rest);
        restLabel->setPosition(434, y);
        frame->addChild(restLabel, 2);
    }
}

void NodeCommonMissionList::startReveal(Node* button, const std::string& picture, int kind, const std::string& value) {
    // Counted up before the delay is worked out: the first reveal waits 0.3 s and the second 0.6
    // s. This holds because setUpUi starts them all before one of them can finish and count down.
    ++pendingReveals;
    Sprite* overlay = widgetpictures::pictureOrEmpty(picture);
    // Makes the threshold label added next fade in with the picture. The overlay needs its own
    // copy of that text because it covers the button's.
    overlay->setCascadeOpacityEnabled(true);
    addDetail(overlay, kind, kKindTable[kind].title, value, 18, 0, 20);
    const Size size = overlay->getContentSize();
    overlay->setPosition(size.width / 2, size.height / 2);
    overlay->setOpacity(0);
    overlay->setScale(5.0f);
    button->addChild(overlay);
    // The callbacks hold plain pointers, so the overlay must stay under button, and button in this
    // list, until the sequence has run.
    overlay->runAction(Sequence::create(
        DelayTime::create(pendingReveals * kRevealStagger),
        Spawn::create(FadeIn::create(kRevealZoom), EaseIn::create(ScaleTo::create(kRevealZoom, 1.0f), 2.0f)),
        CallFunc::create([this, button, overlay] { revealEffect(button, overlay); }), DelayTime::create(0.2f),
        CallFunc::create([this] { --pendingReveals; })));
}

void NodeCommonMissionList::revealEffect(Node* button, Node* overlay) {
    Manager::playSE("se_mission_clear", true);
    if (ParticleSystemQuad* burst = ParticleSystemQuad::create("particle/game_score.plist")) {
        burst->setAutoRemoveOnFinish(true);
        burst->setPosition(overlay->getPosition());
        button->addChild(burst, 2);
    }
}

void NodeCommonMissionList::addDetail(Node* node, int kind, const std::string&, const std::string& value, float x,
                                      float, float y) {
    Label* label = commonLabel(false, 20, TextHAlignment::CENTER, Size(212, 26), value);
    label->setPosition(x, y);
    node->addChild(label);
    // Scores and combos are done with the centred box; the clear count goes on to be placed as a
    // pair of number and suffix, at fixed coordinates instead of x and y.
    if (kind != 2) return;
    // Width 0 lets the label take its natural width for measuring. At 30 wide it lands at (212 -
    // 30) / 2 + 18 - 9 = 100, which is 9 left of centre to make room for the suffix, starting at
    // 130.
    label->setDimensions(0, 26);
    const float textWidth = label->getContentSize().width;
    label->setDimensions(textWidth, 26);
    label->setPosition((212 - textWidth) * 0.5f + 18 - 9, 20 + 2);
    Label* suffix = commonLabel(false, 19, TextHAlignment::LEFT, Size(212, 26), "回");
    suffix->setPosition(label->getPositionX() + textWidth, 22);
    node->addChild(suffix);
}

void NodeCommonMissionList::onMissionDetail(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(button);
    // Tag 23 gives the digits 2 and 3: combo, rank S. An unknown digit falls back to score or to
    // rank C, so the table indexes stay in range.
    const std::string digits = std::to_string(button->getTag());
    const char kindDigit = digits.size() > 0 ? digits[0] : '1';
    const char rankDigit = digits.size() > 1 ? digits[1] : '0';
    const int k = kindDigit == '2' ? 1 : kindDigit == '3' ? 2 : 0;
    const int r = rankDigit == '1' ? 1 : rankDigit == '2' ? 2 : rankDigit == '3' ? 3 : 0;
    const Kind& kind = kKindTable[k];
    Record description{
        {"type", 21},
        {"misstionTitle", kind.title},
        {"missionSuffix", kind.suffix},
        {"clearDetail", intOf(missionRow, std::string(kind.threshold) + kRankUpper[r])},
        {"rewardId", intOf(rewardRow, rewardColumn(kind, r, "ITEMID"))},
        {"rewardNum", intOf(rewardRow, rewardColumn(kind, r, "ITEMNUM"))},
        {"positiveSelector", "onCloseMissionDetail"},
    };
    if (ownerBase) ownerBase->showPopup(description);
}
