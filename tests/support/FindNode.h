#ifndef ZOV_TESTS_FIND_NODE_H
#define ZOV_TESTS_FIND_NODE_H

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoNode.h>

/// The first node of `type` in the graph under `root` (depth first, `root` included), or null.
inline SoNode* findFirst(SoNode* root, const SoType& type) {
  SoSearchAction search;
  search.setType(type);
  search.setInterest(SoSearchAction::FIRST);
  search.apply(root);
  return search.getPath() ? search.getPath()->getTail() : nullptr;
}

template <class NodeType>
NodeType* findNode(SoNode* root) {
  return static_cast<NodeType*>(findFirst(root, NodeType::getClassTypeId()));
}

#endif
