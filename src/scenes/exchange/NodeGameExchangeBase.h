// NodeGameExchangeBase: the exchange panel of the card exchange scene. Step 1 picks the wanted
// card (the idol in the picker, then one of her exchangeable cards in the list that slides in,
// then OK); step 2 opens the material list; the exchange button, lit exactly when as many
// materials are chosen as the wanted card requires, confirms and runs the exchange.
//
// An exchangeable card is a master card row whose "EXCHANGE_FLAG" is above 0; the flag is also the
// number of owned cards it takes. The exchange (doExchange) stores the new card and deletes the
// materials in one player-data operation; only once that is stored are the deleted cards and the
// exchange logged with the game server, one after the other, and then the scene replaces the
// panel by the animation. The panel stays busy (ignores its buttons) from the confirmation until
// it is gone; a save that failed leaves everything as it was, the panel usable and the
// save-failure notice on screen.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Label;
class MenuItemImage;
class Node;
class Sprite;
namespace ui {
class Layout;
}  // namespace ui
}  // namespace engine

class GameExchangeScene;

class NodeGameExchangeBase : public BaseNode {
public:
    static constexpr int kStep1MenuTag = 999;
    static constexpr int kPointerTag = 9;
    static constexpr int kWantedPictureTag = 1;
    // The width of the wanted card's picture on the step-1 frame, in the picture's own points.
    static constexpr float kWantedPictureWidth = 448.61f;
    static constexpr int kIconSlots = 6;

    static NodeGameExchangeBase* createWithParent(Base* scene);

    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void showBaseCardList();
    void updateSozaiInfo();
    void doExchange();
    void showExchangeInfo();

    // Button handlers (the sender is the pressed item).
    void onShowGirlSearchPopup(engine::Ref* sender);
    void onShowGirlSearchPopupFromList(engine::Ref* sender);
    void onBaseCardSelected(engine::Ref* sender);
    void onSozaiSelectBtn(engine::Ref* sender);
    void onExchange(engine::Ref* sender);
    void onCancel(engine::Ref* sender);

    // ---- members, in declaration order ----
    bool busy = false;
    engine::Node* choiceFrame = nullptr;
    engine::ui::Layout* cardContainer = nullptr;
    engine::MenuItemImage* step1Frame = nullptr;
    engine::MenuItemImage* step2Frame = nullptr;
    engine::Node* iconLayer = nullptr;
    engine::MenuItemImage* exchangeButton = nullptr;
    engine::Label* countLabel = nullptr;
    int shownGirlId = 0;
    int wantedCharaId = 0;
    int requiredCount = -1;
    int phase = 0;
    RecordList charaTable;

private:
    GameExchangeScene* scene() const;
    void setPointers(bool step1, bool step2);
    void onSetSearchGirl();
    void onWantedCardTap(engine::Ref* sender);
    void onPostDeletedCharaComplete();
    void showTutorialPage();
};
