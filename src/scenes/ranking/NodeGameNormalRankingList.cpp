#include "scenes/ranking/NodeGameNormalRankingList.h"

#include "net/DataServer.h"

NodeGameNormalRankingList* NodeGameNormalRankingList::createWithParent(Base* scene) {
    NodeGameNormalRankingList* panel = create();
    if (panel) panel->ownerBase = scene;
    return panel;
}

NodeGameNormalRankingList* NodeGameNormalRankingList::create() {
    return engine::createWithInit<NodeGameNormalRankingList>();
}

bool NodeGameNormalRankingList::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameNormalRankingList");
    return true;
}

void NodeGameNormalRankingList::onEnter() {
    BaseNode::onEnter();
    getSize();
}

void NodeGameNormalRankingList::eventFromView(const std::string& event, engine::Ref*) {
    const DataServer* server = DataServer::getInstance();
    if (event == "onHighScoreRankingUpdate") {
        showsHighScores = true;
        pageRows = server->getNormalHighScoreRankings();
        pageMeta = server->getNormalHighScoreRankingMetaData();
    } else if (event == "onClearCountRankingUpdate") {
        showsHighScores = false;
        pageRows = server->getNormalClearCountRankings();
        pageMeta = server->getNormalClearCountRankingMetaData();
    }
}
