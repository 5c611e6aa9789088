#include "widgets/NodeCommonCharaIntroduce.h"

NodeCommonCharaIntroduce* NodeCommonCharaIntroduce::createWithParent(Base* owner, int firstPage) {
    auto* node = new NodeCommonCharaIntroduce();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->ownerBase = owner;
    node->firstPage = firstPage;
    node->setName("NodeCommonCharaIntroduce");
    node->autorelease();
    return node;
}
