/*
 * Reruns the current test in a child process of the same executable, captures its two output
 * streams in temporary files, and returns them with the exit code. It must be called from inside a
 * running test, whose name becomes the filter.
 */
#include "childrun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "engine.h"

extern char** environ;

namespace testsupport {

ChildRun runThisTestInChild(const std::vector<std::string>& extra)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e)
        variables.push_back(*e);
    variables.insert(variables.end(), extra.begin(), extra.end());
    // These point into the strings of variables, so that vector must not change from here on.
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    // Constructing it changes the working directory, which the child inherits.
    TempDir dir;
    const std::string out = dir.file("out"), err = dir.file("err");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter.data(), nullptr};
    ChildRun run;
    pid_t child = 0;
    int status = 0;
    // A failed spawn or a death by signal leaves exitCode at -1.
    if (posix_spawn(&child, self, &files, nullptr, argv, envp.data()) == 0 && waitpid(child, &status, 0) == child &&
        WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    posix_spawn_file_actions_destroy(&files);
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

} // namespace testsupport
