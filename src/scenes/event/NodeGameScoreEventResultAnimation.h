// NodeGameScoreEventResultAnimation: the final result of a score event over the whole screen: the
// title with its four spinning stars, then the player's final rank and event points. A phase
// machine run by the per-frame update and by taps:
//
//   0 (30 updates) → 1 → 2 (title in) → 3 (tap button) → 10 ──tap──▶ 20 → 21 (title up) → 30 →
//   31 (rank in) → 99 ──tap──▶ 999 (fade 0.2 s, "onEndResultAnimation", the panel removes itself)
//
// Taps count only in phases 10 and 99; every touch is swallowed.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "platform/Geometry.h"

class Base;

namespace engine {
class Event;
class Layer;
class Menu;
class Sprite;
class Touch;
}  // namespace engine

class NodeGameScoreEventResultAnimation : public BaseNode {
public:
    static constexpr int kOpeningFrames = 30;

    static NodeGameScoreEventResultAnimation* createWithParent(Base* owner, const Record& params);

    ~NodeGameScoreEventResultAnimation() override;
    void onEnter() override;
    void update(float dt) override;
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void tapToStart(engine::Ref* sender);
    void toNext();
    void onEnd();

    // ---- members ----
    Record params;
    int eventId = 0;
    int pointRanking = 0;
    int point = 0;
    Record scoreEventRow;
    int phase = 0;
    int frameCount = 0;
    engine::Sprite* eventBackground = nullptr;
    engine::Layer* titleLayer = nullptr;
    engine::Layer* rankingLayer = nullptr;
    engine::Layer* pointLayer = nullptr;
    engine::Menu* tapMenu = nullptr;

protected:
    void onFirstEnter() override;
    // What the team score event's twin changes: its event row (its "BG"), its top picture and the
    // contents of the ranking layer (the title and the ranks).
    virtual Record eventMasterRow(int id);
    virtual std::string topPicture() const;
    virtual void fillRankingLayer();
    // The ranking layer's parts: a title picture (z 1, its opacity cascading) centred at the point,
    // and a place "%sr" (with separators) in the bitmap font, centred across the visible width and
    // placed at the point (z 2).
    void addRankingTitle(const char* picture, const engine::Vec2& at);
    void addRankFigure(const char* font, int place, float kerning, const engine::Vec2& at, const char* name);
};
