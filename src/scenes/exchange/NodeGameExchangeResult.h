// NodeGameExchangeResult: the card an exchange brought (DataUser::exchangeResultChara) with its
// picture, attribute, rarity, level and experience, stats, affection, skill and captain skill,
// drawn once (nothing counts up). Its two exits ask the exchange scene for the lesson scene's
// team view ("onCloseExchangeResultToTeam") or a fresh exchange ("onCloseExchangeResult"). It
// swallows every touch, starts "bgm_exchange" looping and notes "NOT_SHOW_EXCHANGE_INFO".
//
// A bar whose measure is missing (a level without a master level row, an affection cap of 0) is
// drawn full, as at the cap.
#pragma once

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class NodeGameExchangeResult : public BaseNode {
public:
    static constexpr float kBarWidth = 150.0f;
    static constexpr int kSkillLevelMax = 10;

    static NodeGameExchangeResult* createWithParent(Base* scene);

    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setListener();
    void updateLabels();
    void onGotoLessonTeam(engine::Ref* sender);
    void onClose(engine::Ref* sender);

    // The width of a bar of value over its measure (full at the cap or without a measure).
    static float barWidth(int value, int measure, bool atCap);

    // ---- members ----
    Record card;
    Record master;
    int maxLevel = 0;
    int levelExp = 0;  // the experience the level takes
    int maxLove = 0;
    int lastSkillLevel = -1;
    engine::Node* statusFrame = nullptr;
    engine::Label* levelLabel = nullptr;
    engine::Label* maxLevelLabel = nullptr;
    engine::Sprite* expBar = nullptr;
    engine::Sprite* loveBar = nullptr;
    engine::Label* loveLabel = nullptr;
    engine::Label* statLabels[4] = {nullptr, nullptr, nullptr, nullptr};  // LIFE, PERFORM, VOCAL, VISUAL
    engine::Label* skillNameLabel = nullptr;
    engine::Label* skillLevelLabel = nullptr;
    engine::Label* skillMaxLabel = nullptr;
    engine::Label* skillDetailLabel = nullptr;
    engine::Label* captainNameLabel = nullptr;
    engine::Label* captainDetailLabel = nullptr;

private:
    void leave(const char* event);
    void onFirstEnter() override;
};
