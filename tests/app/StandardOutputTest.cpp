// zov's standard output reaches a pipe line by line while zov runs: a copy of the
// program whose plug-in folder holds a plug-in that writes one line when it is
// initialised starts with its output on a pipe, and the line must arrive before
// zov is stopped (a stop by signal flushes nothing).

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace fs = std::filesystem;

TEST(ZovStandardOutput, ALineReachesAPipeWhileZovStillRuns)
{
    // The program's own folder would load the real plug-ins: the copy gets its own.
    TempFolder folder("zov-output");
    fs::create_directory(folder.folder() / "plugins");
    fs::create_directory(folder.folder() / "config");
    fs::copy_file(ZOV_PROGRAM, folder.path("zov"));
    fs::copy_file(ZOV_LINE_WRITING_PLUGIN, folder.path("plugins/linewriting.so"));
    const std::string program = folder.path("zov");
    const char* binFolder = std::getenv("ZOV_BIN_DIR");
    ASSERT_TRUE(binFolder);

    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t zov = fork();
    ASSERT_GE(zov, 0);
    if (zov == 0)
    {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        // The copy finds the program's libraries where the program finds them.
        setenv("LD_LIBRARY_PATH", binFolder, 1);
        setenv("XDG_CONFIG_HOME", folder.path("config").c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);

    std::string received;
    pollfd readable = {output[0], POLLIN, 0};
    // Bounded only so that a fault cannot hang the suite: zov starts in seconds.
    while (received.find('\n') == std::string::npos && poll(&readable, 1, 120000) > 0)
    {
        char buffer[64];
        const ssize_t n = read(output[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    const bool stillRunning = waitpid(zov, nullptr, WNOHANG) == 0;
    kill(zov, SIGTERM);
    waitpid(zov, nullptr, 0);
    close(output[0]);
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(received, "progress\n");
}
