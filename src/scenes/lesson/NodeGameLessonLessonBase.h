// NodeGameLessonLessonBase: the lesson confirm panel. It trains the base card chosen in the card
// list (DataUser::selectedLessonCharaId) in one of two ways, chosen by its tabs:
//   0 partner cards  the partner list (the scene's second card list) fills the pending lesson
//                    (DataUser::lessonPartnerIds with the sums of coins, experience and luck);
//   1 lesson items   plus and minus buttons per lesson item (item system 3) step a used count
//                    within the stock; experience items add to DataUser::lessonExpTotal up to the
//                    experience the card still needs, skill items add to the item skill chance.
// The panel previews the trained card in its status frame (the current values and, while the
// lesson gives experience, the values after it, fading in turn), checks and confirms the lesson
// and runs it on the device (doLesson, in NodeGameLessonLessonRules.cpp).
//
// A lesson is stored in one batch, the card first: only a card that was stored lets the lesson
// take the coins, the partners and the items; otherwise nothing is written or posted, the pending
// lesson stays as it was and the save-failure notice shows. The log of the partners given up goes
// to the server after the batch (also when empty); its completion leads through the scene to
// gotoAnimation.
//
// Held buttons repeat from the per-frame update: a step at the touch, again 15 frames later and
// then every 3 frames.
//
// For scripts: the back button is named "onBack", the lesson button "onConfirmLesson", the tabs
// "tab0" and "tab1", the partner frame (empty or filled) "onSozaiSelect".
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "platform/Geometry.h"

namespace engine {
class Label;
class MenuItemImage;
class Sprite;
namespace ui {
class ScrollView;
class Widget;
}  // namespace ui
}  // namespace engine

class NodeGameLessonLessonBase : public BaseNode {
public:
    // Tabs (also the tags of their buttons).
    static constexpr int kTabCards = 0;
    static constexpr int kTabItems = 1;
    // The partner frame's fixed slots (rows of four, three and four) and the icon width.
    static constexpr int kPartnerSlots = 11;
    static constexpr float kPartnerIconWidth = 98.0f;
    // Item rows and their window.
    static constexpr float kItemRowHeight = 114.0f;
    static constexpr float kItemViewWidth = 497.0f;
    static constexpr float kItemViewHeight = 302.0f;
    // Hold-to-repeat: the counter starts here at the touch and steps on reaching the interval.
    static constexpr int kHoldStart = -12;
    static constexpr int kRepeatInterval = 3;

    static NodeGameLessonLessonBase* createWithParent(Base* owner);

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    // "onBack" goes to the scene as "backToCharaListFromLessonBase"; "onLessonSozaiSelect" goes to
    // the scene unchanged; other names are ignored.
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setUpItemList();
    // Refills the status frame (made by the first call).
    void setBaseCharaInfo();
    // Refills the partner frame and the labels.
    void updateSozaiInfo();
    void updateLabels();

    // ---- buttons ----
    void onTabBtn(engine::Ref* sender);
    void onSozaiSelectBtn(engine::Ref* sender);
    void onBack(engine::Ref* sender);
    void onConfirmLesson(engine::Ref* sender);

    // ---- rules (NodeGameLessonLessonRules.cpp) ----
    void doLesson();
    // The skill-level chance of the chosen partners in percent, capped at 100 (rebuilds
    // DataUser::lessonSkillRateIds).
    float getSkillLvUpPercent();
    // The chance one lesson item of the kind adds (no cap of its own).
    float getLvKeisuByItem(int kind);
    // One step on the item of plusIndex (minusIndex).
    void usePlusItem();
    void useMinusItem();

    // Sent by the scene once the lesson's posts are done: the card list rereads the cards, the
    // animation opens, and the panel shows what is left.
    void gotoAnimation();
    // true: every experience plus button in its normal colour; false: grey. They stay pressable.
    void setPlusBtnsColor(bool normal);

    // ---- what the status frame shows (read by setBaseCharaInfo, and by tests) ----
    // The chance as the frame shows it: 0 without a skill or at skill level 10, else the tab's.
    float shownSkillChance();

    // ---- members, in order ----
    Record baseCharaData;
    Record baseCharaMasterData;
    engine::Label* coinLabel = nullptr;
    engine::Label* costLabel = nullptr;
    engine::Label* expLabel = nullptr;
    engine::Sprite* statusFrame = nullptr;
    engine::MenuItemImage* emptySozaiFrame = nullptr;
    engine::MenuItemImage* filledSozaiFrame = nullptr;
    engine::Node* sozaiIconLayer = nullptr;
    bool hasRareSozai = false;
    engine::MenuItemImage* cardsTabButton = nullptr;
    engine::MenuItemImage* itemsTabButton = nullptr;
    int tab = kTabCards;
    engine::Sprite* itemArea = nullptr;
    engine::ui::ScrollView* itemView = nullptr;
    engine::Node* itemContainer = nullptr;
    // One entry per lesson item, in master order: the master rows ("ID", "NAME"), the stock rows
    // ("ITEM_NUM", 0 for an item never owned), the effect rows ("EXP_VALUE", "SKILL_VALUE") and the
    // used counts. The lists always have the same length, so no count lies outside the items.
    RecordList lessonItems;
    RecordList itemStocks;
    RecordList itemEffects;
    std::vector<int> usedCounts;
    float itemSkillRate = 0.0f;
    int expCap = 0;
    int plusIndex = -1;
    int minusIndex = -1;
    int holdCounter = 0;
    int repeatInterval = kRepeatInterval;
    std::vector<engine::Node*> expPlusButtons;  // the pictures of the experience items' plus buttons
    engine::Color3B normalPlusColor;
    // The labels of the rows (stock, used count), by row.
    std::vector<engine::Label*> stockLabels;
    std::vector<engine::Label*> usedLabels;
    // The partner icons as placed (tests read their slots).
    std::vector<engine::Node*> sozaiIcons;
    // The status frame's two layers: the current values and, while the lesson gives experience,
    // the values after it (null otherwise).
    engine::Node* currentStatusLayer = nullptr;
    engine::Node* afterStatusLayer = nullptr;

    // The panel's content layer (the panel base's contentLayer).
    engine::Node*& baseLayer = contentLayer;

private:
    // The stock of row i.
    int stockOf(size_t i) const;
    // The touch phases of a row's plus or minus button: a step at once and the hold begins; the
    // hold ends at the lift (or cancel) and the preview shows the new values.
    void onItemTouchBegan(int row, bool plus);
    void onItemTouchEnded(bool plus);
    // Adds to the experience of the pending lesson without passing the int range.
    static void addExp(int amount);
    void onFirstEnter() override;
};
