// NodeGameLessonEvolveList: the evolve panel. The base card (DataUser::selectedLessonCharaId)
// evolves with two other owned copies of the same card, which are given up: its "STATUS" becomes
// 1, its four stats rise by the master row's "EVO_*_UP", its level cap becomes the evolved cap of
// its rarity and its affection starts again from 0.
//
// Candidates are listed only while the base card's "LOVE" reaches the master row's plain
// "SINMITSU_MAX": every other cached card of the same "CHARA_ID", in list order (team members and
// favourites greyed). Exactly two must be chosen; the first and second partner are the order in
// DataUser::lessonPartnerIds, not the numbers on the frames. The status frame shows the current
// values, or with two partners chosen the evolved ones.
//
// The evolve is stored in one batch, the card first: the partners are deleted only with a stored
// card; otherwise nothing is written or posted and the save-failure notice shows. The log of the
// two partners (reason 4) goes to the server after the batch; its completion leads through the
// scene to the animation. For scripts the back button is named "onBack", the start button "onStart".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Menu;
class MenuItemImage;
class Sprite;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

class NodeCommonCharaButton;
class NodeCommonSlider;
class SelectionOrderObj;

class NodeGameLessonEvolveList : public BaseNode {
public:
    // List geometry.
    static constexpr int kRowsPerColumn = 3;
    static constexpr float kColumnWidth = 134.0f;
    static constexpr float kRowHeight = 124.0f;
    static constexpr float kTopMargin = 10.0f;
    static constexpr float kViewWidth = 540.0f;
    static constexpr float kViewHeight = 390.0f;
    static constexpr float kViewScale = 0.84f;
    static constexpr float kButtonSize = 114.0f;
    static constexpr int kPartnerCount = 2;
    // The confirmation pop-up's layer.
    static constexpr int kConfirmPopupTag = 99999994;

    static NodeGameLessonEvolveList* createWithParent(Base* owner);

    NodeGameLessonEvolveList();
    ~NodeGameLessonEvolveList() override;
    bool init() override;
    // "onBack" (after the panel's own slide-out) sends "backToCharaListFromEvolve" to the scene;
    // "onCommonCharaTap" chooses or releases the tapped candidate; every other name is ignored.
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setUpList();
    void checkIconEnable(NodeCommonCharaButton* button, const Record& row);
    void setBaseCharaInfo();
    void onBack(engine::Ref* sender);
    // The start button: the checks, then the confirmation pop-up.
    void onSalePopup(engine::Ref* sender);
    void onDmy(engine::Ref* sender);
    void doEvolve();
    // The list's scroll listener: the slider follows the list.
    void onListScrolled();

    // The candidates' buttons, in list order.
    const std::vector<NodeCommonCharaButton*>& candidateButtons() const { return buttons_; }

    // ---- members ----
    Record baseUserCharaData;
    Record baseCharaMasterData;
    RecordList evolveCandidates;
    bool canEvolve = false;
    std::vector<int> partyCharaIds;
    std::unique_ptr<SelectionOrderObj> selectionOrder;
    engine::Sprite* statusFrame = nullptr;
    engine::Menu* startButton = nullptr;
    engine::Node* listContainer = nullptr;
    engine::ui::ScrollView* listView = nullptr;
    NodeCommonSlider* slider = nullptr;
    // The status frame's two layers (one of them shows).
    engine::Node* currentStatusLayer = nullptr;
    engine::Node* evolvedStatusLayer = nullptr;

    // The panel's content layer (the panel base's contentLayer).
    engine::Node*& baseLayer = contentLayer;

private:
    void onCandidateTap(NodeCommonCharaButton* button);
    void setStartButtonPicture();
    void openConfirmPopup();
    void closeConfirmPopup(bool evolve);
    // A card button of an owned row with its stars, key, status strip, badges and level text.
    NodeCommonCharaButton* makeCardButton(const Record& row, float size);
    std::vector<NodeCommonCharaButton*> buttons_;
    void onFirstEnter() override;
};
