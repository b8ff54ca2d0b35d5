/*
 * A function-local static holds the events, created on first use and shared by every caller.
 */
#include "ZovTestProbe.h"

std::vector<std::string>& zovTestProbeEvents()
{
    static std::vector<std::string> events;
    return events;
}

void zovTestProbeRecord(const std::string& event)
{
    zovTestProbeEvents().push_back(event);
}
