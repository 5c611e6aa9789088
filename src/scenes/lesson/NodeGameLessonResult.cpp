/*
 * Plays back the result of a lesson or an evolution on one card, from the record held before it to
 * the record after it. setUpUi copies the old values into members and builds the frame, then
 * update moves a phase machine that changes those members a little each frame, and updateLabels
 * redraws the numbers from them. A lesson runs through experience fill and level-ups, then
 * skill-ups; an evolution runs through the rise of the level cap, then the count of the stats. The
 * result record is read again from DataUser during playback, so it has to stay unchanged until the
 * panel closes.
 */
#include "scenes/lesson/NodeGameLessonResult.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/lesson/LessonPanelParts.h"
#include "scenes/lesson/LessonTeamParts.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using lessonparts::formatted;
using records::intOf;
using records::textOf;

namespace {

// Takes the place of the skill text when the master's skill row comes back with ID -1.
constexpr const char* kNotInThisVersion = "※このバージョンでは対応していません";
// One picture serves both the experience bar and the love bar; each is cut to its length with
// setTextureRect.
constexpr const char* kBar = "image/lesson/bar_chara_exp.png";

// A row label: its text, a box of automatic width and height 30, left aligned, spacing -1.
Label* rowLabel(Node* parent, int size, bool bold = false) {
    // The box itself is set in setTexts with every new text; here the label gets only its colour,
    // alignment and spacing.
    Label* label = bold ? Manager::getCommonLbl2(size) : Manager::getCommonLbl(size);
    label->setTextColor(Manager::hexToColor("333333", 255));
    label->setHorizontalAlignment(TextHAlignment::LEFT);
    label->setAdditionalKerning(-1);
    parent->addChild(label, 1);
    return label;
}

// The number of sizes fixes how many texts the row can show, since setTexts drops any beyond it.
LabelRow makeRow(Node* parent, const Vec2& origin, std::initializer_list<int> sizes) {
    LabelRow row{origin, {}};
    for (int size : sizes) row.labels.push_back(rowLabel(parent, size));
    return row;
}

// Labels past the end of the list keep their old text, so callers pass "" for the ones to be
// blanked. This changes widths but moves nothing: call layout afterwards.
void setTexts(LabelRow& row, std::initializer_list<std::string> texts) {
    size_t i = 0;
    for (const std::string& text : texts) {
        if (i >= row.labels.size()) break;
        row.labels[i]->setString(text);
        row.labels[i]->setDimensions(0, 30);
        ++i;
    }
}

// The gain colour once the gain is there; a label never turns back.
void markGain(Label* label, bool gained) {
    if (gained && label) label->setTextColor(Manager::hexToColor(NodeGameLessonResult::kGainColour, 255));
}

// The width of a bar of have / need of the full width; full when need is 0 (as at the cap).
float barWidth(float have, float need, float full) {
    if (need == 0.0f) return full;
    // With have 30, need 120 and full 200 the bar is 50 wide.
    return full * have / need;
}

}  // namespace

// Sets the labels end to end by their present widths, so it has to run after setTexts. From x 138,
// with widths of 20 and 25, the labels start at 138, 158 and 183.
void LabelRow::layout() {
    float x = origin.x;
    for (Label* label : labels) {
        label->setPosition(x, origin.y);
        x += label->getContentSize().width;
    }
}

NodeGameLessonResult* NodeGameLessonResult::createWithParent(Base* owner) {
    return createFor<NodeGameLessonResult>(owner);
}

// Only the name is set here; the values and nodes wait for onFirstEnter, and both of DataUser's
// lesson records must be filled by then.
bool NodeGameLessonResult::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameLessonResult");
    return true;
}

// The order matters: setUpUi ends with updateLabels, which reads the gains and shownSkillLevel
// that initValues resets, and update works on the nodes setUpUi makes, so it is scheduled last.
void NodeGameLessonResult::onFirstEnter() {
    getSize();
    initValues();
    setUpUi();
    setListener();
    scheduleUpdate();
}

// Events are ignored here; the OK button reaches onClose through its own callback.
void NodeGameLessonResult::eventFromView(const std::string&, Ref*) {}

void NodeGameLessonResult::initValues() {
    Manager::initMeterSE();
    resultType = intOf(DataUser::getInstance()->lessonResult, "RESULT_TYPE");
    phase = kWait;
    phaseFrames = 0;
    lifeGain = vocalGain = performGain = visualGain = skillGain = 0;
    levelUpCount = 0;
    maxLevelGain = 0;
    // Zero means that no step has been chosen yet; stepExpFill then works one out.
    expStep = 0.0f;
    // A level that was never shown, so that the first updateLabels looks up the skill and fills
    // its row.
    shownSkillLevel = -1;
}

int NodeGameLessonResult::nextExpAt(int shownLevel) const {
    DataMaster* master = DataMaster::getInstance();
    // A card at the cap has no next level, so the need of the level below is used: at 50 of 50 the
    // row for 49 is asked for. maxLevel must therefore be set before the call.
    return master->getNextExpByRare(shownLevel == maxLevel ? shownLevel - 1 : shownLevel, charaRare);
}

// ============================================================================ set-up

void NodeGameLessonResult::setUpUi() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const Record& before = user->lessonBaseBefore;
    const Record& after = user->lessonResult;
    const float w = visibleSize.width, h = visibleSize.height;

    if (evolveMode()) Manager::playRandomVOICE(intOf(after, "GIRL_NO"), 9);

    LayerColor* colour = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(colour, 0);
    contentLayer = colour;
    Layer* plain = Layer::create();
    plain->setContentSize(visibleSize);
    colour->addChild(plain);
    Sprite* background = widgetpictures::pictureOrEmpty(Manager::getPathServerImage("image/bg/bg56.png"));
    background->setPosition(w / 2, h / 2);
    plain->addChild(background);

    // The card as it was. The experience need is chosen against the cap of the status after the
    // change, before the cap shown replaces it.
    charaId = intOf(before, "CHARA_ID");
    charaMaster = master->getCharaData(charaId);
    // Status comes from the record after the change, so the card picture, the rarity icon and the
    // love cap show the new state while the numbers still start from the old one.
    status = intOf(after, "STATUS");
    charaRare = intOf(charaMaster, "RARE");
    level = startLevel = intOf(before, "LEVEL");
    maxLevel = master->getMaxLevelByRare(charaRare, status);
    exp = static_cast<float>(intOf(before, "LEVEL_EXP"));
    nextExp = nextExpAt(level);
    life = intOf(before, "LIFE");
    vocal = startVocal = intOf(before, "VOCAL");
    perform = startPerform = intOf(before, "PERFORM");
    visual = startVisual = intOf(before, "VISUAL");
    love = intOf(before, "LOVE");
    skillLevel = intOf(before, "SKILL_LEVEL");

    skillId = intOf(charaMaster, "SKILL_ID");
    skillSubId = intOf(charaMaster, "SKILL_SUB_ID");
    // The skill's row and description come with the first updateLabels below.

    const lessonteam::LeaderSkill leader = lessonteam::leaderSkillOf(charaMaster);
    captainSkillName = leader.name;
    captainSkillDetail = leader.detail;

    charaType = intOf(charaMaster, "TYPE");
    charaName = textOf(charaMaster, "NAME");
    // An evolution starts from the old cap so that kLevelCapRise has something to raise: with 40
    // before and 60 after, the row first shows 40. For a lesson this gives the same cap as above.
    maxLevel = evolveMode() ? intOf(before, "LEVEL_MAX") : master->getMaxLevelByRare(charaRare, status);
    loveMax = intOf(charaMaster, status == 0 ? "SINMITSU_MAX" : "EVO_SINMITSU_MAX");

    // Any type other than 2 or 3 falls to "cute"; the word picks both the frame and the type icon.
    const char* kind = charaType == 2 ? "cool" : charaType == 3 ? "fine" : "cute";
    Sprite* frame = widgetpictures::pictureOrEmpty(std::string("image/lesson/frame_status_lesson_") + kind + ".png");
    frame->setPosition(w / 2 + 230, h / 2 + 10);
    plain->addChild(frame);
    Sprite* typeIcon = widgetpictures::pictureOrEmpty(std::string("image/live/icon_") + kind + ".png");
    typeIcon->setPosition(46, 449);
    frame->addChild(typeIcon, 2);
    Sprite* rarityIcon = widgetpictures::pictureOrEmpty(widgetpictures::rarityIcon(charaRare, status));
    rarityIcon->setPosition(110, 449);
    frame->addChild(rarityIcon, 2);
    lessonteam::addTeamLabel(frame, true, 24, charaName, Vec2(158, 430), Size(500, 30), TextHAlignment::LEFT, -1)
        ->setTextColor(Manager::hexToColor("ffffff", 255));

    // The sizes must match the text lists in updateLabels in number and order, because the gain
    // colour is applied by index: label 3 is the gain here, label 2 in the stat rows.
    levelRow = makeRow(frame, Vec2(138, 356), {16, 16, 12, 12, 12});
    remainingRow = makeRow(frame, Vec2(380, 372), {12, 14});
    lifeRow = makeRow(frame, Vec2(138, 309), {16, 12, 12, 12});
    performRow = makeRow(frame, Vec2(374, 309), {16, 12, 12, 12});
    vocalRow = makeRow(frame, Vec2(138, 263), {16, 12, 12, 12});
    visualRow = makeRow(frame, Vec2(374, 263), {16, 12, 12, 12});
    skillRow = makeRow(frame, Vec2(160, 170), {16, 16, 16});
    expBar = widgetpictures::pictureOrEmpty(kBar);
    // Anchored at the left edge, so that a change of the cut width moves only the right end.
    expBar->setAnchorPoint(Vec2(0.0f, 0.5f));
    expBar->setPosition(expBarRect.origin);
    frame->addChild(expBar, 1);

    // Love is drawn once from the old record; no phase changes it.
    Label* loveLabel = lessonteam::addTeamLabel(frame, false, 16, formatted("%d/%d", love, loveMax), Vec2(138, 221),
                                                Size(500, 30), TextHAlignment::LEFT, -1);
    loveLabel->setTextColor(Color4B(16, 16, 16, 252));
    Sprite* loveBar = widgetpictures::pictureOrEmpty(kBar);
    loveBar->setAnchorPoint(Vec2(0.0f, 0.5f));
    loveBar->setPosition(288, 243);
    const float loveWidth = love == loveMax ? expBarRect.size.width
                                            : barWidth(static_cast<float>(love), static_cast<float>(loveMax),
                                                       expBarRect.size.width);
    loveBar->setTextureRect(Rect(0, 0, loveWidth, expBarRect.size.height));
    frame->addChild(loveBar, 1);

    skillDetailLabel = lessonteam::addTeamLabel(frame, false, 16, skillDetail, Vec2(30, 110), Size(400, 50),
                                                TextHAlignment::LEFT, -1);
    skillDetailLabel->setLineHeight(22);
    lessonteam::addTeamLabel(frame, true, 17, captainSkillName, Vec2(160, 61), Size(500, 30), TextHAlignment::LEFT, -1);
    lessonteam::addTeamLabel(frame, false, 16, captainSkillDetail, Vec2(30, 3), Size(500, 50), TextHAlignment::LEFT, -1)
        ->setLineHeight(22);

    if (Sprite* card = NodeCommonCharaButton::createCardWithShadow(charaId, status)) {
        card->setPosition(320, h / 2 - 24);
        card->setScale(0.9f);
        plain->addChild(card);
    }

    MenuItemImage* ok = MenuItemImage::create("image/system/btn_ok.png", "image/system/btn_ok.png",
                                              [this](Ref* sender) { onClose(sender); });
    ok->setName("onClose");
    Menu* menu = Menu::create(ok, nullptr);
    menu->setPosition(w - 340, 41);
    colour->addChild(menu, 3);
    leftNodes.push_back(menu);

    // The announcement pictures start hidden and appear through the Show step in announce, or
    // directly in skip.
    auto image = [this](const char* picture, float y) {
        Sprite* sprite = widgetpictures::pictureOrEmpty(picture);
        sprite->setPosition(560, y);
        sprite->setVisible(false);
        addChild(sprite, 2);
        return sprite;
    };
    // The level-up and cap pictures share one place: the first belongs to the lesson's phases and
    // the other to the evolution's, so they don't meet.
    lvUpImage = image("image/lesson/txt_lv_up.png", 460);
    skillUpImage = image("image/lesson/txt_skill_up.png", 285);
    lvMaxUpImage = image("image/lesson/txt_lvmax_up.png", 460);
    // Kept before any tint runs, so that repeated level-ups and skip can return to the true
    // colour.
    lvUpImageColor = lvUpImage->getColor();

    // Comes last because it writes to the rows, the experience bar and the skill text label made
    // above.
    updateLabels();
}

void NodeGameLessonResult::setListener() {
    auto* listener = EventListenerTouchOneByOne::create();
    // Together with the true returned by onTouchBegan, this keeps touches from reaching what lies
    // under the panel.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// ============================================================================ labels

void NodeGameLessonResult::updateLabels() {
    // Works from the members alone, so a caller changes them first and then calls this.
    const bool evolve = evolveMode();
    // The slash goes with the number that stays still, which leaves the rising one in a label of
    // its own to be coloured: "40/" and "60" for an evolution, "12" and "/40" for a lesson.
    if (evolve) {
        setTexts(levelRow, {formatted("%d/", level), formatted("%d", maxLevel), "(", formatted("+%d", maxLevelGain), ")"});
        markGain(levelRow.labels[1], maxLevelGain >= 1);
        markGain(levelRow.labels[3], maxLevelGain >= 1);
    } else {
        setTexts(levelRow, {formatted("%d", level), formatted("/%d", maxLevel), "(", formatted("+%d", levelUpCount), ")"});
        markGain(levelRow.labels[0], levelUpCount >= 1);
        markGain(levelRow.labels[3], levelUpCount >= 1);
    }
    levelRow.layout();

    // Exact float comparison works here because finishLevelUp assigns nextExp itself to exp at the
    // cap.
    const bool atTheEnd = level == maxLevel && exp == static_cast<float>(nextExp);
    if (evolve || atTheEnd) {
        setTexts(remainingRow, {"", ""});
    } else {
        // The fraction is cut off: a need of 120 with 37.5 filled shows 82.
        setTexts(remainingRow, {"あと", formatted("%d", static_cast<int>(static_cast<float>(nextExp) - exp))});
        remainingRow.layout();
    }

    auto statRow = [](LabelRow& row, int value, int gain, bool withGain) {
        if (withGain)
            setTexts(row, {formatted("%d", value), "(", formatted("+%d", gain), ")"});
        else
            setTexts(row, {formatted("%d", value), "", "", ""});
        markGain(row.labels[2], withGain && gain >= 1);
        row.layout();
    };
    // Life shows a gain only for an evolution, since level-ups in a lesson don't touch it.
    statRow(lifeRow, life, lifeGain, evolve);
    statRow(performRow, perform, performGain, true);
    statRow(vocalRow, vocal, vocalGain, true);
    statRow(visualRow, visual, visualGain, true);

    const float full = expBarRect.size.width;
    // At the cap the bar is full whatever exp holds.
    const float width = level == maxLevel ? full : barWidth(exp, static_cast<float>(nextExp), full);
    expBar->setTextureRect(Rect(0, 0, width, expBarRect.size.height));

    // Several phases call this every frame, so the skill is looked up only when its level has
    // changed.
    if (skillLevel != shownSkillLevel) {
        shownSkillLevel = skillLevel;
        skillRecord = DataMaster::getInstance()->getSkill(skillId, skillSubId, skillLevel);
        // Skill ID 0 means the card has no skill; it is tested before the row's own ID, and the
        // description is emptied.
        if (skillId == 0) {
            setTexts(skillRow, {"なし", "", ""});
            skillDetail.clear();
        } else if (intOf(skillRecord, "ID") == -1) {
            setTexts(skillRow, {"", "", ""});
            skillDetail = kNotInThisVersion;
        } else {
            setTexts(skillRow, {textOf(skillRecord, "NAME") + "（Lv.", formatted("%d", skillLevel), formatted("/%d)", 10)});
            skillDetail = textOf(skillRecord, "DETAIL");
        }
        // Being inside the level check, this needs skillGain raised before the call, as kSkillUp
        // does.
        markGain(skillRow.labels[1], skillGain >= 1);
        skillDetailLabel->setString(skillDetail);
        skillRow.layout();
    }
}

// ============================================================================ frames

void NodeGameLessonResult::update(float) {
    // Phases that count frames rely on phaseFrames being 0 when they start, so whoever enters
    // kLevelUp, kSkillUp or kLevelCapRise resets it.
    const Record& after = DataUser::getInstance()->lessonResult;
    switch (phase) {
        case kWait:
            if (phaseFrames < kWaitFrames) ++phaseFrames;
            if (phaseFrames >= kWaitFrames) phase = evolveMode() ? kLevelCapCheck : kExpFill;
            break;
        case kExpFill:
            stepExpFill();
            updateLabels();
            break;
        case kLevelUp:
            if (phaseFrames < kImageFrames) {
                // The announcement starts on the first frame only; the new level is applied on the
                // last, after which the fill resumes for the next level.
                if (phaseFrames == 0) showLvUpImage();
                if (++phaseFrames == kImageFrames) {
                    finishLevelUp();
                    phase = kExpFill;
                }
            }
            break;
        case kSkillCheck:
            // Skill levels rise one at a time: from 2 to 4 the check sends the phase to kSkillUp
            // twice and ends on the third look.
            if (skillLevel < intOf(after, "SKILL_LEVEL")) {
                phase = kSkillUp;
                phaseFrames = 0;
            } else {
                phase = kDone;
            }
            updateLabels();
            break;
        case kSkillUp:
            if (phaseFrames < kImageFrames) {
                if (phaseFrames == 0) showSkillLvUpImage();
                if (++phaseFrames == kImageFrames) {
                    ++skillLevel;
                    ++skillGain;
                    updateLabels();
                    phase = kSkillCheck;
                }
            }
            break;
        case kLevelCapCheck:
            if (intOf(after, "LEVEL_MAX") > maxLevel) {
                phase = kLevelCapRise;
                phaseFrames = 0;
            } else {
                phase = kDone;
            }
            updateLabels();
            break;
        case kLevelCapRise:
            if (phaseFrames < kImageFrames) {
                if (phaseFrames == 0) showLvMaxUpImage();
                if (++phaseFrames == kImageFrames) {
                    // The gain is taken before maxLevel is overwritten; the other way round it
                    // would be 0.
                    maxLevelGain += intOf(after, "LEVEL_MAX") - maxLevel;
                    maxLevel = intOf(after, "LEVEL_MAX");
                    updateLabels();
                    phase = kStatusCount;
                    phaseFrames = 0;
                }
            }
            break;
        case kStatusCount: {
            bool rose = false;
            // Each stat climbs one point a frame, all four side by side, so the largest gap sets
            // the length: gaps of 12 and 30 take 30 frames, and the next frame finds nothing to
            // raise and ends the phase.
            auto count = [&](int& value, int& gain, const char* key) {
                if (value >= intOf(after, key)) return;
                ++value;
                ++gain;
                rose = true;
            };
            count(life, lifeGain, "LIFE");
            count(vocal, vocalGain, "VOCAL");
            count(perform, performGain, "PERFORM");
            count(visual, visualGain, "VISUAL");
            updateLabels();
            if (!rose) phase = kDone;
            break;
        }
        default:
            break;
    }
}

// Fills the bar towards one target at a time. From level 5 to 7 it fills level 5, then 6, each
// followed by kLevelUp, and last goes to the LEVEL_EXP of level 7.
void NodeGameLessonResult::stepExpFill() {
    const Record& after = DataUser::getInstance()->lessonResult;
    const int lastLevel = intOf(after, "LEVEL");
    // With the shown level already past the result there is nothing to fill, so the skill check
    // follows directly.
    if (level > lastLevel) {
        Manager::stopMeterSE();
        phase = kSkillCheck;
        return;
    }
    const bool toNextLevel = level < lastLevel;
    const float target = static_cast<float>(toNextLevel ? nextExp : intOf(after, "LEVEL_EXP"));
    Manager::playMeterSE("se_meter_up");
    if (exp < target) {
        // Chosen once per fill and kept, so the speed is even: the gap is spread over kFillFrames,
        // but never below 1 a frame, so a small gap ends sooner.
        if (expStep == 0.0f) expStep = std::max((target - exp) / static_cast<float>(kFillFrames), 1.0f);
        exp += expStep;
    }
    if (exp >= target) {
        // Takes back any overshoot of the last step; clearing expStep makes the next fill choose
        // its own speed.
        exp = target;
        expStep = 0.0f;
        Manager::stopMeterSE();
        if (toNextLevel) {
            phase = kLevelUp;
            phaseFrames = 0;
        } else {
            phase = kSkillCheck;
        }
    }
}

// Expects nextExp to be still that of the level being left.
void NodeGameLessonResult::finishLevelUp() {
    ++level;
    ++levelUpCount;
    // At the cap the old need is kept and exp set equal to it, which updateLabels takes as the end
    // and hides the remaining experience. Below the cap the bar restarts from 0 with the new
    // level's need.
    if (level == maxLevel) {
        exp = static_cast<float>(nextExp);
    } else {
        exp = 0.0f;
        nextExp = DataMaster::getInstance()->getNextExpByRare(level, charaRare);
    }
    // Stats grow by the card's fixed amount per level: a VOCAL_LVUP of 3 over two levels adds 6.
    const int vocalUp = intOf(charaMaster, "VOCAL_LVUP");
    const int performUp = intOf(charaMaster, "PERFORM_LVUP");
    const int visualUp = intOf(charaMaster, "VISUAL_LVUP");
    vocal += vocalUp;
    vocalGain += vocalUp;
    perform += performUp;
    performGain += performUp;
    visual += visualUp;
    visualGain += visualUp;
    updateLabels();
}

// ============================================================================ touches and buttons

bool NodeGameLessonResult::onTouchBegan(Touch*) {
    // Only the experience part of a lesson can be skipped; the touch is claimed in every phase.
    if (!evolveMode() && (phase == kExpFill || phase == kLevelUp)) skip();
    return true;
}

// Jumps to the final level, experience and stats. Skill-ups are still played, since the phase goes
// on to kSkillCheck and skillLevel is left alone.
void NodeGameLessonResult::skip() {
    const Record& after = DataUser::getInstance()->lessonResult;
    phase = kSkillCheck;
    // A stopped announcement can leave the picture hidden, enlarged or half tinted, so scale,
    // visibility and colour are each put right here.
    lvUpImage->stopAllActions();
    lvUpImage->setScale(1.0f);
    lvUpImage->setVisible(true);
    lvUpImage->runAction(TintTo::create(0.0001f, lvUpImageColor));
    level = intOf(after, "LEVEL");
    // Counted from the starting values, not added to the running gains, so level-ups already
    // played aren't counted twice: from 5 to 8 gives 3.
    levelUpCount = level - startLevel;
    exp = static_cast<float>(intOf(after, "LEVEL_EXP"));
    // Needs the new level set first, as the need depends on it.
    nextExp = nextExpAt(level);
    vocal = intOf(after, "VOCAL");
    perform = intOf(after, "PERFORM");
    visual = intOf(after, "VISUAL");
    vocalGain = vocal - startVocal;
    performGain = perform - startPerform;
    visualGain = visual - startVisual;
    updateLabels();
    Manager::stopMeterSE();
}

void NodeGameLessonResult::onClose(Ref*) {
    // Holds the panel alive while the owner handles the event, in case it lets go of the panel, so
    // that removeFromParent still has a valid object.
    RefPtr<NodeGameLessonResult> keep(this);
    Manager::playSE("se_btn_positive", true);
    // The panel can be closed in the middle of a fill, when the meter sound is still playing.
    Manager::stopMeterSE();
    if (ownerBase) ownerBase->eventFromView("onCloseLessonResult", nullptr);
    removeFromParent();
}

// ============================================================================ announcements

void NodeGameLessonResult::showLvUpImage() { announce(lvUpImage, lvUpImageColor, false); }
// These two play the sound and return to the colour the picture has at the call; the level-up one
// is silent and uses the stored colour.
void NodeGameLessonResult::showSkillLvUpImage() { announce(skillUpImage, skillUpImage->getColor(), true); }
void NodeGameLessonResult::showLvMaxUpImage() { announce(lvMaxUpImage, lvMaxUpImage->getColor(), true); }

// Blinks the picture for 0.8 seconds, throws it up to three times its size with a burst of
// particles, then shrinks it back in 0.2. It stays visible afterwards.
void NodeGameLessonResult::announce(Sprite* image, const Color3B& back, bool sound) {
    if (sound) Manager::playSE("se_mission_clear", true);
    const Color3B black(0, 0, 0);
    std::vector<FiniteTimeAction*> steps{DelayTime::create(0.0f), Show::create()};
    // Eight tints of 0.1 seconds each; the last is back, so the picture ends in its own colour.
    for (const Color3B& colour : {black, back, black, back, black, back, Color3B(1, 1, 1), back})
        steps.push_back(TintTo::create(0.1f, colour));
    // Spawn starts the particles at the same moment as the jump in size, which is short enough to
    // look instant.
    steps.push_back(Spawn::create({CallFunc::create([this, image] {
                                       lessonparts::addParticles(this, "particle/game_score.plist",
                                                                 image->getPosition(), 2);
                                   }),
                                   ScaleTo::create(0.000001f, 3.0f)}));
    steps.push_back(ScaleTo::create(0.2f, 1.0f));
    image->runAction(Sequence::create(steps));
}
