#include "widgets/NodeCommonRule.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "platform/Action.h"

using namespace engine;
using records::intOf;

namespace {

// Folder, downloaded, picture and frame (x, distance from the top), bold text, text size and
// place, button (distance from the top, x).
const NodeCommonPage::Look kLook = {"image/event/rule/", true, Vec2(261, 65), Vec2(147, 466),
                                    false, 26, Vec2(36, 0), 545 + 29, 885};

}  // namespace

NodeCommonRule* NodeCommonRule::createWithParent(Base* owner, Record params) {
    return createWithParent(owner, nullptr, std::move(params));
}

NodeCommonRule* NodeCommonRule::createWithParent(Base* owner, BaseNode* ownerNode, Record params) {
    auto* rule = engine::createWithInit<NodeCommonRule>();
    if (!rule) return nullptr;
    rule->setOwners(owner, ownerNode);
    rule->params = std::move(params);
    return rule;
}

void NodeCommonRule::onEnter() {
    BaseNode::onEnter();
    getSize();
    initValues();
    setUpUi();
    scheduleUpdate();
}

void NodeCommonRule::initValues() {
    pages = DataMaster::getInstance()->getRuleData(intOf(params, "RULE_ID"));
    pageIndex = 0;
    finished = false;
    removeBackdrop();
}

void NodeCommonRule::setUpUi() {
    if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size())) {
        // No page to show: end as after a last page, once the owner has added the widget.
        runAction(CallFunc::create([this] { finish(); }));
        return;
    }
    buildPage(pages[pageIndex], kLook, [this](Ref* sender) { onBtn(sender); });
}

void NodeCommonRule::onBtn(Ref*) {
    Manager::playSE("se_btn_positive", true);
    ++pageIndex;
    if (pageIndex < static_cast<int>(pages.size())) {
        setUpUi();
        return;
    }
    finish();
}

void NodeCommonRule::finish() {
    if (finished) return;
    finished = true;
    RefPtr<NodeCommonRule> keep(this);
    report("onRuleEnd");
    removeFromParent();
}
