// NodeCommonMissionList: the twelve live missions of one song and difficulty (score, combo and
// clear count, each with ranks C, B, A, S) as a grid of picture buttons on a frame, with the
// player's best value and what is still missing per kind. A tap on a mission opens its detail
// pop-up (Base::showPopup type 21) on the owner scene. It sends no events to its owner; closing
// the panel is the caller's business.
//
// Parameters: "musicId", "difficulty" (a Difficulty) and "mode": 0 from live select (achievement
// judged from the player's saved song record: best >= threshold, so a threshold of 0 counts as
// achieved), any other value from the live result (the state stored in DataUser::liveResult under
// "liveMissionScoreC" .. "liveMissionPlayS": 0 not achieved, 1 achieved before, 2 achieved in the
// live just played).
//
// The song row comes from the list of the kind of live (DataMaster::getMusicTitleForLive with
// DataUser::liveType, liveEventType and liveEventDetailId); its "MISSION" names the mission row
// (thresholds "MISSION_SCORE_C" ..) and its "REWARD" the reward row ("REWARD_SCORE_C_ITEMID",
// "REWARD_SCORE_C_ITEMNUM" ..). A song without rows shows the frame with empty missions.
//
// Layout in the frame's own coordinates (H the visible height): button of kind k, rank r in its
// own menu at (150 + 232 r, H - 286 - 150 k), z-order 26 for score C down to 15 for clear-count S,
// tag 10 + r (score), 20 + r (combo), 30 + r (clear count). States 0 and 2 show the not-achieved
// picture "image/live/btn_no_<rank>.png" (state 2 then reveals the achieved one over it), state 1
// the achieved "image/live/btn_<rank>.png". An achieved mission (1 or 2) carries "txt_complete",
// an open one the reward's icon. Per kind the best value (x 165) and the remaining value (x 434,
// "-" when below 1) stand at y = H - 268 - 154 k.
//
// Remaining, per kind, scanning C, B, A, S: at C not achieved, threshold C - best; at an achieved
// rank other than S, the next rank's threshold - best; otherwise unchanged.
//
// Reveals (state 2): the k-th first-time achievement's overlay waits k x 0.3 s, zooms in from
// scale 5 while fading in over 0.2 s, then plays "se_mission_clear" with one burst of
// "particle/game_score.plist", and is done 0.2 s later (pendingReveals counts those under way).
#pragma once

#include "framework/BaseNode.h"

class NodeCommonMissionList : public BaseNode {
public:
    static constexpr int kKinds = 3;
    static constexpr int kRanks = 4;

    static NodeCommonMissionList* createWithParams(Base* owner, Record params);
    ~NodeCommonMissionList() override;

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    // A mission button: the detail pop-up of the tag's kind (first digit) and rank (second digit).
    void onMissionDetail(engine::Ref* sender);
    // The threshold text on a button picture at (x, y) (the clear count with "回" after it); the
    // title and the float are not drawn.
    void addDetail(engine::Node* node, int kind, const std::string& title, const std::string& value, float x,
                   float unused, float y);

    // ---- members ----
    Record params;
    int pendingReveals = 0;
    Record musicRow;
    Record rewardRow;
    Record missionRow;

private:
    void startReveal(engine::Node* button, const std::string& picture, int kind, const std::string& value);
    void revealEffect(engine::Node* button, engine::Node* overlay);
};
