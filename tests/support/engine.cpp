#include "engine.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "access/director_access.h"
#include "plenko/base/application_win32.h"
#include "plenko/base/autoreleasepool.h"
#include "plenko/base/director.h"

using namespace plenko;

namespace testsupport {

Application_Win32* startEngine(int width, int height)
{
    static Application_Win32* application = nullptr;
    if (!application)
        application = new Application_Win32("plenko-test", width, height);
    return application;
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
    AutoReleasePool::getInstance()->clear();
}

TempDir::TempDir()
{
    char pattern[] = "/tmp/plenko-test-XXXXXX";
    char* made = mkdtemp(pattern);
    _path = made ? made : "/tmp";
    _previous = std::filesystem::current_path().string();
    std::filesystem::current_path(_path);
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::current_path(_previous, ignored);
    if (_path != "/tmp")
        std::filesystem::remove_all(_path, ignored);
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
