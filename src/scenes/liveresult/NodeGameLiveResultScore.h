// NodeGameLiveResultScore: the first page of the live result. It shows the song that was played
// (disc, title, group, difficulty, attribute and autoplay mark), the judgement counts, the longest
// combo and the score as count-ups that start 12 frames apart (score first, combo last), and the
// player's earlier high score. Once the numbers have settled it flashes the full-combo and
// high-score marks and brings in the rank badge, each once, with its sound and burst; when all
// seven count-ups have ended it adds the OK button.
//
// OK sends "gotoResultMission" at once (no slide: the page stays visible under the missions page);
// at tutorial sub-step 1 it first shows the tutorial message, whose "onTutorialNext" slides the
// page out with "gotoResultMission". While the page's nodes slide OK does nothing.
//
// step: 0 counting, 999 OK shown, -1 leaving.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class LayerColor;
class Menu;
class Sprite;
}  // namespace engine

class NodeCommonCustomLabel;

class NodeGameLiveResultScore : public BaseNode {
public:
    static constexpr int kOkItemTag = 1;
    static constexpr int kTutorialTag = 66666666;
    static constexpr float kTitleWidth = 440.0f;
    static constexpr float kDiscWidth = 280.0f;

    static NodeGameLiveResultScore* createWithParent(Base* scene);
    static NodeGameLiveResultScore* create();

    void onEnter() override;
    void update(float dt) override;
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    // The OK button's handler.
    void gotoNext(engine::Ref* sender);
    // The song row the live played from, by DataUser::liveType (and the event kind for event songs).
    static Record songRecord();

    // ---- members ----
    int perfectCount = 0;
    int greatCount = 0;
    int goodCount = 0;
    int badCount = 0;
    int missCount = 0;
    int combo = 0;
    int score = 0;
    int rank = 0;
    int highScore = 0;
    bool isFullCombo = false;
    bool isHighScore = false;
    Record musicRecord;
    int musicType = 0;

    int step = 0;
    bool fullComboShown = false;
    bool highScoreShown = false;
    bool rankShown = false;
    std::string rankSound;
    // PERFECT, GREAT, GOOD, BAD, MISS, combo, score.
    std::vector<NodeCommonCustomLabel*> countLabels;
    NodeCommonCustomLabel* comboLabel = nullptr;
    NodeCommonCustomLabel* scoreLabel = nullptr;
    engine::LayerColor* baseLayer = nullptr;
    engine::Sprite* scoreFrame = nullptr;
    engine::Sprite* sparkle = nullptr;
    engine::Sprite* fullComboMark = nullptr;
    engine::Sprite* highScoreMark = nullptr;
    engine::Sprite* rankBadge = nullptr;
    engine::Menu* okMenu = nullptr;

private:
    void showMark(engine::Sprite* mark);
    void showBadge();
};
