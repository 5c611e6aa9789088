#include "widgets/NodeCommonHeader.h"

namespace {
template <class T>
T* createHeader(Base* owner, const char* name) {
    T* node = new T();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->ownerBase = owner;
    node->setName(name);
    node->autorelease();
    return node;
}
}  // namespace

NodeCommonHeader* NodeCommonHeader::createWithParent(Base* owner) {
    return createHeader<NodeCommonHeader>(owner, "NodeCommonHeader");
}

NodeCommonHeader2* NodeCommonHeader2::createWithParent(Base* owner) {
    return createHeader<NodeCommonHeader2>(owner, "NodeCommonHeader2");
}
