// One page of a point-event ranking as the score event and team score event lists draw it: the
// list frame, the players of the kept page two to a row in a scroll view (the own row by an exact
// match of "userid" with the player's "USER_ID"), the page number, the single and hundred-step
// arrows and the jump button (to the own page, or to the top).
#pragma once

#include <functional>
#include <string>

#include "data/Record.h"
#include "scenes/event/EventRules.h"

class Base;
class BaseNode;

namespace engine {
class Node;
class Ref;
}  // namespace engine

namespace eventranking {

inline constexpr int kPageNumberTag = 3;
inline constexpr int kJumpMenuTag = 4;

struct PageSpec {
    Record meta;
    RecordList rows;
    const char* ownRankKey = "pointranking";
    // The value of a row and its unit (" Pt" for points, none for high scores).
    const char* valueKey = "totaleventpoint";
    const char* unit = " Pt";
    const char* listFrame = "image/event/frame_ranking.png";
    float viewHeight = 424;
    int arrowTag = 10;
    int ownPageTag = 10;
    int topTag = 20;
    // Whether the jump button may lead to the own page at all (a team that is not the player's).
    bool ownPageAllowed = true;
    // The team icon of each row ("image/event/team_score/<event>/icon_team<teamid>.png"), when not 0.
    int teamIconEvent = 0;
    std::function<void(engine::Ref*)> onLeft, onRight, onLeft2, onRight2, onMenu;
};

// The event a paging button of the tag sends, "" for any other tag. Buttons "Left", "Right",
// "Left2", "Right2": tag 10 the point (member) page, 20 the high-score page; "Menu" (the jump
// button): 10 / 20 own page / top of the point page, 30 / 40 of the high-score page.
std::string pagingEvent(const std::string& button, int tag);
// "se_btn_positive", the press effect, then the button's paging event to the panel's owner.
void pressPaging(BaseNode* panel, engine::Ref* sender, const std::string& button);

// A ranking page's list window: a vertical scroll view without bounce, 1040 wide and viewHeight
// high, centred across at y 86, its white scroll bar always shown, holding the container from its
// top, at z 1 of the page, with the tap catchers above and below it.
void addListView(engine::Node* page, engine::Node* container, float visibleWidth, float viewHeight);

// Empties the page and draws it; answers its page numbers.
eventrules::PageLabels buildPage(BaseNode* panel, engine::Node* page, const PageSpec& spec);

}  // namespace eventranking
