// Opening and reading outside files through the one bounded helper: regular
// files are read whole up to their cap, anything else is refused at once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine.h"
#include "plenko/base/internal/regularfile.h"

using namespace plenko;
using testsupport::TempDir;
using testsupport::writeFile;

TEST(RegularFile, ReadsAFileUpToItsCapAndRefusesOneByteMore)
{
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("ten"), "0123456789"));
    std::string bytes, error;
    EXPECT_TRUE(readRegularFile(dir.file("ten"), 10, bytes, &error));
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_FALSE(readRegularFile(dir.file("ten"), 9, bytes, &error));
    EXPECT_EQ(error, "larger than the 9 bytes limit");
    EXPECT_TRUE(bytes.empty());

    std::vector<unsigned char> raw;
    EXPECT_TRUE(readRegularFile(dir.file("ten"), 64, raw, nullptr));
    EXPECT_EQ(raw.size(), 10u);
}

TEST(RegularFile, ACapOverAReadChunkIsCountedOnTheBytesRead)
{
    TempDir dir;
    const std::string big(200 * 1024 + 1, 'x');
    ASSERT_TRUE(writeFile(dir.file("big"), big));
    std::string bytes, error;
    EXPECT_FALSE(readRegularFile(dir.file("big"), 200 * 1024, bytes, &error));
    EXPECT_EQ(error, "larger than the 200 KiB limit");
    EXPECT_TRUE(readRegularFile(dir.file("big"), 200 * 1024 + 1, bytes, &error));
    EXPECT_EQ(bytes.size(), big.size());
}

// A device reports size 0 and never ends, a FIFO blocks its reader until a
// writer comes, a directory reads as an error: each is refused by what it is,
// before a byte is read.
TEST(RegularFile, RefusesDevicesFifosAndDirectoriesWithoutReadingOrWaiting)
{
    TempDir dir;
    ASSERT_EQ(symlink("/dev/zero", dir.file("zero").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0700), 0);
    for (const char* name : {"zero", "fifo", "folder"}) {
        SCOPED_TRACE(name);
        std::string bytes, error;
        EXPECT_FALSE(readRegularFile(dir.file(name), 16 << 20, bytes, &error));
        EXPECT_EQ(error, "not a regular file");
        EXPECT_EQ(openRegularFile(dir.file(name), nullptr), -1);
        EXPECT_EQ(refusalToReplace(dir.file(name)), "not a regular file");
    }
}

TEST(RegularFile, AMissingFileIsNamedAsSuchForReadingAndIsFreeToWrite)
{
    TempDir dir;
    std::string bytes, error;
    EXPECT_FALSE(readRegularFile(dir.file("missing"), 100, bytes, &error));
    EXPECT_EQ(error, "cannot open the file (No such file or directory)");
    EXPECT_EQ(refusalToReplace(dir.file("missing")), "");
    ASSERT_TRUE(writeFile(dir.file("plain"), "x"));
    EXPECT_EQ(refusalToReplace(dir.file("plain")), "");
}

TEST(RegularFile, ADeviceNodeOfItsOwnIsNeverToBeReplaced)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making a device node needs root";
    TempDir dir;
    // The same device as /dev/null, made privately in the test's folder.
    ASSERT_EQ(mknod(dir.file("null").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
    EXPECT_EQ(refusalToReplace(dir.file("null")), "not a regular file");
}

TEST(RegularFile, SizesAreWrittenInTheLargestWholeUnit)
{
    EXPECT_EQ(describeSize(16u << 20), "16 MiB");
    EXPECT_EQ(describeSize(512u << 10), "512 KiB");
    EXPECT_EQ(describeSize(1536u << 10), "1536 KiB");
    EXPECT_EQ(describeSize(100), "100 bytes");
    EXPECT_EQ(describeSize(1), "1 byte");
}
