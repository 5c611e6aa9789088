// NodeCommonFriendButton: the player button, the icon of another player's leader card in its
// attribute and rarity frame, made from that player's summary (a server user entry or a ranking
// row). A tap (NodeCommonTapRule) sends "onFriendTap" to the owner panel; in direct-profile mode a
// transparent menu item over the icon takes the touches that fall on it and opens the profile.
//
// Leader card: "LEADER_CHARA_ID" / "LEADER_CHARA_STATUS", else (id 0 or absent) "lcharaid" /
// "lcharastatus". A missing icon picture falls back to "image/another/icon_noget.png".
// The pictures are built when the button enters a running scene.
#pragma once

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "widgets/NodeCommonTapRule.h"

namespace engine {
class Sprite;
}  // namespace engine

class NodeCommonFriendButton : public BaseNode {
public:
    static constexpr int kTagDirectProfile = 5;  // the direct-profile menu (z 5)

    static NodeCommonFriendButton* createWithParentNode(Base* scene, BaseNode* owner, Record player, float size);
    ~NodeCommonFriendButton() override;

    void onEnter() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // A transparent square item of iconSize over the icon; lifting the finger inside it calls
    // showProfile.
    void setTouchDirectProfile();
    // After the tutorial only, and only while the scene shows no profile: "se_btn_positive" and
    // Base::showProfilePopup with "userid", "userrank", "username", "lcharaid", "lcharastatus".
    void showProfile();

    // The leader card of a player summary, as the button reads it.
    static int leaderCharaId(const Record& player);
    static int leaderCharaStatus(const Record& player);
    // The profile record of a player summary (upper-case keys when "USER_ID" is non-empty text).
    static Record profileRecord(const Record& player);

    float iconSize = 54.0f;
    Record playerRecord;
    NodeCommonTapRule tapRule;  // longTapTimer, isTouching, touchStart
    engine::Node* iconHolder = nullptr;
    engine::Sprite* frameBackground = nullptr;
    engine::Sprite* charaIcon = nullptr;  // the hit area
    engine::Sprite* frameFront = nullptr;

private:
    void setUp();
    void onTouchEnded(const engine::Vec2& point);
};
