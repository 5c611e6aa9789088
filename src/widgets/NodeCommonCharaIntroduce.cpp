#include "widgets/NodeCommonCharaIntroduce.h"

NodeCommonCharaIntroduce* NodeCommonCharaIntroduce::createWithParent(Base* owner, int firstPage) {
    auto* node = engine::createWithInit<NodeCommonCharaIntroduce>();
    if (!node) return nullptr;
    node->ownerBase = owner;
    node->firstPage = firstPage;
    node->setName("NodeCommonCharaIntroduce");
    return node;
}
