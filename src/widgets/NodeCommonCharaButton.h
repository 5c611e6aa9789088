// NodeCommonCharaButton: the square icon of one idol card, the most used widget of the game.
//
// Three kinds, fixed at creation:
//   0  owned card (createWithParent): frame background, icon and frame front, loaded only once the
//      button's screen x lies strictly inside the visible width (a long list loads what it shows);
//   10 master card (createMasterWithParent): frame, icon and rarity stars drawn at creation;
//   20 master card as card (createMasterWithParentAsCard): the small whole-card picture.
// A tap sends "onCommonCharaTap" (sender: the button) to the owner panel (BaseNode::parentNode,
// not owned); holding the finger on the
// icon for 18 frames plays "se_btn_positive" and opens the scene's card detail pop-up instead (the
// tap rule is NodeCommonTapRule). A disabled button sends no tap but still opens the pop-up.
//
// Optional parts: rarity stars, favourite mark, selection frames, a numbered selection frame and
// three strips (level text, status text, badges) that take turns by fading (the status cycle).
//
// Per frame, in this order: the status cycle, the deferred pictures, the long-press timer.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "widgets/NodeCommonTapRule.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class NodeCommonCharaButton : public BaseNode {
public:
    // Kinds.
    static constexpr int kKindUserChara = 0;
    static constexpr int kKindMasterChara = 10;
    static constexpr int kKindMasterCharaAsCard = 20;
    // Child tags.
    static constexpr int kTagFavorite = 88888886;
    static constexpr int kTagSelected = 88888888;
    static constexpr int kTagSelectedOrder = 88888885;
    static constexpr int kTagLevelStrip = 88888877;
    static constexpr int kTagLevelLabel = 88888878;
    static constexpr int kTagStatusStrip = 88888880;
    static constexpr int kTagStatusLabel = 88888879;
    static constexpr int kTagBadgeStrip = 88888881;
    static constexpr int kTagStripFade = 88888876;  // the status cycle's fades, on the strips
    static constexpr int kTagBadge1 = 88888882;  // then 88888883, 88888884
    // Tags of the whole-card pictures' children.
    static constexpr int kTagCardArt = 1;
    static constexpr int kTagCardFrame = 2;
    // Status cycle.
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr int kTextTurnFrames = 225;
    static constexpr int kTextFadeOutFrame = 195;
    static constexpr int kBadgeTurnFrames = 105;
    static constexpr int kBadgeFadeOutFrame = 75;

    // Owned card by ids: the master row (DataMaster::getCharaData) and the owned-card row
    // (DataUser::userChara_get), then the record form.
    static NodeCommonCharaButton* createWithParent(Base* scene, BaseNode* owner, int masterCharaId, int userCharaId,
                                                   float size = 98);
    // Owned card by records (master "ID", "TYPE", "RARE"; owned "ID", "STATUS").
    static NodeCommonCharaButton* createWithParent(Base* scene, BaseNode* owner, Record master, Record user,
                                                   float size = 98);
    static NodeCommonCharaButton* createMasterWithParent(Base* scene, BaseNode* owner, int masterCharaId,
                                                         float size = 98);
    static NodeCommonCharaButton* createMasterWithParentAsCard(Base* scene, BaseNode* owner, int masterCharaId,
                                                               float size = 98);

    // The large whole-card picture: the shadow (kind 100) with the standing art (tag 1), the rarity
    // frame "image/chara/card640/card_rare%d%s.png" ("rev" for status 1; tag 2) and the glint, all
    // with anchor (0, 1) at (0, 625). Parts whose picture is missing are empty pictures.
    static engine::Sprite* createCardWithShadow(int masterCharaId, int status);
    // The small whole-card picture: shadow (kind 101), small art (untagged) and the frame
    // "image/chara/card160/card_rare%d%s.png" (tag 2) at (0, 250); no glint.
    static engine::Sprite* createCardWithShadowMini(int masterCharaId, int status);

    ~NodeCommonCharaButton() override;
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    // The start values of the factories.
    void initValues();

    // ---- operations for owners ----
    void showRareImg();
    void showRareImg(int stars);
    void setFavoriteIcon(bool favorite);
    void setCharaSelected(bool selected);
    void setCharaSaleSelected(bool selected);
    // Keeps a numbered frame that is already shown (owners unset it first to change the picture).
    void setCharaSelectedOrder(int order);
    void unsetCharaSelectedOrder();
    void setEnable();
    void setDisable(int unused);
    // The level, status and badge strips (owned cards). The strip operations below do nothing
    // on a button without strips.
    void setStatusUi();
    void setLvText(const std::string& text);
    void setStatusText(const std::string& text);
    void setBadgeVisible(bool badge1, bool badge2, bool badge3);
    void startStatusBlighting();
    // Runs `cycles` frames of the status cycle at once and steps its fades `steps` frames of dt
    // (one fewer than the cycles when the frame's own action step is still to come), so a button
    // made after the others of its grid stands where theirs do.
    void advanceStatusCycle(int cycles, int steps, float dt);
    void setBadgeChangeEnable(bool enable);
    // Master kind (album): a badge strip with only the flagged badges; no cycle runs for it.
    void setBadge(bool badge1, bool badge2, bool badge3);

    // ---- members ----
    int buttonKind = kKindUserChara;
    float iconSize = 98.0f;
    int masterCharaId = 0;
    int userCharaId = 0;
    bool isSelected = false;
    bool isEnabled = true;
    bool toShowFavoriteBtn = false;
    int selectedOrder = -1;
    bool isProfileMemberChange = false;
    Record masterRecord;
    Record userRecord;
    bool needsLaterSetUp = false;
    NodeCommonTapRule tapRule;  // longTapTimer, isTouching, touchStart
    int statusCycleState = 0;   // 0 idle, 99 restart, 1 status text, 2 level text, 10 badges
    int statusCycleCount = 0;
    bool hasStatusText = false;
    bool isBadgeChangeDisabled = false;
    bool badgeVisible[3] = {false, false, false};
    engine::Sprite* frameBackground = nullptr;
    engine::Node* charaIcon = nullptr;  // the hit area
    engine::Sprite* frameFront = nullptr;
    engine::Node* levelStrip = nullptr;
    engine::Node* statusStrip = nullptr;
    engine::Node* badgeStrip = nullptr;
    engine::Label* levelLabel = nullptr;
    engine::Label* statusLabel = nullptr;

private:
    static NodeCommonCharaButton* make(Base* scene, BaseNode* owner, int kind, float size);
    void buildOwnedPictures();
    void buildMasterPictures();
    void buildMasterAsCardPicture();
    void laterSetUp();
    void runStatusCycle();
    void onLongPress();
    void onTouchBegan(const engine::Vec2& point);
    void onTouchEnded(const engine::Vec2& point);
    void addSelectionFrame(float scale);
    void restartCycleUnlessIdle();
    engine::Node* makeTextStrip(int tag, int labelTag, engine::Label** label);
    bool listening_ = false;
};
