#ifndef GE_GEBLASTHREADS_H
#define GE_GEBLASTHREADS_H

/// GeBlasThreads sets how many threads OpenBLAS may use for one dense solve
/// and restores the previous count when it goes out of scope.
///
/// OpenBLAS starts one thread per core and lets them spin while they wait for
/// work. On a machine whose cores are busy with other programs that turns a
/// small solve into a wait for the scheduler (a 500 by 500 system took 0.2 s
/// instead of 0.003 s on one thread), so a solve takes only the cores that the
/// load average leaves idle, and none besides its own below the order where
/// threads pay at all. No environment variable is needed; OPENBLAS_NUM_THREADS,
/// when set, still caps the count. Without OpenBLAS nothing happens.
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

  /// Sets the count for a system of order \p order.
  explicit GeBlasThreads(int order);
  ~GeBlasThreads();
  GeBlasThreads(const GeBlasThreads&) = delete;
  GeBlasThreads& operator=(const GeBlasThreads&) = delete;

  /// The count set for this scope (1 without OpenBLAS).
  int count() const { return count_; }

  /// The rule: 1 below minimumThreadedOrder, otherwise the cores not taken by
  /// the load, at least 1 and at most \p cores.
  /// @param[in] order  order of the system
  /// @param[in] cores  cores this process may use
  /// @param[in] load   the one-minute load average (runnable threads)
  static int threadsFor(int order, int cores, double load);

private:
  int previous_;
  int count_;
};

#endif
