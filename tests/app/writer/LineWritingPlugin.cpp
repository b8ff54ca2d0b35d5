/*
 * Writes one unflushed line when initialised; finalising does nothing and succeeds.
 */
#include "LineWritingPlugin.h"

#include <iostream>

bool LineWritingPlugin::initialize(ZovMainWidget*)
{
    std::cout << "progress" << '\n';
    return true;
}

bool LineWritingPlugin::finalize()
{
    return true;
}
