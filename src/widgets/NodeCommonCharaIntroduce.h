// NodeCommonCharaIntroduce: the character introduction pages under the download overlay's
// progress frame (Base::showDownloading with its pages switched on; tag 1234, start page 0).
//
// Eight full-screen pages, "image/load/img_load1.png" to "img_load8.png", each with its small
// character alternating "image/smallchara/girl<i>_1.png" and "_2.png" every 3 s, stand side by
// side one visible width apart with the current page on screen. The left and right arrows turn
// one page (wrapping at both ends) with a 0.2 s slide and "se_swipe"; while a slide runs (moving)
// arrows and automatic turns are ignored. With no touch the pages turn to the next one every 10
// wall-clock seconds; an arrow's turn restarts the ten seconds. The panel opens on the start page
// taken modulo 8, without a slide. Its backdrop (the kept contentLayer) is a clear layer that
// swallows every touch, so nothing beneath it can be touched; it sends no events.
#pragma once

#include <ctime>
#include <vector>

#include "framework/BaseNode.h"

namespace engine {
class Sprite;
}

class NodeCommonCharaIntroduce : public BaseNode {
public:
    static constexpr int kPageCount = 8;
    static constexpr int kTurnSeconds = 10;

    static NodeCommonCharaIntroduce* createWithParent(Base* owner, int startPage);

    void onEnter() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    // Lays the pages out around the current page; animated, each slides in 0.2 s from one width
    // to the right (toNext) or to the left of its place.
    void setImgPosition(bool animate, bool toNext);
    void onLeft(engine::Ref* sender);
    void onRight(engine::Ref* sender);

    // ---- members ----
    int startPage = 0;
    bool moving = false;
    time_t lastTurn = 0;
    int pageCount = kPageCount;
    int currentPage = 0;
    std::vector<engine::Sprite*> pages;  // children of the inner layer, in page order

private:
    void turn(bool toNext);
};
