// GameExchangeEventTopScene: the exchange event (scene id 2000), a thin shell around its home
// panel. On entry it reads the current event's rows and makes sure the event's song (the exchange
// row's "BGM" cue sheet) is on the device: a missing one is downloaded first and the point query
// waits for "onRequestResourceComplete". The point query ("/exchangeevent/point/" with 0 points)
// answers "onPostExchangeEventDataComplete", which starts the song and adds the home panel; every
// such answer adds one more panel over the last. The exchange and campaign results are passed on
// to the newest panel. No header and no home button: the panel's back button leads to the scene
// that ran before (no transition).
//
// The song plays through songcue: again on returning to the foreground, stopped and unloaded on
// going to the background and when the scene goes.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/Base.h"

namespace engine {
class Scene;
}  // namespace engine

class NodeGameExchangeEventTop;

class GameExchangeEventTopScene : public Base {
public:
    static engine::Scene* createScene();
    static GameExchangeEventTopScene* create();

    ~GameExchangeEventTopScene() override;
    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void checkServerData();
    void setUpUi();
    void onPlayBgm();
    void onStopBgm();

    // ---- members ----
    bool isDownloadPending = false;
    int previousSceneId = 0;
    Record eventRecord;
    Record exchangeRecord;
    NodeGameExchangeEventTop* panel = nullptr;  // the newest home panel, owned as a child
};
