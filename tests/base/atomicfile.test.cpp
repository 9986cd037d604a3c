// Replacing a file through a temporary and a rename: never in place of a
// device node, a FIFO or a folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine.h"
#include "plenko/base/internal/atomicfile.h"
#include "specialfiles.h"

using namespace plenko;
using testsupport::TempDir;

namespace {

int entriesIn(const std::string& folder)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++count;
    }
    return count;
}

TEST(AtomicFile, ReplacesARegularFileOrMakesANewOne)
{
    TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("old"), "before"));
    std::string error;
    EXPECT_TRUE(replaceFileAtomically(dir.file("old"), "after", &error)) << error;
    EXPECT_TRUE(replaceFileAtomically(dir.file("new"), "fresh", &error)) << error;
    EXPECT_EQ(testsupport::readFile(dir.file("old")), "after");
    EXPECT_EQ(testsupport::readFile(dir.file("new")), "fresh");
    EXPECT_EQ(entriesIn(dir.path()), 2);
}

// The test's own nodes only: a device node made here (the numbers of
// /dev/full; only when the test runs as root), never a system path.
TEST(AtomicFile, ANodeThatIsNotARegularFileIsRefusedAndLeftAsItWas)
{
    TempDir dir;
    for (testsupport::SpecialFile kind : testsupport::nodesNotToReplace()) {
        SCOPED_TRACE(testsupport::describe(kind));
        const std::string path = dir.file("node");
        ASSERT_TRUE(testsupport::makeSpecialFile(kind, path));
        const unsigned int type = testsupport::fileType(path);
        std::string error;
        EXPECT_FALSE(replaceFileAtomically(path, "bytes", &error));
        EXPECT_EQ(error, "not a regular file");
        EXPECT_EQ(testsupport::fileType(path), type);
        // No temporary is left beside it either.
        EXPECT_EQ(entriesIn(dir.path()), 1);
        std::filesystem::remove(path);
    }
}

} // namespace
