// NodeGameLessonUseItem: trains one owned card, the base card (DataUser::selectedLessonCharaId),
// with sub items instead of partner cards. The mode is the sub-item kind of
// DataUser::lessonItemUseMode: 3 raises the card's skill level by the chosen units' "VALUE" (at
// most 10, 1 to 11 units, coins per unit); 8 evolves the card with one rare-up item of its rarity
// (no coins).
//
// The grid holds one icon per owned piece of every offered item (units, in "ORDER"); a tap chooses
// or drops a unit (DataUser::lessonPartnerIds holds the chosen units' indexes in the order chosen)
// and rebuilds the status frame. The start button checks the choice and asks for the confirmation
// whose "onUseItemFromLesson" the scene hands back; doEvolve then stores the card, the coins and
// the items in one batch, leaves the card before and after in DataUser::lessonBaseBefore and
// DataUser::lessonResult, and asks the scene for the animation. When the card cannot be stored,
// nothing is written or taken, the choice stays and the save-failure notice shows. For scripts the
// back, start and cancel-all buttons are named "onBack", "onStart" and "onCancel".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"

class NodeCommonItemButton;
class NodeCommonSlider;
class SelectionOrderObj;
namespace engine {
class Label;
class Layer;
class Sprite;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

class NodeGameLessonUseItem : public BaseNode {
public:
    static constexpr int kSkillMode = 3;
    static constexpr int kRareUpMode = 8;
    static constexpr int kMaxSkillLevel = 10;
    static constexpr float kWindowWidth = 540;
    static constexpr float kWindowHeight = 415;

    static NodeGameLessonUseItem* createWithParent(Base* owner);
    ~NodeGameLessonUseItem() override;

    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setUpList();
    void setBaseCharaInfo();
    void updateLabels();
    void setTotalCostLabel();
    void onSalePopup(engine::Ref* sender);
    void doEvolve();
    void onBack(engine::Ref* sender);
    void onCancel(engine::Ref* sender);
    void onDmy(engine::Ref* sender);

    bool skillMode() const { return mode == kSkillMode; }
    // The scroll share the slider shows: 0 for a list no wider than its window.
    float sliderValue() const;

    int mode = kSkillMode;
    Record baseChara;
    Record baseMaster;
    RecordList units;
    int maxSelect = 11;
    std::unique_ptr<SelectionOrderObj> order;

    engine::Node* listContent = nullptr;
    engine::ui::ScrollView* listView = nullptr;
    NodeCommonSlider* slider = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Label* costLabel = nullptr;
    engine::Sprite* statusFrame = nullptr;
    engine::Layer* statusView = nullptr;
    engine::Layer* preview = nullptr;
    engine::Sprite* statusBar = nullptr;
    engine::Sprite* previewBar = nullptr;
    std::vector<NodeCommonItemButton*> icons;

private:
    void onItemTap(NodeCommonItemButton* icon);
    // The coins and the skill levels one unit adds (the skill-level mode's bookkeeping).
    void unitWorth(int unit, int& coins, int& value) const;
    void notice(const std::string& title, const std::string& message);
    void buildStatusView(int cap, int next);
    void buildSkillPreview(int next);
    void buildRareUpPreview(int cap, int evolvedCap, int next);
    void onFirstEnter() override;
};
