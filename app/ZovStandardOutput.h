#ifndef ZOVSTANDARDOUTPUT_H
#define ZOVSTANDARDOUTPUT_H

/// Makes the C standard output (and std::cout through it) line-buffered, so that
/// progress written to a pipe or a log file arrives line by line while the program
/// runs instead of in blocks that end mid-word. Call it before anything is written.
void lineBufferStandardOutput();

#endif
