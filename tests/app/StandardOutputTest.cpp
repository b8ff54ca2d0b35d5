// The program's standard output reaches a pipe line by line while the program
// runs: a writer that starts as zov does writes one line and then waits, and the
// line must arrive before the writer ends.

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

TEST(ZovStandardOutput, ALineReachesAPipeWhileTheWriterStillRuns)
{
    int output[2];
    int input[2];
    ASSERT_EQ(pipe(output), 0);
    ASSERT_EQ(pipe(input), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0)
    {
        dup2(output[1], STDOUT_FILENO);
        dup2(input[0], STDIN_FILENO);
        for (int fd : {output[0], output[1], input[0], input[1]})
            close(fd);
        execl(ZOV_LINE_WRITER, ZOV_LINE_WRITER, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    close(input[0]);

    std::string received;
    pollfd readable = {output[0], POLLIN, 0};
    while (received.find('\n') == std::string::npos && poll(&readable, 1, 10000) > 0)
    {
        char buffer[64];
        const ssize_t n = read(output[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    close(input[1]); // the writer ends now
    int status = 0;
    waitpid(writer, &status, 0);
    close(output[0]);
    EXPECT_EQ(received, "progress\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
