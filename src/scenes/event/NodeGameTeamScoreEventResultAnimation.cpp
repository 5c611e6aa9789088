#include "scenes/event/NodeGameTeamScoreEventResultAnimation.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/event/EventParts.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;

NodeGameTeamScoreEventResultAnimation* NodeGameTeamScoreEventResultAnimation::createWithParent(Base* owner,
                                                                                             const Record& params) {
    auto* panel = BaseNode::createFor<NodeGameTeamScoreEventResultAnimation>(owner);
    if (panel) panel->params = params;
    return panel;
}

bool NodeGameTeamScoreEventResultAnimation::init() {
    if (!NodeGameScoreEventResultAnimation::init()) return false;
    setName("NodeGameTeamScoreEventResultAnimation");
    return true;
}

Record NodeGameTeamScoreEventResultAnimation::eventMasterRow(int id) {
    return DataMaster::getInstance()->getTeamScoreEvent(id);
}

std::string NodeGameTeamScoreEventResultAnimation::topPicture() const {
    return eventparts::serverPicture("image/event/team_score/%d/bg_event_top.png", eventId);
}

void NodeGameTeamScoreEventResultAnimation::fillRankingLayer() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    Sprite* title = widgetpictures::pictureOrEmpty("image/event/team_score/text_team_ranking.png");
    title->setCascadeOpacityEnabled(true);
    title->setPosition(w / 2, h / 2 + 90);
    rankingLayer->addChild(title, 1);
    auto rank = [&](const char* font, int value, float centreX, const char* name) {
        Label* label = Manager::getBMLbl(font);
        label->setWidth(w);
        label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        label->setAdditionalKerning(-2);
        label->setString(Manager::getCommaFormat(value) + "r");
        label->setName(name);
        label->setPosition(centreX - w / 2, h / 2 - 110);
        rankingLayer->addChild(label, 2);
    };
    const int teamRanking = intOf(params, "TEAM_RANKING");
    if (teamRanking >= 1) rank("font_team_ranking", teamRanking, w / 2 - 270, "team_rank");
    rank("font_ranking", intOf(params, "ALL_POINT_RANKING"), w / 2 + 240, "all_rank");
}
