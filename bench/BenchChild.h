#ifndef ZOV_BENCH_BENCHCHILD_H
#define ZOV_BENCH_BENCHCHILD_H

#include <algorithm>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

/// This benchmark program run again as a child process with other arguments,
/// its standard output read through a pipe. posix_spawn starts it without
/// copying this process's pages, so the parent's next writes pay no
/// copy-on-write faults (after a fork they cost a solve hundreds of
/// milliseconds), and the child starts with a fresh heap and peak memory.
class BenchChild
{
public:
  explicit BenchChild(const std::vector<std::string>& arguments)
  {
    int out[2];
    if (pipe(out) != 0)
      return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> all = {"/proc/self/exe"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
      argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, "/proc/self/exe", &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    out_ = out[0];
  }

  ~BenchChild()
  {
    end();
    if (out_ >= 0)
      close(out_);
  }

  BenchChild(const BenchChild&) = delete;
  BenchChild& operator=(const BenchChild&) = delete;

  /// The next \p count bytes of its output (fewer when it ends first).
  std::string read(std::size_t count)
  {
    std::string text;
    char buffer[256];
    while (pid_ > 0 && text.size() < count) {
      const ssize_t got = ::read(out_, buffer, std::min(sizeof buffer, count - text.size()));
      if (got <= 0)
        break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }

  /// All of its output until it ends, then waits for it.
  std::string readAll()
  {
    std::string text = read(static_cast<std::size_t>(-1));
    wait();
    return text;
  }

  /// Kills it and waits for it.
  void end()
  {
    if (pid_ <= 0)
      return;
    kill(pid_, SIGKILL);
    wait();
  }

private:
  void wait()
  {
    if (pid_ > 0)
      waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  int out_ = -1;
};

#endif
