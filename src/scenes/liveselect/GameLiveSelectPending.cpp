/*
 * Stops the song preview before moving to scene 20; coop status events change nothing here.
 */
#include "app/Manager.h"
#include "scenes/liveselect/GameLiveSelectScene.h"
void GameLiveSelectScene::gotoLive(const std::string&, engine::Ref*) { stopSampleMusic(); Manager::gotoScene(20); }
void GameLiveSelectScene::onCoopEventStatus(const std::string&, engine::Ref*) {}
