#ifndef GE_GEBLASTHREADS_H
#define GE_GEBLASTHREADS_H

#include <string>

/// GeBlasThreads sets how many threads OpenBLAS may use for one dense solve
/// and restores the previous count when it goes out of scope.
///
/// OpenBLAS starts one thread per core and lets them spin while they wait for
/// work. On a machine whose cores are busy with other programs that turns a
/// small solve into a wait for the scheduler (a 500 by 500 system took 65 ms
/// on three threads beside six busy processes, 2.7 ms on one), so a solve
/// takes only the cores that other programs leave idle at this moment, less
/// one kept spare for whatever starts next, and none besides its own below
/// the order where threads pay at all. The moment's load is the kernel's count
/// of runnable threads, less this process's own; averages over time (the load
/// average) lag behind a burst of load by seconds and are not used. No
/// environment variable is needed; OPENBLAS_NUM_THREADS, when set, still caps
/// the count. Without OpenBLAS nothing happens.
///
/// \code
/// {
///   GeBlasThreads threads(n);   // before the LAPACK call on an n by n system
///   dgetrf_(...);
/// }                             // OpenBLAS's previous count is back
/// \endcode
class GeBlasThreads
{
public:
  /// Below this order one thread is fastest even on an idle machine
  /// (measured: 400 by 400, 1.3 ms on one thread, 1.0 ms on eight).
  static constexpr int minimumThreadedOrder = 400;

  /// Sets the count for a system of order \p order, reading the moment's load
  /// from \p loadFile (the kernel's; tests give their own).
  explicit GeBlasThreads(int order, const char* loadFile = "/proc/loadavg");
  ~GeBlasThreads();
  GeBlasThreads(const GeBlasThreads&) = delete;
  GeBlasThreads& operator=(const GeBlasThreads&) = delete;

  /// The count set for this scope (1 without OpenBLAS).
  int count() const { return count_; }

  /// The rule: 1 below minimumThreadedOrder, otherwise the cores that \p busy
  /// threads of other programs leave idle, less one, at least 1 and at most
  /// \p cores. An unknown load (negative \p busy) counts as a busy machine.
  /// @param[in] order  order of the system
  /// @param[in] cores  cores this process may use
  /// @param[in] busy   runnable threads of other processes at this moment
  static int threadsFor(int order, int cores, int busy);

  /// The cores a solve may take on an idle machine: those this process may
  /// use, at most OpenBLAS's count when the program started (one per core, or
  /// what OPENBLAS_NUM_THREADS asked for); 1 without OpenBLAS.
  static int availableCores();

  /// Runnable threads of other processes from the text of /proc/loadavg
  /// ("0.52 0.58 0.59 3/467 12345": 3 runnable now) and the number of this
  /// process's own runnable threads; -1 when the text does not have the count.
  static int busyThreads(const std::string& loadavg, int ownRunnable);

private:
  int previous_;
  int count_;
};

#endif
