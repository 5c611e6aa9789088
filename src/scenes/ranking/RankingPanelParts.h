// Small parts shared by the cheer ranking panels.
#pragma once

#include <functional>
#include <string>

#include "platform/Geometry.h"

class BaseNode;

namespace engine {
class Label;
class Layer;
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

}  // namespace rankingparts
