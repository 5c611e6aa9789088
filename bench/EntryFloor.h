// A screen entry measured against its floor in the same run (the counter "entry_over_floor"):
//   - the database floor: the statements the entry ran, with their parameters, run again on one
//     keyed connection inside one transaction (rolled back, so a write leaves nothing);
//   - the node floor: the engine making the same nodes as the entry built, with no game code (a
//     sprite of the same picture for each sprite, a label of the same font and text for each
//     label, a plain node for every other node, in the same tree).
// The entry and its floor are timed in alternation (ratio::Rounds, the thread's CPU time).
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Ratio.h"
#include "data/user/UserDb.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Sprite.h"

namespace entryfloor {

struct Statement {
    std::string sql;
    userdb::Params params;
};

// The statements run while it lives, with their parameters.
class StatementRecorder {
public:
    StatementRecorder() {
        userdb::UserDb::setStatementRecorderForTesting(
            [this](const std::string& sql, const userdb::Params& params) { statements.push_back({sql, params}); });
    }
    ~StatementRecorder() { userdb::UserDb::setStatementRecorderForTesting(nullptr); }
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    std::vector<Statement> statements;
};

// The database floor: the same statements on one connection in one transaction.
inline void runStatements(const std::vector<Statement>& statements) {
    userdb::UserDb::Connection c;
    userdb::Transaction tx = c.transaction();
    for (const Statement& s : statements) benchmark::DoNotOptimize(c.readRows(s.sql, s.params));
    tx.rollback();
}

// How many nodes of each kind a tree holds.
struct Census {
    int sprites = 0;
    int labels = 0;
    int nodes = 0;  // every other node
    void count(const engine::Node* node) {
        if (dynamic_cast<const engine::Sprite*>(node)) ++sprites;
        else if (dynamic_cast<const engine::Label*>(node)) ++labels;
        else ++nodes;
        for (const engine::Node* child : node->getChildren()) count(child);
    }
    int total() const { return sprites + labels + nodes; }
    std::string text() const {
        return std::to_string(sprites) + " sprites, " + std::to_string(labels) + " labels, " + std::to_string(nodes) +
               " other nodes";
    }
};

// The node floor: the same tree made again by the engine alone.
inline engine::Node* makeSameNodes(const engine::Node* node) {
    engine::Node* made = nullptr;
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
        made = engine::Sprite::create(sprite->getResourceName());
    } else if (auto* label = dynamic_cast<const engine::Label*>(node)) {
        if (label->getLabelType() == engine::Label::LabelType::BMFONT)
            made = engine::Label::createWithBMFont(label->getBMFontFilePath(), label->getString());
        else if (label->getLabelType() == engine::Label::LabelType::TTF)
            made = engine::Label::createWithTTF(label->getTTFConfig(), label->getString());
        else
            made = engine::Label::createWithSystemFont(label->getString(), "", label->getSystemFontSize());
    }
    if (!made) made = engine::Node::create();
    made->setPosition(node->getPosition());
    made->setTag(node->getTag());
    for (const engine::Node* child : node->getChildren()) made->addChild(makeSameNodes(child));
    return made;
}

// One round of the floor of an entry that built `built` (null: nothing built, the statements
// alone): its statements and the same nodes made again, timed into floor. Answers the census of
// what was built.
inline Census timeFloor(ratio::Rounds& floor, const std::vector<Statement>& statements, const engine::Node* built) {
    Census census;
    if (built) census.count(built);
    engine::Node* same = nullptr;
    floor.time([&] {
        runStatements(statements);
        if (built) same = makeSameNodes(built);
    });
    benchmark::DoNotOptimize(same);
    return census;
}

inline void report(benchmark::State& state, const ratio::Rounds& entry, const ratio::Rounds& floor, double opens,
                   double statements) {
    state.counters["entry_over_floor"] = ratio::of(entry, floor);
    state.counters["entry_ms"] = entry.medianMs();
    state.counters["floor_ms"] = floor.medianMs();
    state.counters["opens_per_entry"] = opens;
    state.counters["statements_per_entry"] = statements;
}

// A grid's build (build(), which leaves its buttons under grid()) against its floor: its
// statements on one connection in one transaction and the engine making the same nodes. Answers
// the floor's description for the label.
template <typename Build, typename Grid>
std::string gridOverFloor(benchmark::State& state, Build build, Grid grid) {
    std::vector<Statement> statements;
    {
        StatementRecorder recorder;
        build();
        statements = recorder.statements;
    }
    ratio::Rounds entry, floor;
    Census census;
    userdb::UserDb::Counters n;
    for (auto _ : state) {
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        userdb::UserDb::resetCounters();
        entry.time(build);
        n = userdb::UserDb::counters();
        census = timeFloor(floor, statements, grid());
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);  // the replaced grid and the copy go
    }
    report(state, entry, floor, double(n.opens), double(n.statements));
    return "its " + std::to_string(statements.size()) + " statements in one transaction and the engine making its " +
           census.text();
}

}  // namespace entryfloor
