// NodeCommonCharaIntroduce: the character introduction pages shown on the download overlay.
// (Stand-in until the pages are built: an empty panel that keeps its first page.)
#pragma once

#include "framework/BaseNode.h"

class NodeCommonCharaIntroduce : public BaseNode {
public:
    static NodeCommonCharaIntroduce* createWithParent(Base* owner, int firstPage);
    int firstPage = 0;
};
