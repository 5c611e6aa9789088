// NodeGameGachaIntroduction: the featured-card pager of a gacha tab page. The featured cards are
// the rows of the gacha's sheet whose "TOP" is 1, in sheet order (one row A gives the entries
// A, A, A; two rows A, B give A, B, A, B; three or more, or none, stand as they are). Entry
// currentIndex shows on the left, the next one large in the middle (its page dot lit), the one
// after on the right, the others tiny behind the middle.
//
// Turns: the arrows, a touch moved more than 50 points from where it began (every move event
// asks again while the finger stays beyond), and by itself after 180 idle frames. Each turn is a
// 0.2 s animation; a turn asked while one runs (isMoving) is refused with no sound and no reset.
// Every touch began or moved, every turn and every automatic turn restarts the idle count. A
// turn plays "se_swipe" only while soundEnabled. With no entries nothing is divided by their
// number: turns change nothing that can be seen.
//
// The character overlay (a frame with one entry's card details, a close button and a dim layer
// beneath the pager) is built hidden; setInfoVisible shows or hides it and setCenterCharaInfo
// fills it. Its close button sends "onCloseInfo" to the owner and then to the parent panel.
#pragma once

#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "platform/Geometry.h"

namespace engine {
class LayerColor;
class MenuItemImage;
class Sprite;
}  // namespace engine

class NodeGameGachaIntroduction : public BaseNode {
public:
    static constexpr int kIdleFramesForTurn = 180;
    static constexpr float kTurnSeconds = 0.2f;
    static constexpr float kSwipeDistance = 50.0f;

    static NodeGameGachaIntroduction* createWithParent(Base* owner, BaseNode* parent, int gachaId);
    static NodeGameGachaIntroduction* create();

    bool init() override;
    void onEnter() override;
    void update(float delta) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setListener();
    void onLeft(engine::Ref* sender);
    void onRight(engine::Ref* sender);
    void setImgPosition(bool animated, bool unused);
    void setSoundEnable(bool enabled) { soundEnabled = enabled; }
    void setInfoVisible(bool visible);
    void setCenterCharaInfo(int index);
    void onInfoClose(engine::Ref* sender);

    // ---- members, in this order ----
    int gachaId = 0;
    BaseNode* parentPanel = nullptr;
    bool soundEnabled = false;
    bool isMoving = false;
    int idleFrames = 0;
    int entryCount = 0;
    int currentIndex = 0;
    std::vector<engine::Sprite*> cardSprites;
    std::vector<engine::Sprite*> dotOnSprites;
    std::vector<engine::Sprite*> dotOffSprites;
    engine::Vec2 leftPos;
    engine::Vec2 centerPos;
    engine::Vec2 rightPos;
    engine::Vec2 backPos;
    RecordList featuredRows;
    engine::Sprite* infoFrame = nullptr;
    engine::MenuItemImage* infoCloseButton = nullptr;
    engine::Vec2 touchStart;
    engine::LayerColor* infoDimLayer = nullptr;

private:
    // The slot of entry i in the current turn: 0 left, 1 middle, 2 right, any other behind.
    int slotOf(int i) const;
    bool turn(int step);
};
