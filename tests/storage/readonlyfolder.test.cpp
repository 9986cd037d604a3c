#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "access/playersavetinyxml_access.h"
#include "engine.h"
#include "plenko/base/math.h"
#include "plenko/storage/internal/playersavetinyxml.h"
#include "plenko/storage/playersave.h"

using namespace plenko;

namespace {

constexpr uid_t kNobody = 65534;

int countLines(const std::string& text, const std::string& part)
{
    std::istringstream in(text);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += !line.empty() && line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

// Exit codes of the child below: which step went wrong.
enum ChildFailure { kNoFolder = 10, kStillWritable, kWrongSine, kValueLost, kNoSineLine };

// What a game does in a working directory that it cannot write: sines, then
// the best score stored twice and read back. Root writes anywhere, so root
// gives up its rights first. Ends the process with 0 or a ChildFailure.
[[noreturn]] void playInReadOnlyFolder(const std::string& folder, const std::string& logFile)
{
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(log, STDERR_FILENO);
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
        _exit(kNoFolder);
    if (chdir(folder.c_str()) != 0)
        _exit(kNoFolder);
    if (access(".", W_OK) == 0)
        _exit(kStillWritable);

    if (std::fabs(Math::sin(30.0f) - 0.5f) > 1e-4f || std::fabs(Math::cos(60.0f) - 0.5f) > 1e-4f)
        _exit(kWrongSine);
    PlayerSave* save = PlayerSave::getInstance();
    save->setInt("best", 7);
    save->setInt("best", 9);
    PlenkoTestAccess<PlayerSaveTinyXml>::waitForWrites();
    if (save->getInt("best") != 9)
        _exit(kValueLost);

    // The sine table's writer runs on a thread of its own.
    for (int i = 0; i < 200; ++i) {
        if (testsupport::readFile(logFile).find("sin.dat") != std::string::npos)
            _exit(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    _exit(kNoSineLine);
}

} // namespace

TEST(ReadOnlyFolder, SinesAndSavedValuesWorkForTheRunWithOneLineEach)
{
    // Under /tmp itself, so that the user the child becomes can enter it.
    char pattern[] = "/tmp/plenko-readonly-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    testsupport::TempDir logs;
    // The child reads its own log back after giving up root.
    ASSERT_EQ(chmod(logs.path().c_str(), 0755), 0);
    const std::string logFile = logs.file("stderr.txt");

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        playInReadOnlyFolder(folder, logFile);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    const std::string log = testsupport::readFile(logFile);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << log;
    EXPECT_EQ(countLines(log, ""), 2) << log;
    EXPECT_EQ(countLines(log, "sin.dat"), 1) << log;
    EXPECT_EQ(countLines(log, "PlenkoPlayerSave.xml"), 1) << log;
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove(folder);
}
