// A program that starts as zov does, writes one line to its standard output
// without flushing, and waits for its standard input to close before it ends.

#include <cstdio>
#include <iostream>

#include "ZovStandardOutput.h"

int main()
{
    lineBufferStandardOutput();
    std::cout << "progress" << '\n';
    std::getchar();
    return 0;
}
