// SISL's error printer, defined here instead of taken from the archive.
//
// The packaged libsisl.a is position independent except for its s6err, which
// reaches stderr through a direct PC-relative relocation; with that member in
// the link no shared library can take SISL in. Our users link with
// --undefined=s6err (see CMakeLists.txt), so this definition is pulled in first
// and the archive's own member never is. The text is SISL's, unchanged.

#include <cstdio>

extern "C" void s6err(char* rut, int jstat, int ipos)
{
  std::fprintf(stderr, "\nError status : %d", jstat);
  std::fprintf(stderr, "   Call from routine : %s", rut);
  std::fprintf(stderr, "   Position : %d\n", ipos);
}
