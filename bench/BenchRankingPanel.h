// A ranking panel (the base of the cheer ranking panels) for the benchmarks of its list: made in
// the owner, its content layer in place, `rows` ranked players in each of its two lists (half of
// them with a name plate earned in event 1 for one of idols 1 to 9) and the events' period texts
// read; its list is not built yet.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/Base.h"
#include "platform/Scene.h"
#include "scenes/ranking/NodeRankingUserPanel.h"

namespace benchranking {

inline NodeRankingUserPanel* panelWithRows(Base* owner, int rows) {
    NodeRankingUserPanel* panel = BaseNode::createFor<NodeRankingUserPanel>(owner);
    owner->addChild(panel, 1);
    panel->getSize();
    panel->contentLayer = engine::Layer::create();
    panel->addChild(panel->contentLayer, 1);
    for (int i = 0; i < rows; ++i) {
        Record row = {{"ranking", i + 1}, {"totalpoint", 100000 - i}, {"userid", std::to_string(5000 + i)},
                      {"username", "PLAYER" + std::to_string(i)}, {"userrank", 10 + i % 90},
                      {"p_eventid", i % 2}, {"p_girlid", 1 + i % 9}, {"p_ranknum", 1 + i % 50},
                      {"p_plateid", 1}, {"lcharaid", 1}, {"lcharastatus", 0}};
        panel->list.selfRows.push_back(row);
        row["userid"] = std::to_string(9000 + i);
        panel->list.topRows.push_back(row);
    }
    panel->list.eventPeriodTexts = RankingUserList::periodTexts();
    return panel;
}

}  // namespace benchranking
