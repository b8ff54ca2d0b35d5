#ifndef ZOV_TESTS_HELD_NODE_H
#define ZOV_TESTS_HELD_NODE_H

#include <Inventor/misc/SoBase.h>

#include <memory>

/// Coin nodes are reference-counted: a test holds one reference for as long as it needs the
/// node. One deleter for every node type, so a held derived node converts to a held base.
struct Unref {
  void operator()(SoBase* node) const { node->unref(); }
};
template <class Node>
using HeldNode = std::unique_ptr<Node, Unref>;

template <class Node>
HeldNode<Node> hold(Node* node) {
  node->ref();
  return HeldNode<Node>(node);
}

#endif
