// NodeGameLessonResult: the pop-up that closes every change to one card in the lesson menu (a
// lesson with partners, a skill-level item lesson, an evolve with partners, a rare-up by item).
// It shows the card as it was (DataUser::lessonBaseBefore) and steps, frame by frame, towards the
// card as it is now (DataUser::lessonResult, with "RESULT_TYPE" and "GIRL_NO"): in lesson mode
// ("RESULT_TYPE" 0) the experience bar fills level by level with the level-up image at each level
// gained, then the skill level rises with its own image; in evolve mode (1 and 2) the level cap
// rises and the four status values count up. A touch cuts the lesson's experience part short; OK
// closes the pop-up in every phase with "onCloseLessonResult" to the scene (the button is named
// "onClose" for scripts). It writes nothing.
//
// Every count is in frames (60 a second), never in elapsed time. A bar whose divisor is 0 (an
// experience need of 0, an affection cap of 0) is drawn full, as at the cap.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "platform/Geometry.h"

namespace engine {
class Label;
class Sprite;
class Touch;
}  // namespace engine

// A row of labels laid out from an origin: the first at the origin, each further one at the
// previous one's x plus its width.
struct LabelRow {
    engine::Vec2 origin;
    std::vector<engine::Label*> labels;
    void layout();
};

class NodeGameLessonResult : public BaseNode {
public:
    enum Phase {
        kWait = 0,
        kExpFill = 1,
        kLevelUp = 2,
        kSkillCheck = 3,
        kSkillUp = 4,
        kLevelCapCheck = 5,
        kLevelCapRise = 6,
        kStatusCount = 7,
        kDone = 8
    };
    static constexpr int kWaitFrames = 18;
    static constexpr int kImageFrames = 60;
    static constexpr int kFillFrames = 60;
    static constexpr const char* kGainColour = "ff5a98";

    static NodeGameLessonResult* createWithParent(Base* owner);

    bool init() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setListener();
    void updateLabels();
    bool onTouchBegan(engine::Touch* touch);
    void showLvUpImage();
    void showSkillLvUpImage();
    void showLvMaxUpImage();
    void onClose(engine::Ref* sender);
    void onEnd() {}

    bool evolveMode() const { return resultType != 0; }

    int phase = kWait;
    int phaseFrames = 0;
    int resultType = 0;
    int charaId = 0;
    Record charaMaster;
    int status = 0;
    int startLevel = 0;
    int level = 0;
    int maxLevel = 0;
    float exp = 0.0f;
    int nextExp = 0;
    float expStep = 0.0f;
    int life = 0, vocal = 0, perform = 0, visual = 0;
    int startVocal = 0, startPerform = 0, startVisual = 0;
    engine::Color3B lvUpImageColor;
    int love = 0;
    int skillLevel = 0;
    int skillId = 0, skillSubId = 0;
    Record skillRecord;
    std::string skillDetail;
    std::string captainSkillName, captainSkillDetail;
    int charaType = 0;
    std::string charaName;
    int charaRare = 0;
    int loveMax = 0;

    int levelUpCount = 0;
    int maxLevelGain = 0;
    LabelRow levelRow;
    engine::Rect expBarRect{288, 379, 150, 15};
    engine::Sprite* expBar = nullptr;
    LabelRow remainingRow;
    int lifeGain = 0;
    LabelRow lifeRow;
    int vocalGain = 0;
    LabelRow vocalRow;
    int performGain = 0;
    LabelRow performRow;
    int visualGain = 0;
    LabelRow visualRow;
    int shownSkillLevel = -1;
    int skillGain = 0;
    LabelRow skillRow;
    engine::Label* skillDetailLabel = nullptr;
    engine::Sprite* lvUpImage = nullptr;
    engine::Sprite* skillUpImage = nullptr;
    engine::Sprite* lvMaxUpImage = nullptr;

private:
    void stepExpFill();
    void finishLevelUp();
    void skip();
    int nextExpAt(int shownLevel) const;
    void announce(engine::Sprite* image, const engine::Color3B& back, bool sound);
    void onFirstEnter() override;
};
