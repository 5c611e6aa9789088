// NodeCommonHeader and NodeCommonHeader2: the main and the compact screen header panels.
// (Stand-ins until the headers are built: empty panels of the header's shape.)
#pragma once

#include "framework/BaseNode.h"

class NodeCommonHeader : public BaseNode {
public:
    static NodeCommonHeader* createWithParent(Base* owner);
};

class NodeCommonHeader2 : public BaseNode {
public:
    static NodeCommonHeader2* createWithParent(Base* owner);
};
