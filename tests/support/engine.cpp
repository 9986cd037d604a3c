#include "engine.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "access/director_access.h"
#include "plenko/base/application_win32.h"
#include "plenko/base/autoreleasepool.h"
#include "plenko/base/director.h"

using namespace plenko;

namespace testsupport {

namespace {

// $TMPDIR, as the system's tools take it; /tmp when it is not set.
std::string temporaryRoot()
{
    const char* root = std::getenv("TMPDIR");
    return root && *root ? root : "/tmp";
}

// Directories made by this process that are still there. Several tests end
// their process without unwinding (death tests, an engine or a directory
// kept until exit), so what is left is removed by an exit handler and on the
// signals that end a process.
// Never destroyed: the handler may run after static destructors.
std::mutex& liveMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::set<std::string>& liveDirectories()
{
    static std::set<std::string>* live = new std::set<std::string>;
    return *live;
}

// "Suite.Test-" of the test that is running ("" outside one), so that a
// folder left behind names the test that made it.
std::string runningTestName()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return "";
    std::string name = std::string(test->test_suite_name()) + "." + test->name() + "-";
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    return name;
}

pid_t g_owner = 0;

// The lock is only tried: a signal may arrive while this thread holds it.
void removeLiveDirectories()
{
    // A forked child that ends must not take its parent's folders.
    if (getpid() != g_owner)
        return;
    std::unique_lock<std::mutex> lock(liveMutex(), std::try_to_lock);
    if (!lock)
        return;
    for (const std::string& path : liveDirectories()) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    liveDirectories().clear();
}

// Death tests run in processes that end by a signal (an interrupt, an
// assertion's abort). The process is ending anyway: remove the folders, then
// let the signal do what it would have done.
void removeThenDie(int signal)
{
    removeLiveDirectories();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Only where the signal would end the process: one the process ignores or
// handles itself is left alone.
void removeOnFatalSignals()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGABRT}) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(signal, removeThenDie);
    }
}

void removeAtExit(const std::string& path)
{
    static const bool installed = [] {
        g_owner = getpid();
        removeOnFatalSignals();
        return std::atexit(removeLiveDirectories) == 0;
    }();
    (void)installed;
    std::lock_guard<std::mutex> lock(liveMutex());
    liveDirectories().insert(path);
}

void forgetAtExit(const std::string& path)
{
    std::lock_guard<std::mutex> lock(liveMutex());
    liveDirectories().erase(path);
}

} // namespace

namespace {

Application_Win32* g_application = nullptr;

} // namespace

Application_Win32* startEngine(int width, int height)
{
    if (!g_application)
        g_application = new Application_Win32("plenko-test", width, height);
    return g_application;
}

void endEngine()
{
    if (!g_application)
        return;
    Director::getInstance()->release();
    delete g_application;
    g_application = nullptr;
}

bool engineRunning()
{
    return g_application != nullptr;
}

void runFrame()
{
    PlenkoTestAccess<Director>::mainLoop(Director::getInstance());
}

void runFrames(int count)
{
    for (int i = 0; i < count; ++i)
        runFrame();
}

void drainPool()
{
    if (engineRunning())
        AutoReleasePool::getInstance()->clear();
}

TempDir::TempDir()
{
    const std::string root = temporaryRoot();
    std::string pattern = root + "/plenko-test-" + runningTestName() + "XXXXXX";
    char* made = mkdtemp(pattern.data());
    _path = made ? made : root;
    if (made)
        removeAtExit(_path);
    _previous = std::filesystem::current_path().string();
    std::filesystem::current_path(_path);
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::current_path(_previous, ignored);
    if (_path != temporaryRoot()) {
        std::filesystem::remove_all(_path, ignored);
        // A background writer (the save store's) can land a file while the
        // tree is being removed; such a folder stays on the exit list and
        // goes once the writer has drained.
        if (!std::filesystem::exists(_path, ignored))
            forgetAtExit(_path);
    }
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

std::string env(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

} // namespace testsupport
