// GameExchangeScene: the card exchange (scene id 8). The scene draws the background and hosts the
// exchange panel, the material list, the idol pickers, the exchange news, the animation and the
// result; they report by event name (eventFromView), and the scene creates, hides and removes them.
//
//   panel ──"onLessonSozaiSelect"──▶ material list ──"backToLessonBaseFromSozaiSelect"──▶ panel
//   panel ──"gotoExchangeAnimation"──▶ animation ──(adds the result)──"endExchangeAnimation"
//   result ──"onCloseExchangeResult"──▶ scene 8 anew   ──"onCloseExchangeResultToTeam"──▶ scene 61
//
// A removed child is always forgotten, so no event reaches a panel that is gone. The idol picker
// (tag 99999960, never two) is made in mode 4 for the wanted card's idol and in mode 5 for the
// material list's idol filter; its closes send "onSetSearchGirl" to the panel or to the list.
#pragma once

#include <string>

#include "framework/Base.h"

namespace engine {
class Scene;
}  // namespace engine

class NodeGameExchangeBase;
class NodeGameExchangeCharaList;
class NodeGameExchangeAnimation;

class GameExchangeScene : public Base {
public:
    static constexpr int kGirlSearchTag = 99999960;
    static constexpr int kExchangeInfoTag = 99999990;
    static constexpr int kTutorialTag = 66666666;

    static engine::Scene* createScene();
    static GameExchangeScene* create();

    ~GameExchangeScene() override;
    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void showGirlSearchPopup();
    void showGirlSearchPopup4List();
    void closeGirlSearchPopup();
    void closeGirlSearchPopup4List();

    // ---- members (children of the scene; null when there is none) ----
    NodeGameExchangeBase* panel = nullptr;
    NodeGameExchangeCharaList* charaList = nullptr;
    NodeGameExchangeAnimation* animation = nullptr;

private:
    void openGirlSearch(int mode);
    // The picker's layer goes after "onSetSearchGirl" reached the target (when there is one).
    void closeGirlSearch(engine::Node* target);
    void showExchangeInfo();
    template <class T>
    T* addPanel(T* panel);
    template <class T>
    void removePanel(T*& panel);
};
