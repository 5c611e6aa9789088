// NodeCommonRule: the rule explanation of an event as a sequence of pages (layout in
// NodeCommonPage): the "master_rule.json" rows of the record's "RULE_ID" in table order
// (DataMaster::getRuleData), one row per page, from page 0. Its button plays "se_btn_positive" and
// turns to the next page; on the last page it sends "onRuleEnd" once and removes the widget from
// its parent. A rule id without rows has no page: the widget then reports "onRuleEnd" on the next
// frame (after its owner has added it and hidden what it hides) and removes itself the same way.
// Button and picture come from the downloaded "image/event/rule/". The event screens add it
// without a tag and restore their header and home button on "onRuleEnd".
#pragma once

#include "widgets/NodeCommonPage.h"

class NodeCommonRule : public NodeCommonPage {
public:
    // Scene form: reports to the owner scene. The record ("RULE_ID") is kept.
    static NodeCommonRule* createWithParent(Base* owner, Record params);
    // Panel form: reports to the owner node only.
    static NodeCommonRule* createWithParent(Base* owner, BaseNode* ownerNode, Record params);

    void onEnter() override;

    // Loads the pages, page index 0, no backdrop.
    void initValues();
    // Builds the page at the page index.
    void setUpUi();
    void onBtn(engine::Ref* sender);

    // ---- members ----
    Record params;
    RecordList pages;
    int pageIndex = 0;

private:
    // "onRuleEnd", then the widget leaves its parent.
    void finish();
    bool finished = false;
};
