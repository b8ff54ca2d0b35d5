#ifndef DATAGEN_RAYLIMIT_H
#define DATAGEN_RAYLIMIT_H

#include <functional>

/// How far along a ray from the origin a condition holds without a break: the
/// ray is walked in \p steps equal steps up to \p cap, and the first step that
/// fails is narrowed down by bisection. Returns \p cap when no step fails and 0
/// when the first one does.
/// @param[in] holds  the condition at a distance r along the ray (r > 0)
double rayLimit(const std::function<bool(double r)>& holds, double cap, int steps = 32);

#endif
