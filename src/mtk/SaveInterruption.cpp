/*
 * Keeps, in one process-wide record, what a save in progress would leave on the disk, and installs
 * a handler for the four ending signals while at least one SaveInterruption lives. A count of
 * nested saves lets the first one install the handler and the last one restore the earlier
 * actions. A save reports its temporaries and its in-place rewrite through the static calls, and
 * each call changes the record with those signals blocked. On a signal the handler unlinks the
 * recorded temporaries and puts the rewritten file back from its copy. Then it lets the signal end
 * the program by its default action.
 */
#include "mtk/SaveInterruption.h"

#include "mtk/FileBytes.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace Orvanta {
namespace mtk {

namespace {

const int endingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr int signalCount = sizeof endingSignals / sizeof endingSignals[0];

/// What the handler undoes. Changed only with the ending signals blocked, so that the
/// handler never sees half of a change.
struct Undo
{
  struct Temporary
  {
    int folder = -1;
    char name[256] = {};
  } temporaries[4];
  int rewriteFolder = -1;
  int rewriteTarget = -1;
  int rewriteCopy = -1;
  // The count of bytes copied back from the copy, and the size the target is cut to afterwards.
  off_t earlierSize = 0;
  char copyName[256] = {};
};

Undo undo;
struct sigaction previous[signalCount];
bool installed[signalCount] = {};
int savesInProgress = 0;

void undoAndEnd(int signal)
{
  for (const Undo::Temporary& temporary : undo.temporaries)
    if (temporary.folder >= 0)
      ::unlinkat(temporary.folder, temporary.name, 0);
  // The copy is unlinked only when the bytes went back, the target was cut to its earlier size and
  // synced; should any of these fail, the copy stays on the disk as the way back.
  if (undo.rewriteTarget >= 0 &&
      copyFileBytesFromSignalHandler(undo.rewriteCopy, undo.rewriteTarget, undo.earlierSize) &&
      ::ftruncate(undo.rewriteTarget, undo.earlierSize) == 0 && ::fsync(undo.rewriteTarget) == 0)
    ::unlinkat(undo.rewriteFolder, undo.copyName, 0);
  ::signal(signal, SIG_DFL);
  ::raise(signal); // delivered, and ending the program, once the handler returns
}

/// Blocks the ending signals while it lives.
class EndingSignalsBlocked
{
public:
  EndingSignalsBlocked()
  {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : endingSignals)
      sigaddset(&set, signal);
    ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
  }
  ~EndingSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

private:
  sigset_t previous_;
};

void setName(char (&into)[256], const char* name)
{
  // A name longer than 255 bytes is cut to 255 and always ends in a zero byte, so the handler can
  // pass it straight to unlinkat.
  std::strncpy(into, name, sizeof into - 1);
  into[sizeof into - 1] = '\0';
}

} // namespace

SaveInterruption::SaveInterruption()
{
  const EndingSignalsBlocked blocked;
  // Only the first of nested saves installs the handler; the count changes with the signals
  // blocked, like the record.
  if (savesInProgress++ > 0)
    return;
  for (int i = 0; i < signalCount; ++i)
  {
    struct sigaction handler = {};
    handler.sa_handler = undoAndEnd;
    sigemptyset(&handler.sa_mask);
    for (int signal : endingSignals)
      sigaddset(&handler.sa_mask, signal);
    // A handler goes in only where the action was the default one without SA_SIGINFO; installed[i]
    // keeps which signals get their earlier action back.
    installed[i] = ::sigaction(endingSignals[i], nullptr, &previous[i]) == 0 &&
                   !(previous[i].sa_flags & SA_SIGINFO) && previous[i].sa_handler == SIG_DFL &&
                   ::sigaction(endingSignals[i], &handler, nullptr) == 0;
  }
}

SaveInterruption::~SaveInterruption()
{
  const EndingSignalsBlocked blocked;
  if (--savesInProgress > 0)
    return;
  for (int i = 0; i < signalCount; ++i)
    if (installed[i])
      ::sigaction(endingSignals[i], &previous[i], nullptr);
  undo = Undo();
}

int SaveInterruption::temporaryMade(int folder, const char* name)
{
  const EndingSignalsBlocked blocked;
  // When all four slots are taken the name gets -1, and the handler does not remove it;
  // temporaryGone ignores -1.
  for (int slot = 0; slot < static_cast<int>(sizeof undo.temporaries / sizeof undo.temporaries[0]); ++slot)
    if (undo.temporaries[slot].folder < 0)
    {
      setName(undo.temporaries[slot].name, name);
      undo.temporaries[slot].folder = folder;
      return slot;
    }
  return -1;
}

void SaveInterruption::temporaryGone(int slot)
{
  const EndingSignalsBlocked blocked;
  if (slot >= 0)
    undo.temporaries[slot].folder = -1;
}

void SaveInterruption::rewriting(int folder, int target, int copy, const char* copyName, off_t earlierSize)
{
  const EndingSignalsBlocked blocked;
  // The copy is the way back from now, no temporary to remove.
  for (Undo::Temporary& temporary : undo.temporaries)
    if (temporary.folder == folder && std::strcmp(temporary.name, copyName) == 0)
      temporary.folder = -1;
  setName(undo.copyName, copyName);
  undo.rewriteFolder = folder;
  undo.rewriteCopy = copy;
  undo.earlierSize = earlierSize;
  // The target is set last, as it is the field the handler tests before it uses the others.
  undo.rewriteTarget = target;
}

void SaveInterruption::rewritten()
{
  const EndingSignalsBlocked blocked;
  undo.rewriteTarget = -1;
}

} // namespace mtk
} // namespace Orvanta
