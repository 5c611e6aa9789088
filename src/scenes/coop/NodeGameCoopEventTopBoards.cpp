// NodeGameCoopEventTop: the team score boards with their count-up from the scores shown last
// time, and the per-frame steps: first-visit rules, lock, the board's first load, the count-up,
// the personal point rewards level by level, the team result and the unlock.
#include <algorithm>
#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Particle.h"
#include "platform/Sprite.h"
#include "scenes/coop/GameCoopEventTopScene.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "scenes/coop/NodeGameCoopEventTop.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr const char* kGetMark = "image/event/coop/icon_teamvs_get.png";
constexpr const char* kMissMark = "image/event/coop/icon_teamvs_miss.png";

double doubleOf(const Record& row, const std::string& key) { return records::cell(row, key).asDouble(); }
// modCoopStatus writes these keys and showTeamResult reads them back. Both have to build them
// here, because a key that is not found turns into a miss mark.
std::string resultKey(int category) { return "RESULT_" + std::to_string(category); }
// A category's text, "[NULL]" standing for none.
std::string textOrNone(const Record& category, const char* key) {
    const std::string text = textOf(category, key);
    return text == "[NULL]" ? std::string() : text;
}
std::string picture(const std::string& name) { return Manager::getPathServerImage(name); }
// The place of category c's team-reward icon and result mark on a board.
Vec2 markPoint(int category) { return Vec2(202.0f * category - 178, 23); }

// Layer 2 puts the text above the cursor and the share bars (layer 1) and below the result marks
// (layer 3). The label is a child of the board, so emptying the board removes it as well.
Label* boardLabel(Node* board, int size, const std::string& colour, TextHAlignment align, const Vec2& at) {
    Label* label = Manager::getCommonLbl(size);
    label->setHorizontalAlignment(align);
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setPosition(at);
    board->addChild(label, 2);
    return label;
}

}  // namespace

std::string NodeGameCoopEventTop::scoreText(const Record& category, double value) {
    // The column names read the wrong way round: "SUFFIX" stands before the number and "PREFIX"
    // after it, as the master data is written for them.
    return textOrNone(category, "SUFFIX") + Manager::formatCategoryValue(textOf(category, "VALUE_TYPE"), value) +
           textOrNone(category, "PREFIX");
}

// ===================================================================================== boards

void NodeGameCoopEventTop::modCoopStatus() {
    // Builds one board per team tab, in tab order: board k belongs to tab k, and the tab's tag is
    // the team id. Values that changed since the last visit are not written here but queued in
    // countUpLabels and barSprites, which the count-up step of runStep plays and empties.
    // teamCount() only feeds the even split of the bars; the loops run over the tabs.
    const int teams = teamCount();
    // False when the stored past scores belong to another room. Then nothing is queued, and the
    // labels and bars get their final values at once.
    const bool known = latestEntryIsCurrentRoom;
    const int tabs = static_cast<int>(teamTabButtons.size());
    const RecordList teamRewardRows =
        DataMaster::getInstance()->getCoopEventTeamReward(intOf(coopEventMasterData, "TEAM_REWARD_ID"));
    auto tabTeam = [this](int k) { return teamTabButtons[static_cast<size_t>(k)]->getTag(); };

    // Past sums (teams 1 and 2 only have past scores).
    std::array<double, 4> pastTotal{};
    // Indexed by team id, with row 0 unused. The check for p < 0 below also protects this array:
    // pastScore gives -1.0 for teams past 2, so they are skipped before they could index beyond
    // its last row.
    std::array<std::array<double, 4>, 3> past{};
    for (int k = 0; k < tabs; ++k) {
        const int t = tabTeam(k);
        for (int c = 1; c <= 3; ++c) {
            const double p = pastScore(t, c);
            if (!known || p < 0) continue;
            pastTotal[c] += p;
            past[static_cast<size_t>(t)][c] += p;
        }
    }
    // Unlike pastScore this gives 0.0, not -1.0, for a team without a past score, so the result
    // can go straight into sums and ratios.
    auto pastOf = [&past](int team, int c) { return team >= 1 && team <= 2 ? past[static_cast<size_t>(team)][c] : 0.0; };

    // Boards from an earlier call are kept and new slots start as null, which is how the loop
    // tells a board to empty and refill from one to create.
    teamBoards.resize(static_cast<size_t>(tabs), nullptr);
    for (int k = 0; k < tabs; ++k) {
        const int t = tabTeam(k);
        // A reference to the slot, so that a newly made board is stored in teamBoards by the
        // assignment below.
        Sprite*& board = teamBoards[static_cast<size_t>(k)];
        if (board) {
            board->removeAllChildren();
        } else {
            board = widgetpictures::pictureOrEmpty(picture("image/event/coop/board_teamvs.png"));
            board->setPosition(323, 457);
            bgSprite->addChild(board, 1);
        }
        board->setVisible(false);
        // Categories count from 1, so entry 0 of the four-element arrays stays unused. Columns are
        // 202 apart: the score label stands at x 47, 249 and 451 for c = 1, 2 and 3.
        for (int c = 1; c <= 3; ++c) {
            const Record& category = categoryMasterData[static_cast<size_t>(c)];
            const double v = teamScore(t, c);
            const double p = pastScore(t, c);
            Label* score = boardLabel(board, 16, "ffffff", TextHAlignment::LEFT, Vec2(202.0f * c - 155, 68));
            // Needs a known past score that differs from the new one. With 1200 last time and 1500
            // now, the label is queued to run from 1200 to 1500 and has no text until the count-up
            // starts; with 1500 both times it is written directly.
            if (known && p >= 0 && p != v) {
                // countUpLabels and countUpParams are parallel lists: entry i of one describes
                // entry i of the other, so they must be filled and cleared together. The labels
                // are plain pointers to children of a board, so the queue has to be played before
                // that board is emptied again.
                countUpLabels.push_back(score);
                countUpParams.push_back({{"suffixStr", textOrNone(category, "SUFFIX")},
                                         {"prefixStr", textOrNone(category, "PREFIX")},
                                         {"valueType", textOf(category, "VALUE_TYPE")},
                                         {"start", p},
                                         {"current", p},
                                         {"to", v}});
            } else {
                score->setString(scoreText(category, v));
            }
            // Every column of a board compares the teams: the first tab's score is aligned left,
            // the last tab's right, any others centred. A single tab counts as the first one.
            for (int j = tabs - 1; j >= 0; --j) {
                const int u = tabTeam(j);
                const double w = teamScore(u, c);
                const double pw = pastOf(u, c);
                const TextHAlignment align = j == 0 ? TextHAlignment::LEFT
                                             : j == tabs - 1 ? TextHAlignment::RIGHT
                                                             : TextHAlignment::CENTER;
                const float x = j == 0 ? 202.0f * c - 201 : j == tabs - 1 ? 202.0f * c - 21 - 240 : 202.0f * c - 231;
                Label* share = boardLabel(board, 14, "ffffff", align, Vec2(x, 44));
                // The past test looks at this board's team (p), while the change is measured for
                // the compared team (w against pw). A team without a past score counts up from 0.
                // The dash holds the place until the count-up starts.
                if (known && p >= 0 && w != pw) {
                    share->setString("-");
                    countUpLabels.push_back(share);
                    countUpParams.push_back({{"suffixStr", textOrNone(category, "SUFFIX")},
                                             {"prefixStr", textOrNone(category, "PREFIX")},
                                             {"valueType", textOf(category, "VALUE_TYPE")},
                                             {"start", pw},
                                             {"current", pw},
                                             {"to", w}});
                } else {
                    share->setString(scoreText(category, w));
                }
                // Filled from the boards of other teams only, for the marks that showTeamResult
                // puts on the opposing board. The comparison is strict and needs a score above 0:
                // 500 against 300 is a win for this board's team, while 300 against 300 and 0
                // against 0 are not.
                if (t != selfTeamId) {
                    // The threshold is tested on category 1 alone but decides over the marks of
                    // all three categories. Nothing in this method sets the flag back to false.
                    if (c == 1 && v >= doubleOf(coopEventMasterData, "MIN_ENTRY_POINT")) opponentWinQualified = true;
                    // The last assignment is the first tab's: the own team against this board's.
                    opponentWinData[resultKey(c)] = w < v && v > 0;
                }
            }
            if (Sprite* cursor = Sprite::create(picture("image/event/coop/bar_teamvs_cursor.png"))) {
                cursor->setPosition(202.0f * c - 201, 44);
                board->addChild(cursor, 1);
            }
            // Shows just the first reward row of the category, hence the break. The icon shares
            // its place with the result mark, which later covers it from layer 3. The captions
            // appear even when there is no icon.
            for (const Record& row : teamRewardRows) {
                if (intOf(row, "SUB_ID") != c) continue;
                if (Sprite* icon = DataMaster::getInstance()->getIconSprite(intOf(row, "ITEM_TYPE"), intOf(row, "ITEM_ID"),
                                                                            35.0f, "")) {
                    icon->setPosition(markPoint(c));
                    board->addChild(icon, 2);
                }
                boardLabel(board, 12, "FF0072", TextHAlignment::LEFT, Vec2(202.0f * c - 153, 25))->setString("勝利時チーム報酬");
                boardLabel(board, 16, "333333", TextHAlignment::LEFT, Vec2(202.0f * c - 153, 5))
                    ->setString(textOf(row, "TITLE"));
                break;
            }
        }
        // Boards of all tabs are built at once, and only the selected team's is visible.
        board->setVisible(t == showTeamId);
    }

    // The share bars of the first two boards, measured against the first tab's team.
    if (tabs > 0) {
        // The first tab's team gets no bar of its own; the bars stand for the other teams, so with
        // a single tab the inner loop makes none.
        const int r = tabTeam(0);
        for (int c = 1; c <= 3; ++c) {
            const double v = teamScore(r, c);
            const double total = categoryTotalScore[static_cast<size_t>(c)];
            for (int j = tabs - 1; j >= 1; --j) {
                const int u = tabTeam(j);
                const double w = teamScore(u, c);
                const double pw = pastOf(u, c);
                // The split used while nobody has scored, for example 0.5 for two teams. The test
                // avoids a division by zero when there are no teams.
                const double even = teams > 0 ? 1.0 / teams : 0.0;
                // With 300 for the first tab's team and 100 for the other, a total of 400 gives
                // 0.25. If both have 0 the bar takes the even split; if only the other team has 0
                // its bar shrinks to nothing.
                const double share = w > 0 && total > 0 ? w / total : v == 0 && w == 0 ? even : 0.0;
                // The same rule on the past sums, which gives the width from which the bar starts
                // to move.
                const double pastShare = pw > 0 && pastTotal[c] > 0 ? pw / pastTotal[c]
                                         : pastOf(r, c) == 0 && pw == 0 ? even
                                                                        : 0.0;
                for (int b = 0; b < std::min(tabs, 2); ++b) {
                    Sprite* bar = Sprite::create(picture("image/event/coop/bar_teamvs_2.png"));
                    if (!bar) continue;
                    // Anchored at its right edge, so the horizontal scale makes the bar grow
                    // leftwards from the right end of the column, on the side of the last tab's
                    // score.
                    bar->setAnchorPoint(Vec2(1, 0));
                    bar->setPosition(202.0f * c - 21, 44);
                    teamBoards[static_cast<size_t>(b)]->addChild(bar, 1);
                    double scale = share;
                    // Tested before the animated case: without any score in the category the bar
                    // stands at the even split and is not queued.
                    if (!(total > 0)) {
                        scale = even;
                    } else if (b == 0 && known && share != pastShare && pastScore(r, c) >= 0) {
                        scale = pastShare;
                        barSprites.push_back(bar);
                        barParams.push_back({{"ratioScore", share}});
                    }
                    bar->setScaleX(static_cast<float>(scale));
                    bar->setScaleY(1.0f);
                }
            }
        }
    }

    // Remember what is shown for the next visit of this room.
    if (currentOpen == 0 || currentOpen == 1) {
        if (known && intOf(userCoopEventBattleHistoryData, "STATUS") != COOP_EVENT_HISTORY_STATUS_FINISH) {
            for (int k = 0; k < tabs; ++k)
                for (int c = 1; c <= 3; ++c) setPastScore(tabTeam(k), c, teamScore(tabTeam(k), c));
        }
    }
}

// ===================================================================================== steps

void NodeGameCoopEventTop::update(float) { runStep(); }

// Called once per frame and does at most one step. Each case moves topTimerStep on before it acts,
// so its work is not repeated in the next frame. IDLE, COUNTING, the two POP steps and DONE have
// no case: there the machine rests until a callback or other code sets the next step.
void NodeGameCoopEventTop::runStep() {
    DataUser* user = DataUser::getInstance();
    switch (topTimerStep) {
        case COOP_EVENT_TOP_TIMER_START: {
            topTimerStep = COOP_EVENT_TOP_TIMER_IDLE;
            userCoopEventHistoryData = user->userCoopEventHistory_get(user->liveEventDetailId);
            // No history row for this event means a first visit. The row is inserted right away,
            // so the next visit finds it, and past scores left from before are dropped.
            if (userCoopEventHistoryData.empty()) {
                userCoopEventHistoryData = {{"EVENT_ID", user->liveEventDetailId},
                                            {"STATUS", 1},
                                            {"SYSTEM_FIRST_TIME", static_cast<int>(Clock::now())}};
                user->userCoopEventHistory_insert(userCoopEventHistoryData);
                isFirstVisit = true;
                clearPastScores();
            }
            if (isFirstVisit) {
                // The rule pages open; their end sets the lock step.
                if (!isBusy) {
                    isBusy = true;
                    sendToScene("hideNodesOnRule");
                }
            } else {
                topTimerStep = COOP_EVENT_TOP_TIMER_LOCK;
            }
            return;
        }
        case COOP_EVENT_TOP_TIMER_LOCK:
            // Locks the panel for the whole run of animations and popups. The UNLOCK step sends
            // the matching event, so a path that ends the sequence has to lead there.
            topTimerStep = COOP_EVENT_TOP_TIMER_WAIT_MESSAGE;
            sendToScene("onSetUntouchedLayer");
            return;
        case COOP_EVENT_TOP_TIMER_WAIT_MESSAGE:
            // Asks the scene again in each frame until it agrees. Without a scene there is nothing
            // to wait for.
            if (!scene() || scene()->isOkMessageBoard()) topTimerStep = COOP_EVENT_TOP_TIMER_MESSAGE_DONE;
            return;
        case COOP_EVENT_TOP_TIMER_MESSAGE_DONE: topTimerStep = COOP_EVENT_TOP_TIMER_COUNT_UP; return;
        case COOP_EVENT_TOP_TIMER_COUNT_UP: {
            topTimerStep = COOP_EVENT_TOP_TIMER_COUNTING;
            // Leaves before the meter sound starts, since the callback that stops it is set up
            // further down.
            if (!latestEntryIsCurrentRoom || countUpLabels.empty()) {
                topTimerStep = COOP_EVENT_TOP_TIMER_P_REWARD;
                return;
            }
            Manager::playMeterSE("se_meter_up");
            for (size_t i = 0; i < countUpLabels.size(); ++i) {
                const Record& p = countUpParams[i];
                modText(countUpLabels[i], textOf(p, "suffixStr"), textOf(p, "prefixStr"), textOf(p, "valueType"),
                        doubleOf(p, "start"), doubleOf(p, "current"), doubleOf(p, "to"));
            }
            // The values have been handed to modText, so the queues are emptied and a later
            // modCoopStatus starts with fresh ones.
            countUpLabels.clear();
            countUpParams.clear();
            for (size_t i = 0; i < barSprites.size(); ++i)
                barSprites[i]->runAction(
                    ScaleTo::create(1.0f, static_cast<float>(doubleOf(barParams[i], "ratioScore")), 1.0f));
            barSprites.clear();
            barParams.clear();
            // The bars take 1.0 seconds; the extra 0.1 lets them finish before the sound stops and
            // the rewards begin.
            runAction(Sequence::create(DelayTime::create(1.1f), CallFunc::create([this] {
                                           Manager::stopMeterSE();
                                           topTimerStep = COOP_EVENT_TOP_TIMER_P_REWARD;
                                       })));
            return;
        }
        case COOP_EVENT_TOP_TIMER_P_REWARD: return announcePointRewards();
        case COOP_EVENT_TOP_TIMER_T_REWARD: return showTeamResult();
        case COOP_EVENT_TOP_TIMER_UNLOCK:
            topTimerStep = COOP_EVENT_TOP_TIMER_DONE;
            sendToScene("onRemoveUntouchedLayer");
            return;
        default: return;
    }
}

void NodeGameCoopEventTop::announcePointRewards() {
    // Handles one point level per call. If there is something to announce the step stays at
    // P_REWARD_POP while the popup is open; a further level needs another pass through P_REWARD.
    // With nothing left it goes on to the team result.
    topTimerStep = COOP_EVENT_TOP_TIMER_P_REWARD_POP;
    // The list is shared with the team result and handed out by getRewradData, so leftovers would
    // show up in the next popup.
    gainRewardList.clear();
    if (currentOpen != 0 && currentOpen != 1) {
        topTimerStep = COOP_EVENT_TOP_TIMER_T_REWARD;
        return;
    }
    DataUser* user = DataUser::getInstance();
    const int eventId = user->liveEventDetailId;
    const RecordList personal =
        DataMaster::getInstance()->getCoopEventPersonalReward(intOf(coopEventMasterData, "PERSONAL_REWARD_ID"));
    const RecordList rows = user->userCoopEventPointReward_get(eventId, intOf(serverCoopEventStatusData, "cooproom_id"));
    {
        // One level at a time: its rows are marked announced together.
        userdb::Batch batch;
        bool levelSet = false;
        int level = 0;
        for (Record row : rows) {
            // Status 9 marks a row as already announced.
            if (intOf(row, "STATUS") == 9) continue;
            const int point = intOf(row, "POINT");
            auto reward = std::find_if(personal.begin(), personal.end(),
                                       [point](const Record& p) { return intOf(p, "POINT") == point; });
            // A point value without a reward in the master data is passed over: its row keeps its
            // status and does not hold back the levels behind it.
            if (reward == personal.end()) continue;
            // The first open row sets the level, and the first row with another value ends the
            // loop. With rows 100 (announced), 200, 200 and 300, both 200s are taken and 300 waits
            // for the next pass. This relies on rows of one level standing next to each other.
            if (!levelSet) {
                levelSet = true;
                level = point;
            }
            if (point != level) break;
            gainRewardList.push_back({{"POINT", point},
                                      {"ITEM_TYPE", intOf(*reward, "ITEM_TYPE")},
                                      {"ITEM_ID", intOf(*reward, "ITEM_ID")},
                                      {"ITEM_NUM", intOf(*reward, "ITEM_NUM")}});
            row["STATUS"] = 9;
            user->userCoopEventPointReward_update(row);
        }
        // Nothing is committed when no row was taken. If the commit fails the list is emptied, so
        // no popup appears for rewards whose announcement was not stored, and the sequence goes on
        // to the team result. Without an owner the commit runs without a message to the player.
        if (!gainRewardList.empty() &&
            !(ownerBase ? ownerBase->commitOrShowSaveFailed(batch, "coop point rewards") : batch.commit()))
            gainRewardList.clear();
    }
    if (gainRewardList.empty()) {
        topTimerStep = COOP_EVENT_TOP_TIMER_T_REWARD;
        return;
    }
    sendToScene("onShowGainPop");
}

// Puts up the finished marks without animation. Position, opacity and scale match the end of
// playTeamResult, so a later visit looks the same as the moment after the animation. Marks are
// added, not replaced; rebuilding the board in modCoopStatus clears them.
void NodeGameCoopEventTop::placeMarks(Node* board, const std::array<bool, 4>& won) {
    if (!board) return;
    for (int c = 1; c <= 3; ++c) {
        Sprite* mark = Sprite::create(picture(won[static_cast<size_t>(c)] ? kGetMark : kMissMark));
        if (!mark) continue;
        mark->setPosition(markPoint(c));
        mark->setOpacity(200);
        mark->setScale(0.6f);
        board->addChild(mark, 3);
    }
}

void NodeGameCoopEventTop::showTeamResult() {
    topTimerStep = COOP_EVENT_TOP_TIMER_T_REWARD_POP;
    gainRewardList.clear();
    if ((currentOpen != 0 && currentOpen != 1) || userCoopEventBattleHistoryData.empty()) {
        topTimerStep = COOP_EVENT_TOP_TIMER_UNLOCK;
        return;
    }
    // The own tab and the first tab of another team. An index left at -1 becomes a null board in
    // boardAt, which placeMarks ignores.
    int own = -1, other = -1;
    for (size_t k = 0; k < teamTabButtons.size(); ++k) {
        if (teamTabButtons[k]->getTag() == selfTeamId) {
            if (own < 0) own = static_cast<int>(k);
        } else if (other < 0) {
            other = static_cast<int>(k);
        }
    }
    auto boardAt = [this](int k) -> Node* {
        return k >= 0 && k < static_cast<int>(teamBoards.size()) ? teamBoards[static_cast<size_t>(k)] : nullptr;
    };
    // The count-up has already taken its start values by now, so dropping the past scores does not
    // disturb it.
    if (showResultStatus) clearPastScores();
    DataUser* user = DataUser::getInstance();
    // Both conditions are needed: the result was decided on this visit and the row still stands at
    // 3. Otherwise the marks are placed without animation and the panel is unlocked.
    if (resultJustDecided && intOf(userCoopEventBattleHistoryData, "STATUS") == COOP_EVENT_HISTORY_STATUS_RESULT) {
        // Written as the animation starts, so it plays once.
        userCoopEventBattleHistoryData["STATUS"] = COOP_EVENT_HISTORY_STATUS_FINISH;
        userCoopEventBattleHistoryData["START_TIME"] = intOf(serverCoopEventStatusData, "startdate");
        user->userCoopEventBattleHistory_update(userCoopEventBattleHistoryData);
        playTeamResult(own);
    } else {
        topTimerStep = COOP_EVENT_TOP_TIMER_UNLOCK;
        // On a later visit the own marks come from the stored reward row, where 1 in CATEGORY_1 to
        // CATEGORY_3 means won. Without such a row the own board gets no marks.
        const Record reward =
            user->userCoopEventBattleReward_get(user->liveEventDetailId, intOf(serverCoopEventStatusData, "cooproom_id"));
        if (intOf(userCoopEventBattleHistoryData, "STATUS") == COOP_EVENT_HISTORY_STATUS_FINISH && !reward.empty()) {
            std::array<bool, 4> won{};
            for (int c = 1; c <= 3; ++c) won[static_cast<size_t>(c)] = intOf(reward, "CATEGORY_" + std::to_string(c)) == 1;
            placeMarks(boardAt(own), won);
        }
    }
    // Reached from both branches. The first has just set the status to 9, so the opposing marks
    // appear at once while the own ones are still being animated.
    if (intOf(userCoopEventBattleHistoryData, "STATUS") == COOP_EVENT_HISTORY_STATUS_FINISH) {
        std::array<bool, 4> won{};
        for (int c = 1; c <= 3; ++c) {
            const RecordValue* beat = opponentWinData.get(resultKey(c));
            // All three conditions must hold. An opposing team below MIN_ENTRY_POINT in category 1
            // gets three miss marks, even where its score is higher.
            won[static_cast<size_t>(c)] = opponentWinQualified && beat && beat->asBool();
        }
        placeMarks(boardAt(other), won);
    }
}

void NodeGameCoopEventTop::playTeamResult(int ownIndex) {
    Node* board = ownIndex >= 0 && ownIndex < static_cast<int>(teamBoards.size())
                      ? teamBoards[static_cast<size_t>(ownIndex)]
                      : nullptr;
    // The marks start 0.5 seconds apart, at 0.5, 1.0 and 1.5 seconds. After the loop the delay is
    // 2.0, when the closing callback runs.
    float delay = 0.5f;
    for (int c = 1; c <= 3; ++c) {
        const bool won = categoryWon[static_cast<size_t>(c)];
        if (won) {
            // Takes all reward rows of a won category, whereas the board shows only the first.
            // POINT is 0 because team rewards belong to no point level.
            for (const Record& row : teamRewardList) {
                if (intOf(row, "SUB_ID") != c) continue;
                gainRewardList.push_back({{"POINT", 0},
                                          {"ITEM_TYPE", intOf(row, "ITEM_TYPE")},
                                          {"ITEM_ID", intOf(row, "ITEM_ID")},
                                          {"ITEM_NUM", intOf(row, "ITEM_NUM")}});
            }
        }
        // The moving mark is a child of the panel, not of the board, so the board's point is
        // converted through world space. It therefore stays visible even if another team's board
        // is selected.
        const Vec2 at = board ? convertToNodeSpace(board->convertToWorldSpace(markPoint(c))) : markPoint(c);
        Sprite* mark = widgetpictures::pictureOrEmpty(picture(won ? kGetMark : kMissMark));
        mark->setPosition(at);
        mark->setOpacity(0);
        mark->setScale(10.0f);
        mark->setVisible(false);
        addChild(mark, 3);
        // Kept so that each black flash below can return to the original colour.
        const Color3B colour = mark->getColor();
        // The mark starts hidden, transparent and at ten times its size, then drops to 0.6 in 0.3
        // seconds. Sequence order matters for the steps appended below: the particles burst after
        // landing, followed by three flashes of 0.2 seconds.
        std::vector<FiniteTimeAction*> steps = {
            DelayTime::create(delay),
            CallFunc::create([won] { Manager::playSE(won ? "se_chara_item_get" : "se_teamvs_miss", true); }),
            Show::create(),
            Spawn::create(FadeIn::create(0.1f), EaseIn::create(ScaleTo::create(0.3f, 0.6f), 3.0f)),
        };
        if (won) {
            steps.push_back(CallFunc::create([this, at] {
                if (ParticleSystemQuad* particle = ParticleSystemQuad::create("particle/game_score.plist")) {
                    particle->setAutoRemoveOnFinish(true);
                    particle->setPosition(at);
                    addChild(particle, 4);
                }
            }));
        }
        steps.push_back(Repeat::create(
            Sequence::create(TintTo::create(0.1f, 0, 0, 0), TintTo::create(0.1f, colour)), 3));
        steps.push_back(FadeTo::create(0.01f, 200));
        steps.push_back(DelayTime::create(0.5f));
        // Swaps the moving mark for a fixed one on the board, which from then on is shown and
        // hidden with its board. The fade to 200 before it makes both look alike.
        steps.push_back(CallFunc::create([this, board, won, c] {
            if (!board) return;
            if (Sprite* fixed = Sprite::create(picture(won ? kGetMark : kMissMark))) {
                fixed->setPosition(markPoint(c));
                fixed->setOpacity(200);
                fixed->setScale(0.6f);
                board->addChild(fixed, 3);
            }
        }));
        // Must stay last, because it removes the node that runs this sequence.
        steps.push_back(RemoveSelf::create());
        mark->runAction(Sequence::create(steps));
        delay += 0.5f;
    }
    // Runs on the panel, independent of the marks' own sequences; the third mark is still flashing
    // at this time. Without team rewards the panel unlocks itself and says so; otherwise the step
    // stays at T_REWARD_POP while the scene shows gainRewardList.
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this] {
                                   if (teamRewardList.empty()) {
                                       topTimerStep = COOP_EVENT_TOP_TIMER_UNLOCK;
                                       if (ownerBase)
                                           ownerBase->showPopup({{"type", 0},
                                                                 {"title", "結果発表"},
                                                                 {"message", "報酬獲得はありませんでした"},
                                                                 {"positiveBtnTitle", "OK"},
                                                                 {"positiveSelector", ""}});
                                   } else {
                                       sendToScene("onShowGainPop");
                                   }
                               })));
}
