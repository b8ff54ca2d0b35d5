#ifndef ZOV_TEST_PROBE_H
#define ZOV_TEST_PROBE_H

#include <string>
#include <vector>

// What the test plug-ins did, in order ("A initialize", "b destroy", ...). A shared
// library of its own, so that the tests and every plug-in they load see one list.
std::vector<std::string>& zovTestProbeEvents();
void zovTestProbeRecord(const std::string& event);

#endif
