/*
 * Switches stdout to line buffering with a library-allocated buffer of BUFSIZ bytes.
 */
#include "ZovStandardOutput.h"

#include <cstdio>

void lineBufferStandardOutput()
{
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
}
