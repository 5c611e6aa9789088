#include "platform/NodePath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/Node.h"

namespace engine {

namespace {

struct Step {
    std::string name;
    std::optional<int> tag;
};

std::optional<int> tagOf(const std::string& step) {
    size_t digits = step[0] == '-' ? 1 : 0;
    if (digits == step.size()) return std::nullopt;
    for (size_t i = digits; i < step.size(); ++i)
        if (step[i] < '0' || step[i] > '9') return std::nullopt;
    errno = 0;
    long value = std::strtol(step.c_str(), nullptr, 10);
    if (errno != 0 || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

bool matches(const Node* node, const Step& step) {
    return step.tag ? node->getTag() == *step.tag : node->getName() == step.name;
}

// Depth first, in child order, among the shown descendants of node.
Node* findBelow(const Node* node, const Step& step) {
    for (Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (matches(child, step)) return child;
        if (Node* found = findBelow(child, step)) return found;
    }
    return nullptr;
}

}  // namespace

Node* findNodeByPath(Node* root, const std::string& path) {
    if (!root || path.empty()) return nullptr;
    std::vector<Step> steps;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string text = path.substr(start, end - start);
        if (text.empty()) return nullptr;
        steps.push_back({text, tagOf(text)});
        start = end + 1;
    }
    for (const Node* up = root; up; up = up->getParent())
        if (!up->isVisible()) return nullptr;
    Node* node = root;
    for (const Step& step : steps)
        if (!(node = findBelow(node, step))) return nullptr;
    return node;
}

Vec2 worldCentre(const Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

}  // namespace engine
