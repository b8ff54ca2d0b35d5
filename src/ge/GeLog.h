#ifndef GE_GELOG_H
#define GE_GELOG_H

/// \name Library log
/// Diagnostics of the geometry library. Each call writes one line to the C
/// runtime's stderr: "[libtovira/<tag> <level>] ", the printf-style message and
/// a newline. The console of the program takes over the C++ streams only, so
/// these lines stay out of it on purpose.
//@{

/// Logs a warning; \p tag names the caller, as in "GeMatrix::solve".
void GeWarning(const char* tag, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

/// Logs an error; \p tag names the caller, as in "GeMatrix::solve".
void GeError(const char* tag, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

//@}

#endif
