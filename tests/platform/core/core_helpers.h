// Small nodes that report their own life for the engine core tests.
#pragma once

#include <memory>

#include "platform/Node.h"

namespace coretest {

// Sets *destroyed when it is destroyed.
class ProbeNode : public engine::Node {
public:
    static ProbeNode* create(std::shared_ptr<bool> destroyed) {
        auto* n = new ProbeNode();
        n->destroyed_ = std::move(destroyed);
        n->autorelease();
        return n;
    }
    ~ProbeNode() override {
        if (destroyed_) *destroyed_ = true;
    }

private:
    std::shared_ptr<bool> destroyed_;
};

inline std::shared_ptr<bool> flag() { return std::make_shared<bool>(false); }

}  // namespace coretest
