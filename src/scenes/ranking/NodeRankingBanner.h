// NodeRankingBanner: the top panel of the weekly and monthly ranking scene. On the left a vertical
// carousel of the rankings (one banner per master ranking-event row; one row is shown four times,
// two as a, b, a, b, three or more twice over), turned by the up and down buttons or a swipe of
// more than 50 points (once per touch; input during the 0.2 s move is ignored). On the right the
// prize winners of the centred ranking, chosen by its "ID" and DataUser::rankingSceneMode:
//
//   "ID" 1 weekly idols   current: the summary's WC rows   past: its WCB rows
//   "ID" 2 monthly idols  current: MC                       past: MCB
//   "ID" 3 monthly groups current: MG                       past: MGB
//
// A winner's row opens that idol's or group's ranking; the buttons under the list switch between
// current and past results ("onChangeShowMode": the scene rebuilds the panel around the same
// entry), open the bonus page of the monthly rankings and the favourites' rankings. The first
// three winners also show as icons on the banners of rows with "ALWAYS" 1.
//
// Buttons by name: "btn_back" (home), "btn_banner_up", "btn_banner_down", "btn_reward",
// "btn_pastresult", "btn_nowresult", "btn_vote"; the rows "row<k>" in the list.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Label;
class LayerColor;
class Sprite;
namespace ui {
class Layout;
class ScrollView;
}  // namespace ui
}  // namespace engine

class NodeRankingBanner : public BaseNode {
public:
    static constexpr float kSlotStep = 200.0f;
    static constexpr float kSwipeDistance = 50.0f;
    static constexpr float kRowPitch = 120.0f;

    static NodeRankingBanner* createWithParent(Base* owner, BaseNode* parent, int centred);
    ~NodeRankingBanner() override;

    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    // Puts every banner at its slot around the centred entry (moving it there over 0.2 s when
    // animated); nothing while a move runs.
    void setImgPosition(bool animated, bool unused);
    void setListData();
    void setUpList(bool unused);
    void onUp(engine::Ref* sender);
    void onDown(engine::Ref* sender);
    void setListener();
    void onChara(engine::Ref* sender);
    void onGroup(engine::Ref* sender);
    void onFavoriteList(engine::Ref* sender);
    void setSoundEnable(bool enable) { soundEnabled = enable; }
    void setInfoVisible(bool visible);
    void setSelectedEventInfo(int) {}

    // The prize winners of a ranking "ID" in a display mode (none for other ids).
    static RecordList rowsFor(int rankingId, int mode);
    // The "ID" of the centred entry (0 without entries).
    int centredId() const;

    // ---- members ----
    int centredIndex = 0;
    int modeAtBuild = 0;
    bool soundEnabled = true;
    bool isMoving = false;
    bool movedUp = false;
    bool isTracking = false;
    engine::Vec2 touchStart;
    int entryCount = 8;
    RecordList eventList;
    std::vector<engine::Sprite*> bannerSprites;  // in contentLayer, not owned
    // One slot per entry (slot 0 the centre, the last just above it).
    std::vector<engine::Vec2> slotPositions;
    RecordList listRows;
    bool isGroupList = false;
    RecordList girlList;
    RecordList groupList;
    engine::Sprite* framePicture = nullptr;
    engine::Label* periodLabel = nullptr;
    engine::ui::ScrollView* listView = nullptr;
    engine::ui::Layout* listContent = nullptr;
    std::vector<engine::Node*> bottomMenu;  // the buttons under the list, in contentLayer
    engine::LayerColor* dimLayer = nullptr;

protected:
    void onFirstEnter() override;

private:
    void addBannerIcons(engine::Sprite* banner, const Record& entry);
    void addRow(const Record& row, int index, float height);
    void addBottomButton(const std::string& picture, const engine::Vec2& position, const std::string& event);
    void choose(engine::Ref* sender, bool group);
};
