// Coin runs without a display for these tests: the database, the interaction classes
// (draggers, manipulators) and our node type are all they need.

#include "Scenelet.h"

#include <Inventor/SoDB.h>
#include <gtest/gtest.h>

namespace {

class CoinTestEnvironment : public ::testing::Environment {
public:
  void SetUp() override
  {
    SoDB::init();
    Scenelet::initClass();
  }
};

const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new CoinTestEnvironment);

}  // namespace
