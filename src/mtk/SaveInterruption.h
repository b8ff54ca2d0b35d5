#ifndef MTK_SAVEINTERRUPTION_H
#define MTK_SAVEINTERRUPTION_H

#include <sys/types.h>

namespace Orvanta {
namespace mtk {

/// What a save leaves on the disk should a signal end the program in its middle: while
/// one lives, the signals that end a program by default and that it can catch (SIGHUP,
/// SIGINT, SIGQUIT, SIGTERM) first remove the save's temporary files and put a file that
/// was being rewritten in place back from the copy of its earlier content; then the
/// signal ends the program as it would have. A signal the program handles itself or
/// ignores is left to it. A SIGKILL leaves what it leaves: the next save of the file
/// removes stale temporaries, and the kept copy tells the next reader (KeptEarlierCopy).
/// Saves are made from one thread at a time.
class SaveInterruption
{
public:
  SaveInterruption();
  ~SaveInterruption();
  SaveInterruption(const SaveInterruption&) = delete;
  SaveInterruption& operator=(const SaveInterruption&) = delete;

  /// \name What to undo, told as the save goes; each name is in the folder `folder`
  //@{
  /// A temporary file that is to go; returns its slot, -1 when every slot is taken.
  static int temporaryMade(int folder, const char* name);
  /// The temporary of `slot` is gone or has its final name.
  static void temporaryGone(int slot);
  /// The file `target` (open for writing) is being rewritten in place from now; `copy`
  /// (open for reading, named `copyName`) holds its `earlierSize` earlier bytes. A
  /// temporary of that name is one no longer: it is the way back.
  static void rewriting(int folder, int target, int copy, const char* copyName, off_t earlierSize);
  /// The rewrite is over, one way or the other.
  static void rewritten();
  //@}
};

} // namespace mtk
} // namespace Orvanta

#endif
