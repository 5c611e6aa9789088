// NodeGameNormalRankingList: the per-song leaderboards over the live select scene (SceneRegistry
// panel "NodeGameNormalRankingList", z 999999999): a clear-count page (tab 0) and a high-score
// page (tab 1, shown first) of the song and difficulty in DataUser::musicRankingRequest, 20
// players a page, two to a line, the own line marked. The panel never talks to the server: it
// draws the page the game-server client holds when the host tells it "onHighScoreRankingUpdate" /
// "onClearCountRankingUpdate", and asks the host for other pages by events (the first clear-count
// tab tap "onClearCountRankingList", the arrows "on...RankingLeft/Right/Left2/Right2" and the
// jump button "on...RankingMyPage/Top"). Back slides out and sends "backToLiveSelectFromRanking".
// Buttons for scripts: "tab0", "tab1", "btn_back", and on a page "btn_left", "btn_right",
// "btn_left2", "btn_right2", "btn_ranking_change1" / "btn_ranking_change2".
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Layer;
class LayerColor;
class MenuItemImage;
class Node;
}  // namespace engine

class NodeGameNormalRankingList : public BaseNode {
public:
    static constexpr int kClearCountPage = 0;
    static constexpr int kHighScorePage = 1;
    static constexpr float kListWidth = 1040.0f;
    static constexpr float kListHeight = 408.0f;
    static constexpr float kLinePitch = 118.0f;

    static NodeGameNormalRankingList* createWithParent(Base* scene);
    static NodeGameNormalRankingList* create();
    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setUpHighScoreRankingList();
    void setUpClearCountRankingList();

    void onBack(engine::Ref* sender);
    void onTabBtn(engine::Ref* sender);
    void onLeft(engine::Ref* sender);
    void onRight(engine::Ref* sender);
    void onLeft2(engine::Ref* sender);
    void onRight2(engine::Ref* sender);
    void onMenu(engine::Ref* sender);

    // The current page ceil((offset + 1) / count) and the own page ceil(own / count), in single
    // precision; with a count below 1 page 1 and own page 0 (the jump then offers the own page).
    struct Pages {
        int page = 1;
        int own = 0;
    };
    static Pages pagesOf(int offset, int count, int own);
    // The list's height for n rows: 118 a line of two, at least 408.
    static float listHeight(int rows);

    engine::LayerColor* dimLayer = nullptr;
    bool firstClearCount = true;
    std::vector<engine::MenuItemImage*> tabButtons;
    std::vector<engine::Layer*> pages;
    Record music;
    int musicId = 0;
    int difficulty = 0;

private:
    void setUpList(int page);
    void addRow(engine::Node* container, const Record& row, int index, float height, bool highScore,
                const std::string& ownId);
    void sendPaging(engine::Ref* sender, const char* move);
};
