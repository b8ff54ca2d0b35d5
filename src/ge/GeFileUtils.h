#ifndef GE_GEFILEUTILS_H
#define GE_GEFILEUTILS_H

#include <fstream>

/// \name File helpers of the library's writers
//@{

/// Opens \p path with \p openMode (std::ios flags). Returns a new stream the
/// caller deletes, or null after logging "Couldn't open file <path>".
std::fstream* GeOpenFile(const char* path, int openMode);

/// "./" followed by the part of \p path after its last slash or backslash (all
/// of it when there is none), for the include lines of POV-Ray scenes, which sit
/// beside the include files. A new[] array the caller deletes with delete[]; a
/// null path counts as empty.
char* GeLocalPath(const char* path);

//@}

#endif
