/*
 * Resolves a path to a shown node step by step, each search starting from the node the step before
 * produced. When the existing tree has no match, the registered makers may supply the node
 * instead. They sit in one static list keyed by owner pointer; the list holds no reference to an
 * owner, and askMakers climbs from that pointer, so it must still be alive.
 */
#include "platform/NodePath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Node.h"

namespace engine {

namespace {

struct Step {
    std::string name;
    std::optional<int> tag;
};

// Expects a non-empty step, which findNodeByPath ensures. "-12" gives -12; "-", "4a" and numbers
// outside int give no tag and are matched as names.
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
        // A hidden child takes its whole subtree out of the search.
        if (!child->isVisible()) continue;
        if (matches(child, step)) return child;
        if (Node* found = findBelow(child, step)) return found;
    }
    return nullptr;
}

std::vector<std::pair<const Node*, ChildMaker>>& makers() {
    static std::vector<std::pair<const Node*, ChildMaker>> list;
    return list;
}

// A node made on demand by a maker whose owner is shown at or below node.
Node* askMakers(const Node* node, const std::string& text) {
    if (makers().empty()) return nullptr;
    // A copy: a maker may set or clear makers.
    const auto list = makers();
    for (const auto& [owner, maker] : list) {
        bool below = false, shown = true;
        // Climbs from the owner towards node; a hidden link on the way, node included, rules the
        // maker out.
        for (const Node* up = owner; up; up = up->getParent()) {
            shown = shown && up->isVisible();
            if (up == node) {
                below = true;
                break;
            }
        }
        if (!below || !shown) continue;
        if (Node* made = maker(text); made && made->isVisible()) return made;
    }
    return nullptr;
}

}  // namespace

void setChildMaker(const Node* owner, ChildMaker maker) {
    // Clearing first keeps at most one maker per owner; passing an empty maker just removes the
    // old one.
    clearChildMaker(owner);
    if (owner && maker) makers().emplace_back(owner, std::move(maker));
}

void clearChildMaker(const Node* owner) {
    auto& list = makers();
    for (auto it = list.begin(); it != list.end();) it = it->first == owner ? list.erase(it) : it + 1;
}

Node* findNodeByPath(Node* root, const std::string& path) {
    if (!root || path.empty()) return nullptr;
    std::vector<Step> steps;
    size_t start = 0;
    // The <= makes a trailing slash count as an empty step: for "a/" start reaches 2, the size,
    // and the path is rejected.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string text = path.substr(start, end - start);
        if (text.empty()) return nullptr;
        steps.push_back({text, tagOf(text)});
        start = end + 1;
    }
    // findBelow tests descendants only, so root and its ancestors are checked here.
    for (const Node* up = root; up; up = up->getParent())
        if (!up->isVisible()) return nullptr;
    Node* node = root;
    for (const Step& step : steps) {
        Node* found = findBelow(node, step);
        if (!found) found = askMakers(node, step.name);
        if (!(node = found)) return nullptr;
    }
    return node;
}

Vec2 worldCentre(const Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

}  // namespace engine
