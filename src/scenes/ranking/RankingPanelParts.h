// Small parts shared by the cheer ranking panels.
#pragma once

#include <functional>
#include <string>

#include "data/Record.h"
#include "platform/Geometry.h"
#include "platform/Node.h"

class Base;
class BaseNode;

namespace engine {
class Label;
class Layer;
class LayerColor;
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace engine

namespace rankingparts {

// A button of its picture (the same when pressed), named after it ("btn_reward") so scripts can
// tap it.
engine::MenuItemImage* pictureButton(const std::string& picture, const std::function<void(engine::Ref*)>& callback);
// The button alone in a menu at that position.
engine::Menu* buttonMenu(engine::MenuItemImage* item, const engine::Vec2& position);
// The picture, or an empty sprite when it is missing.
engine::Sprite* pictureOrEmpty(const std::string& path);
// A transparent layer of the visible size that swallows every touch at priority -1, added to the
// panel, with the panel's content layer inside it (also kept as panel->contentLayer).
engine::Layer* addBlockingContent(BaseNode* panel);
// The navigation events a ranking panel passes on to its owning scene ("gotoRankingBanner",
// "gotoRankingChara", "gotoRankingCharaChange", "gotoRankingGroup", "gotoRankingGroupChange",
// "showRankingSearch", "onGetCheersEventRankingCharaComplete"): true when the event is one of
// them (and was passed on).
bool passNavigation(BaseNode* panel, const std::string& event);
// The ranking of the player's favourites from the first: DataUser::rankingCharaViewMode (or, for
// groups, rankingGroupViewMode) 2, rankingGirlId (rankingGroupId) -1, rankingPage 1; the panel
// slides out with "gotoRankingChara" ("gotoRankingGroup").
void openFavourites(BaseNode* panel, bool groups);
// The list-mode buttons of the ranking panels: "se_btn_positive" and the press effect, then by the
// sender's tag 1 the favourite idols, 2 the favourite groups, 3 "showRankingSearch" to the panel
// itself. Answers the tag.
int listMode(BaseNode* panel, engine::Ref* sender);
// An idol's name under a pick button or in a record cell: bold 18, or 14 in a 100 x 50 box (up to
// two lines) once the text reaches 105 points.
engine::Label* idolNameLabel(const std::string& name);
// A one-by-one touch listener on the panel that takes every touch, swallows none and does nothing.
void addPassiveTouchListener(BaseNode* panel);

// The dimming of an event-period panel: a (30, 30, 30) layer of alpha 170 and the visible size at
// z 0, added once when shown and removed when hidden.
void setDimmed(BaseNode* panel, engine::LayerColor*& dimLayer, bool visible);

// A scene's panel: held before it enters (its entry may already send the events that address it),
// anchored and placed at the origin, added to the scene at the z order. Null is only held.
template <class T>
void attachPanel(engine::Node* scene, T*& slot, T* panel, int zOrder) {
    slot = panel;
    if (!panel) return;
    panel->setAnchorPoint(engine::Vec2::ZERO);
    panel->setPosition(engine::Vec2::ZERO);
    scene->addChild(panel, zOrder);
}
// Removes the panel with clean-up, when there is one, and forgets it.
template <class T>
void removePanel(T*& panel) {
    if (!panel) return;
    panel->removeFromParentAndCleanup(true);
    panel = nullptr;
}

// One step through the player's favourites (rows in the order given, the id under key) from the
// id shown, with DataUser::rankingListIndex as the step: none (an empty list) keeps the id; an id
// below 1 becomes the first favourite at position 1; otherwise the favourite after (step 1) or
// before (step -1) the shown one, wrapping from the last to the first (position 1) and back
// (position = count); an id not among them, or another step, stays. DataUser::rankingPage follows.
// Answers the id to show.
int stepFavourite(const RecordList& favourites, const char* key, int shown);
// Idols hidden from the album never stay favourites: their rows are written back with "FAVORITE"
// 0, all in one batch.
void dropHiddenFavourites();
// The downloaded icon of an idol ("image/chara/icon/info_pic/idol/img_idol%d.png") or a group
// ("image/chara/icon/info_pic/group/img_group%d.png"), or the plain file of number 0 when that
// icon is not there.
std::string iconPath(bool group, int id);
// A sprite of the icon, scaled to the width.
engine::Sprite* iconSprite(bool group, int id, float width);
// A friend request sent from a ranking row has completed: "endRequest" to the first panel when it
// exists and is visible, else (when the first does not exist) to the second when it is visible;
// then the scene's notice "フレンド申請が完了しました", whose OK sends nothing.
void confirmFriendRequest(Base* scene, BaseNode* first, BaseNode* second);
// The bonus information page of a ranking's "ID": 2 the monthly idol page (kind 1), 3 the monthly
// group page (kind 2), 1 none (0), any other kind 3.
int bonusKind(int rankingId);

}  // namespace rankingparts
