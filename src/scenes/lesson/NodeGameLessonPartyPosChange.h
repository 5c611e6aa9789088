// NodeGameLessonPartyPosChange: the pop-up that rearranges the seven members of team
// DataUser::selectedPartyId by dragging their icons (NodeMovableChara) onto each other's places.
// The card in place 0 is the leader; the pop-up shows its leader skill while the player arranges.
//
// Touches (on the dimmed layer, which swallows every touch the buttons do not take): a touch that
// begins within 50 points of an icon picks it up (drawn over the others); while it moves, the
// icon follows the finger and the first other icon in list order that holds another place, lies
// within 50 points of the finger and is not flying takes the dragged icon's place (flying there
// over 0.1 s, not exchanged again before it lands; one exchange per move). When the touch ends or
// is cancelled every icon flies back to its place's point (0.1 s) and the labels show the leader
// skill of the icon in place 0.
//
// The decision writes "CHARA_ID_1" to "CHARA_ID_7" by place (nothing else of the team), then
// sends "updateParty" and "backToPartyTopFromPosChange" to the scene; the cancel writes nothing.
// The scene removes the pop-up, so its busy flag is never cleared. For scripts the cancel and
// decision buttons are named "onBack" and "onChange".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Label;
class Layer;
class Sprite;
class Touch;
}  // namespace engine

class NodeGameLessonPartyPosChange;

// The points of places 0 to 7 (all at y 330): the leader's in the middle, the others to the
// right and to the left by turns, 122 apart. Place 7 is not used.
extern const std::array<engine::Vec2, 8> changePos;

// One member's icon.
class NodeMovableChara : public BaseNode {
public:
    static NodeMovableChara* create();
    static NodeMovableChara* createWithParent(BaseNode* owner, int userCharaId, int charaId, int type, int rare,
                                              int status);
    bool init() override;
    void onEnter() override;
    void initValues();
    // The frame background, the card picture (cardImage) and the frame front.
    void setUpUi();

    int userCharaId = 0;
    int charaId = 0;
    int type = 0;
    int rare = 0;
    int status = 0;
    int isDragging = 0;
    int slot = 0;
    bool isMoving = false;
    BaseNode* owner = nullptr;  // not owned
    engine::Sprite* cardImage = nullptr;
};

class NodeGameLessonPartyPosChange : public BaseNode {
public:
    static constexpr float kPickUpDistance = 50.0f;

    static NodeGameLessonPartyPosChange* createWithParent(Base* owner);
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void setUpUi();
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void setLeadetSkill(int index);
    void onChange(engine::Ref* sender);
    void onBack(engine::Ref* sender);

    Record team;
    std::vector<NodeMovableChara*> icons;  // children of the pop-up's layer
    engine::Label* skillNameLabel = nullptr;
    engine::Label* skillDetailLabel = nullptr;

private:
    // The icon's flight to the point of its place; isMoving ends with it.
    static void flyHome(NodeMovableChara* icon, bool eased);
    void onFirstEnter() override;
};
