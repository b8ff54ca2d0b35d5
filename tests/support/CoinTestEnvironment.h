#ifndef ZOV_TESTS_COIN_TEST_ENVIRONMENT_H
#define ZOV_TESTS_COIN_TEST_ENVIRONMENT_H

// Include in a test program that links Scenelet: Coin, its node kits and our node type are
// then set up once, before the first test, however many of its files include this.

#include "Scenelet.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodekits/SoNodeKit.h>

#include <gtest/gtest.h>

class CoinTestEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    SoDB::init();
    SoNodeKit::init();
    Scenelet::initClass();
  }
};

// An inline variable is initialised once per program, so the environment is added once.
inline ::testing::Environment* const coinTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new CoinTestEnvironment);

#endif
