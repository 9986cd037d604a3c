#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "access/playersavetinyxml_access.h"
#include "engine.h"
#include "logcapture.h"
#include "plenko/storage/internal/playersavetinyxml.h"
#include "plenko/storage/playersave.h"
#include "specialfiles.h"

using namespace plenko;

extern char** environ;

namespace {

const char* const kSaveFile = "PlenkoPlayerSave.xml";
// Writers take their turns through a lock on this file, which stays.
const char* const kLockFile = "PlenkoPlayerSave.xml.lock";

class PlayerSaveTest : public ::testing::Test {
protected:
    // The store's writes land on a background thread: the last ones must be
    // in before the test's folder is removed.
    void TearDown() override { PlenkoTestAccess<PlayerSaveTinyXml>::waitForWrites(); }

    // Reads the save file once every write flushed so far has landed.
    std::string saved() const
    {
        PlenkoTestAccess<PlayerSaveTinyXml>::waitForWrites();
        return testsupport::readFile(dir.file(kSaveFile));
    }

    bool savedExists() const
    {
        PlenkoTestAccess<PlayerSaveTinyXml>::waitForWrites();
        return std::filesystem::exists(dir.file(kSaveFile));
    }

    void writeSave(const std::string& text) const { ASSERT_TRUE(testsupport::writeFile(dir.file(kSaveFile), text)); }

    std::vector<std::string> filesInDir() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempDir dir;
};

int countLines(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(PlayerSaveTest, AbsentKeysReadAsDefaultsAndReadingWritesNothing)
{
    writeSave("<other>5</other>\n");
    PlayerSaveTinyXml save;
    EXPECT_EQ(save.getInt("best"), 0);
    EXPECT_EQ(save.getFloat("best"), 0.0f);
    EXPECT_EQ(save.getBool("best"), false);
    EXPECT_EQ(save.getString("best"), "");
    // Keys are whole, case-sensitive names.
    EXPECT_EQ(save.getInt("Other"), 0);
    EXPECT_EQ(save.getInt("othe"), 0);
    EXPECT_EQ(save.getInt("other"), 5);
    EXPECT_EQ(saved(), "<other>5</other>\n");
}

TEST_F(PlayerSaveTest, MissingFileIsAnEmptyStoreUntilTheFirstSet)
{
    PlayerSaveTinyXml save;
    EXPECT_EQ(save.getString("name"), "");
    EXPECT_FALSE(savedExists());
    save.setString("name", "bird");
    EXPECT_EQ(saved(), "<name>bird</name>\n");
}

struct Encoding {
    const char* what;
    std::function<void(PlayerSave&)> store;
    const char* fileText;
    int asInt;
    float asFloat;
    bool asBool;
    const char* asString;
};

TEST_F(PlayerSaveTest, ValuesAreWrittenAsTextAndReadBackByEachGettersRule)
{
    const Encoding table[] = {
        {"int", [](PlayerSave& s) { s.setInt("k", 7); }, "<k>7</k>\n", 7, 7.0f, false, "7"},
        {"negative int", [](PlayerSave& s) { s.setInt("k", -42); }, "<k>-42</k>\n", -42, -42.0f, false, "-42"},
        {"float 0.1", [](PlayerSave& s) { s.setFloat("k", 0.1f); }, "<k>0.100000</k>\n", 0, 0.1f, false, "0.100000"},
        {"float 1.5", [](PlayerSave& s) { s.setFloat("k", 1.5f); }, "<k>1.500000</k>\n", 1, 1.5f, false, "1.500000"},
        {"bool true", [](PlayerSave& s) { s.setBool("k", true); }, "<k>true</k>\n", 0, 0.0f, true, "true"},
        {"bool false", [](PlayerSave& s) { s.setBool("k", false); }, "<k>false</k>\n", 0, 0.0f, false, "false"},
        {"string", [](PlayerSave& s) { s.setString("k", "3 <birds> & \"one\""); },
         "<k>3 &lt;birds&gt; &amp; &quot;one&quot;</k>\n", 3, 3.0f, false, "3 <birds> & \"one\""},
    };
    for (const Encoding& row : table) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove(dir.file(kSaveFile));
        {
            PlayerSaveTinyXml save;
            row.store(save);
            EXPECT_EQ(saved(), row.fileText);
            EXPECT_EQ(save.getInt("k"), row.asInt);
            EXPECT_FLOAT_EQ(save.getFloat("k"), row.asFloat);
            EXPECT_EQ(save.getBool("k"), row.asBool);
            EXPECT_EQ(save.getString("k"), row.asString);
        }
        PlayerSaveTinyXml reread;
        EXPECT_EQ(reread.getInt("k"), row.asInt);
        EXPECT_FLOAT_EQ(reread.getFloat("k"), row.asFloat);
        EXPECT_EQ(reread.getBool("k"), row.asBool);
        EXPECT_EQ(reread.getString("k"), row.asString);
    }
}

TEST_F(PlayerSaveTest, HandWrittenTextsFollowTheSameRules)
{
    writeSave("<a>True</a>\n<b>1</b>\n<c>2.75</c>\n<d>12abc</d>\n<e>TRUE</e>\n");
    PlayerSaveTinyXml save;
    EXPECT_FALSE(save.getBool("a"));
    EXPECT_FALSE(save.getBool("b"));
    EXPECT_FALSE(save.getBool("e"));
    EXPECT_EQ(save.getInt("b"), 1);
    EXPECT_EQ(save.getInt("c"), 2);
    EXPECT_FLOAT_EQ(save.getFloat("c"), 2.75f);
    EXPECT_EQ(save.getInt("d"), 12);
    EXPECT_EQ(save.getInt("a"), 0);
}

TEST_F(PlayerSaveTest, SettingAKeyAgainRewritesItsElementInPlace)
{
    PlayerSaveTinyXml save;
    save.setInt("best", 7);
    EXPECT_EQ(saved(), "<best>7</best>\n");
    save.setInt("best", 9);
    EXPECT_EQ(saved(), "<best>9</best>\n");
    EXPECT_EQ(save.getInt("best"), 9);

    // Elements stay in the order their keys were first stored.
    save.setBool("sound", true);
    save.setInt("best", 12);
    EXPECT_EQ(saved(), "<best>12</best>\n<sound>true</sound>\n");
}

TEST_F(PlayerSaveTest, DuplicateElementsAnswerAndUpdateTheFirst)
{
    writeSave("<k>1</k>\n<k>2</k>\n");
    PlayerSaveTinyXml save;
    EXPECT_EQ(save.getInt("k"), 1);
    save.setInt("k", 5);
    EXPECT_EQ(saved(), "<k>5</k>\n<k>2</k>\n");
    save.removeKey("k");
    EXPECT_EQ(saved(), "<k>2</k>\n");
    EXPECT_EQ(save.getInt("k"), 2);
}

TEST_F(PlayerSaveTest, RemoveKeyDropsOnlyThatKey)
{
    PlayerSaveTinyXml save;
    save.setInt("a", 1);
    save.setInt("b", 2);
    save.removeKey("a");
    EXPECT_EQ(saved(), "<b>2</b>\n");
    EXPECT_EQ(save.getInt("a"), 0);
    EXPECT_EQ(save.getInt("b"), 2);
}

TEST_F(PlayerSaveTest, RemovingAnAbsentKeyDoesNotTouchTheFile)
{
    const std::string text = "<best>3</best>\n";
    writeSave(text);
    // An old time stamp, so that any rewrite would show even on a coarse clock.
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, kSaveFile, old, 0), 0);

    PlayerSaveTinyXml save;
    save.removeKey("missing");
    save.removeKey("Best");
    EXPECT_EQ(saved(), text);
    struct stat after;
    ASSERT_EQ(stat(kSaveFile, &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(after.st_mtim.tv_nsec, 0);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{kSaveFile});
}

TEST_F(PlayerSaveTest, ClearAllForgetsEverythingAndLeavesAnEmptyFile)
{
    PlayerSaveTinyXml save;
    save.setInt("best", 4);
    save.setString("name", "bird");
    save.clearAll();
    EXPECT_EQ(save.getInt("best"), 0);
    EXPECT_EQ(save.getString("name"), "");
    EXPECT_TRUE(savedExists());
    EXPECT_EQ(saved(), "");

    // The next run starts from the empty file quietly.
    testsupport::LogCapture capture;
    PlayerSaveTinyXml next;
    EXPECT_EQ(capture.err(), "");
    EXPECT_EQ(next.getInt("best"), 0);
    next.setInt("best", 1);
    EXPECT_EQ(saved(), "<best>1</best>\n");
}

TEST_F(PlayerSaveTest, FileThatIsNotWellFormedKeepsWhatCameBeforeTheError)
{
    writeSave("<a>1</a>\n<b>2</b\n<c>3</c>\n");
    testsupport::LogCapture capture;
    PlayerSaveTinyXml save;
    std::string log = capture.err();
    EXPECT_EQ(countLines(log), 1) << log;
    EXPECT_NE(log.find("not well-formed"), std::string::npos) << log;
    EXPECT_EQ(save.getInt("a"), 1);
    EXPECT_EQ(save.getInt("c"), 0);

    // The next write produces a document TinyXML reads without error.
    save.setInt("c", 8);
    TiXmlDocument check;
    check.Parse(saved().c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(check.Error()) << check.ErrorDesc();
    PlayerSaveTinyXml reread;
    EXPECT_EQ(reread.getInt("a"), 1);
    EXPECT_EQ(reread.getInt("c"), 8);
}

// TinyXML steps over a UTF-8 character's announced length without looking
// for the end of its buffer; a file cut inside a character (also after
// folded line ends, which leave stale bytes behind the text) must end the
// parse inside what was read. Under AddressSanitizer this once read past
// the buffer (the fuzz target found it; fuzz/corpus/savefile keeps it).
TEST_F(PlayerSaveTest, FileCutInsideAUtf8CharacterKeepsWhatCameBefore)
{
    for (const std::string& text : {std::string("<a>1</a>\n<b>\xC4"), std::string("<a>1</a>\r\n\r\n\r\n<b>x\xF0")}) {
        writeSave(text);
        testsupport::LogCapture capture;
        PlayerSaveTinyXml save;
        const std::string log = capture.err();
        EXPECT_EQ(countLines(log), 1) << log;
        EXPECT_NE(log.find("not well-formed"), std::string::npos) << log;
        EXPECT_EQ(save.getInt("a"), 1);
        EXPECT_EQ(save.getString("c"), "");
    }
}

TEST_F(PlayerSaveTest, ElementsWithoutTextReadAsDefaultsAndSettersGiveThemText)
{
    writeSave("<e />\n<f></f>\n<g>\n    <h />5\n</g>\n");
    {
        PlayerSaveTinyXml save;
        EXPECT_EQ(save.getInt("e"), 0);
        EXPECT_EQ(save.getString("f"), "");
        EXPECT_FALSE(save.getBool("f"));
        // The first child of g is an element, not text.
        EXPECT_EQ(save.getInt("g"), 0);
        save.setInt("e", 4);
        save.setString("f", "x");
        save.setInt("g", 1);
        PlenkoTestAccess<PlayerSaveTinyXml>::waitForWrites();
    }
    PlayerSaveTinyXml reread;
    EXPECT_EQ(reread.getInt("e"), 4);
    EXPECT_EQ(reread.getString("f"), "x");
    EXPECT_EQ(reread.getInt("g"), 1);
    EXPECT_NE(saved().find("<h />"), std::string::npos) << saved();
}

TEST_F(PlayerSaveTest, AnEmptyStringSurvivesARestartAsAnEmptyString)
{
    {
        PlayerSaveTinyXml save;
        save.setString("name", "");
        EXPECT_EQ(saved(), "<name></name>\n");
    }
    PlayerSaveTinyXml reread;
    EXPECT_EQ(reread.getString("name"), "");
    reread.setString("name", "bird");
    EXPECT_EQ(reread.getString("name"), "bird");
}

TEST_F(PlayerSaveTest, KeysThatAreNotElementNamesAreRefused)
{
    const std::string refused[] = {
        "",          "1st",     "-x",    ".x",    ":x",
        "a b",       "a<b",     "a>b",   "a/b",   "a&b",
        "a\"b",      "a=b",     "tab\t", "a\nb",  std::string("a\0b", 3),
        "\x7f",      "bad\xff", "\xc3",  "\xc3(", "\xed\xa0\x80",
        "\xc3\x97x",
    };
    writeSave("<best>3</best>\n");
    PlayerSaveTinyXml save;
    for (const std::string& key : refused) {
        SCOPED_TRACE("key \"" + key + "\"");
        testsupport::LogCapture capture;
        save.setInt(key, 1);
        save.setString(key, "x");
        std::string log = capture.err();
        EXPECT_EQ(countOf(log, "not a valid key"), 2) << log;
        EXPECT_EQ(save.getInt(key), 0);
    }
    EXPECT_EQ(saved(), "<best>3</best>\n");
    EXPECT_EQ(save.getInt("best"), 3);
}

TEST_F(PlayerSaveTest, KeysThatAreElementNamesSurviveARestart)
{
    const std::string accepted[] = {"best",
                                    "_x",
                                    "x1",
                                    "a.b-c:d",
                                    "h\xc3\xb6"
                                    "chst",
                                    "\xe5\x90\x8d\xe5\x89\x8d",
                                    "xmlish",
                                    "A_B"};
    {
        PlayerSaveTinyXml save;
        int value = 1;
        for (const std::string& key : accepted)
            save.setInt(key, value++);
        PlenkoTestAccess<PlayerSaveTinyXml>::waitForWrites();
    }
    testsupport::LogCapture capture;
    PlayerSaveTinyXml reread;
    EXPECT_EQ(capture.err(), "");
    int value = 1;
    for (const std::string& key : accepted)
        EXPECT_EQ(reread.getInt(key), value++) << key;
}

TEST_F(PlayerSaveTest, WritesLeaveNoTemporaryFilesAndKeepThePermissions)
{
    PlayerSaveTinyXml save;
    save.setInt("best", 1);
    PlenkoTestAccess<PlayerSaveTinyXml>::waitForWrites();
    ASSERT_EQ(chmod(kSaveFile, 0600), 0);
    for (int i = 2; i <= 20; ++i)
        save.setInt("best", i);
    EXPECT_EQ(saved(), "<best>20</best>\n");
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{kSaveFile, kLockFile}));
    struct stat info;
    ASSERT_EQ(stat(kSaveFile, &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(PlayerSaveTest, AFileThatCannotBeWrittenKeepsTheValuesInMemory)
{
    // A directory in the file's place cannot be replaced, even by root.
    std::filesystem::create_directory(dir.file(kSaveFile));
    testsupport::LogCapture capture;
    PlayerSaveTinyXml save;
    save.setInt("best", 5);
    PlenkoTestAccess<PlayerSaveTinyXml>::waitForWrites();
    std::string log = capture.err();
    EXPECT_EQ(countLines(log), 2) << log;
    EXPECT_EQ(countOf(log, "is not a file"), 1) << log;
    EXPECT_EQ(countOf(log, "cannot write"), 1) << log;
    EXPECT_EQ(save.getInt("best"), 5);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file(kSaveFile)));
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{kSaveFile, kLockFile}));

    // Once the file can be written, what could not be written before goes
    // in with the next change.
    std::filesystem::remove(dir.file(kSaveFile));
    save.setInt("next", 6);
    EXPECT_EQ(saved(), "<best>5</best>\n<next>6</next>\n");
    EXPECT_EQ(countLines(capture.err()), 2) << capture.err();
}

// The store never reads a device until the memory runs out nor waits on a
// FIFO: it starts empty with one line and leaves the node as it is.
TEST_F(PlayerSaveTest, ASaveFileThatIsNotARegularFileIsRefusedAtOnceWithOneLine)
{
    for (testsupport::SpecialFile kind : testsupport::allSpecialFiles()) {
        SCOPED_TRACE(testsupport::describe(kind));
        ASSERT_TRUE(testsupport::makeSpecialFile(kind, dir.file(kSaveFile)));
        testsupport::LogCapture capture;
        {
            const testsupport::LoadGuard guard("reading the save file");
            PlayerSaveTinyXml save;
            EXPECT_EQ(save.getInt("best"), 0);
            EXPECT_LT(guard.elapsed().count(), 1000);
        }
        EXPECT_EQ(capture.err(),
                  std::string("PlayerSave: \"") + kSaveFile + "\" is not a file; the store starts empty\n");
        struct stat info;
        ASSERT_EQ(lstat(dir.file(kSaveFile).c_str(), &info), 0);
        EXPECT_FALSE(S_ISREG(info.st_mode));
        std::filesystem::remove(dir.file(kSaveFile));
    }
}

TEST_F(PlayerSaveTest, WritesGoToTheDirectoryOfTheFlushEvenIfItChangesAfterwards)
{
    // A big write first keeps the writer busy, so the next one is still
    // queued when the working directory changes.
    PlayerSaveTinyXml big;
    PlayerSaveTinyXml save;
    big.setString("pad", std::string(8 << 20, 'x'));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    save.setInt("best", 6);
    testsupport::TempDir elsewhere;
    const std::string text = saved();
    const std::string last = "</pad>\n<best>6</best>\n";
    ASSERT_GT(text.size(), last.size());
    EXPECT_EQ(text.compare(text.size() - last.size(), last.size(), last), 0);
    EXPECT_FALSE(std::filesystem::exists(elsewhere.file(kSaveFile)));
}

TEST_F(PlayerSaveTest, GetInstanceIsOneStoreReadFromTheWorkingDirectory)
{
    writeSave("<best>12</best>\n");
    PlayerSave* save = PlayerSave::getInstance();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(PlayerSave::getInstance(), save);
    EXPECT_NE(dynamic_cast<PlayerSaveTinyXml*>(save), nullptr);
    EXPECT_EQ(save->getInt("best"), 12);
    save->setInt("best", 13);
    EXPECT_EQ(saved(), "<best>13</best>\n");
}

// The names of the files that unreadable saves were moved to, oldest first
// (the names hold the time, then a number when a second one fell in the same
// second).
std::vector<std::string> keptAside(const std::string& directory)
{
    std::vector<std::string> names;
    const std::string prefix = std::string(kSaveFile) + ".unreadable-";
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

// An editor may leave the last line without its line end.
TEST_F(PlayerSaveTest, AFileEndingRightAfterItsLastElementIsReadWhole)
{
    writeSave("<a>3</a>\n<b>4</b>");
    testsupport::LogCapture capture;
    PlayerSaveTinyXml save;
    EXPECT_EQ(save.getInt("a"), 3);
    EXPECT_EQ(save.getInt("b"), 4);
    EXPECT_TRUE(keptAside(dir.path()).empty());
    EXPECT_EQ(capture.err(), "");
}

TEST_F(PlayerSaveTest, AFileThatCannotBeParsedIsKeptAsideBeforeAnythingReplacesIt)
{
    std::string randomBytes(300, '\0');
    std::mt19937 random(14u);
    for (char& c : randomBytes)
        c = static_cast<char>(random() & 0xff);
    randomBytes[0] = '<'; // TinyXML skips what does not start a node
    const std::vector<std::string> damaged = {"x<best>7</best>", randomBytes, "<best>7</best>\n<b>2</b\n"};

    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        writeSave(damaged[i]);
        testsupport::LogCapture capture;
        {
            PlayerSaveTinyXml save;
            if (i == 0) {
                EXPECT_EQ(save.getInt("best"), 0);
            }
            std::string log = capture.err();
            std::vector<std::string> aside = keptAside(dir.path());
            ASSERT_EQ(aside.size(), i + 1);
            const std::string& name = aside.back();
            EXPECT_EQ(testsupport::readFile(dir.file(name)), damaged[i]);
            EXPECT_FALSE(std::filesystem::exists(dir.file(kSaveFile)));
            // The time in the name is UTC, to the second.
            EXPECT_TRUE(std::regex_match(name, std::regex("PlenkoPlayerSave\\.xml\\.unreadable-"
                                                          "20[0-9]{6}T[0-9]{6}Z(-[0-9]+)?")))
                << name;
            EXPECT_EQ(countLines(log), 1) << log;
            EXPECT_NE(log.find("\"" + std::string(kSaveFile) + "\""), std::string::npos) << log;
            EXPECT_NE(log.find("\"" + name + "\""), std::string::npos) << log;

            // What TinyXML read before the error stays in the store.
            save.setInt("best", 1);
            EXPECT_NE(saved().find("<best>1</best>\n"), std::string::npos) << saved();
        }
        // The one that was set aside is never touched again.
        EXPECT_EQ(testsupport::readFile(dir.file(keptAside(dir.path()).back())), damaged[i]);
    }

    // Nothing to keep: an empty file and a good one stay where they are.
    for (const std::string& fine : {std::string(), std::string("<best>3</best>\n")}) {
        writeSave(fine);
        PlayerSaveTinyXml save;
        EXPECT_EQ(testsupport::readFile(dir.file(kSaveFile)), fine);
        EXPECT_EQ(keptAside(dir.path()).size(), damaged.size());
    }
}

// A save file over the reader's cap is still the player's: it goes aside,
// whole, before anything replaces it, when the store opens and when a file
// grown past the cap meanwhile is about to be written over.
TEST_F(PlayerSaveTest, AFileOverTheCapIsKeptAsideWholeBeforeAnythingReplacesIt)
{
    const std::string huge = "<best>7</best>" + std::string((64u << 20) - 13, ' ');
    writeSave(huge);
    {
        testsupport::LogCapture capture;
        PlayerSaveTinyXml save;
        EXPECT_EQ(save.getInt("best"), 0);
        const std::vector<std::string> aside = keptAside(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(std::filesystem::file_size(dir.file(aside[0])), huge.size());
        EXPECT_EQ(capture.err(), "PlayerSave: \"" + std::string(kSaveFile) +
                                     "\" cannot be read (larger than the 64 MiB limit); kept it as \"" + aside[0] +
                                     "\"; the store starts empty\n");
        save.setInt("best", 1);
        EXPECT_EQ(saved(), "<best>1</best>\n");

        // Grown past the cap by something else while the game runs.
        writeSave(huge);
        save.setInt("best", 2);
        EXPECT_EQ(saved(), "<best>2</best>\n");
        ASSERT_EQ(keptAside(dir.path()).size(), 2u);
        EXPECT_EQ(countOf(capture.err(), "cannot be read (larger than the 64 MiB limit)"), 2);
    }
    for (const std::string& name : keptAside(dir.path()))
        EXPECT_EQ(std::filesystem::file_size(dir.file(name)), huge.size()) << name;
}

TEST_F(PlayerSaveTest, TemporaryFilesOfWritersThatAreGoneAreRemovedOnOpen)
{
    pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string goneFile = std::string(kSaveFile) + "." + std::to_string(gone) + "-3.tmp";
    const std::string liveFile = std::string(kSaveFile) + "." + std::to_string(getpid()) + "-0.tmp";
    // Names that are not a writer's temporary file are none of the store's
    // business, whoever made them.
    const std::vector<std::string> kept = {liveFile, std::string(kSaveFile) + ".x-1.tmp",
                                           "Other.xml." + std::to_string(gone) + "-0.tmp",
                                           std::string(kSaveFile) + "." + std::to_string(gone) + "-3.tmp.bak"};
    writeSave("<best>4</best>\n");
    ASSERT_TRUE(testsupport::writeFile(dir.file(goneFile), "<best>5</be"));
    for (const std::string& name : kept)
        ASSERT_TRUE(testsupport::writeFile(dir.file(name), "x"));

    PlayerSaveTinyXml save;
    EXPECT_EQ(save.getInt("best"), 4);
    EXPECT_FALSE(std::filesystem::exists(dir.file(goneFile)));
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;
}

// Runs the helper program in the working directory, with in and out (when
// given) as its standard input and output; returns its pid.
pid_t startChild(std::vector<std::string> arguments, int in = -1, int out = -1)
{
    arguments.insert(arguments.begin(), PLENKO_SAVE_CHILD);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in >= 0)
        posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, PLENKO_SAVE_CHILD, &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

TEST_F(PlayerSaveTest, WritesStillPendingAtANormalExitAreFinished)
{
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        pid_t child = startChild({"300"});
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        // The child returned from main right after its last change.
        EXPECT_EQ(testsupport::readFile(dir.file(kSaveFile)), "<best>" + std::to_string(300 * round) + "</best>\n");
    }
}

TEST_F(PlayerSaveTest, AKilledWriterNeverLeavesATornFile)
{
    const std::size_t kPadding = 64 * 1024;
    const std::string pad(kPadding, 'x');
    writeSave("<pad>" + pad + "</pad>\n<best>0</best>\n");
    const std::string head = "<pad>" + pad + "</pad>\n<best>";
    const std::string tail = "</best>\n";

    std::mt19937 random(20240607u);
    // A write (with its fsyncs) takes up to a few hundred milliseconds on a
    // disk: the kills fall before, during and between writes.
    std::uniform_int_distribution<int> delayMs(50, 450);
    long previous = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t child = startChild({"0", std::to_string(kPadding)});
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        std::string text = testsupport::readFile(dir.file(kSaveFile));
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        ASSERT_FALSE(document.Error()) << document.ErrorDesc();
        // Exactly the text of one complete write, nothing more or less.
        ASSERT_GT(text.size(), head.size() + tail.size());
        ASSERT_EQ(text.compare(0, head.size(), head), 0) << text.substr(0, 80);
        ASSERT_EQ(text.compare(text.size() - tail.size(), tail.size(), tail), 0) << text.substr(text.size() - 80);
        std::string digits = text.substr(head.size(), text.size() - head.size() - tail.size());
        ASSERT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << digits;
        // Values only grow: a file never goes back to an older state.
        long best = std::stol(digits);
        EXPECT_GE(best, previous);
        previous = best;
    }
    // The children did write while they were killed, many times over.
    EXPECT_GT(previous, 50);
}

// What one look at the save file found: every top-level element's text.
std::map<std::string, std::string> savedValues(const std::string& text, std::string* error)
{
    std::map<std::string, std::string> values;
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error() && document.ErrorId() != TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY) {
        *error = std::string(document.ErrorDesc()) + " in: " + text;
        return values;
    }
    for (TiXmlElement* element = document.FirstChildElement(); element; element = element->NextSiblingElement())
        values.emplace(element->ValueStr(), element->GetText() ? element->GetText() : "");
    return values;
}

// The number after "<name>:" in text, or 0 when text is not of that writer.
long sequenceOf(const std::string& text, const std::string& name)
{
    const std::string prefix = name + ":";
    return text.compare(0, prefix.size(), prefix) == 0 ? std::stol(text.substr(prefix.size())) : 0;
}

// Two processes (two windows of the game) read the same file, then take
// turns writing their own key and a shared one. Every look at the file in
// between finds it whole, with nothing the processes wrote lost or gone
// back to an older value; at the end each key holds its last value.
TEST_F(PlayerSaveTest, TwoProcessesOnOneFileLoseNothingOfEachOther)
{
    writeSave("<best>5</best>\n");
    const int kCount = 60;
    const std::vector<std::string> names = {"a", "b"};
    int ready[2];
    int go[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(go, O_CLOEXEC), 0);
    std::vector<pid_t> children;
    for (const std::string& name : names) {
        children.push_back(startChild({"share", name, std::to_string(kCount)}, go[0], ready[1]));
        ASSERT_GT(children.back(), 0);
    }
    close(go[0]);
    close(ready[1]);
    // Both have read the file before either writes.
    char bytes[2];
    std::size_t got = 0;
    for (ssize_t n; got < sizeof bytes && (n = read(ready[0], bytes + got, sizeof bytes - got)) > 0;)
        got += static_cast<std::size_t>(n);
    close(ready[0]);
    close(go[1]);
    ASSERT_EQ(got, sizeof bytes);

    std::map<std::string, long> last = {{"a", 0}, {"b", 0}, {"shared a", 0}, {"shared b", 0}};
    std::string failure;
    std::vector<int> statuses;
    for (pid_t child : children) {
        int status = 0;
        while (failure.empty() && waitpid(child, &status, WNOHANG) == 0) {
            std::map<std::string, std::string> values =
                savedValues(testsupport::readFile(dir.file(kSaveFile)), &failure);
            const std::map<std::string, long> now = {
                {"a", std::atol(values["a"].c_str())},
                {"b", std::atol(values["b"].c_str())},
                {"shared a", sequenceOf(values["shared"], "a")},
                {"shared b", sequenceOf(values["shared"], "b")},
            };
            if (values["best"] != "5")
                failure = "best is \"" + values["best"] + "\"";
            for (const auto& [key, value] : now) {
                if (value < last[key] && !(key.compare(0, 6, "shared") == 0 && value == 0))
                    failure = key + " went back from " + std::to_string(last[key]) + " to " + std::to_string(value);
                last[key] = std::max(last[key], value);
            }
            // Pacing only: each look is complete in itself.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!failure.empty())
            kill(child, SIGKILL);
        waitpid(child, &status, 0);
        statuses.push_back(status);
    }
    EXPECT_EQ(failure, "");
    for (int status : statuses)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    std::string error;
    std::map<std::string, std::string> values = savedValues(saved(), &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(values["best"], "5");
    EXPECT_EQ(values["a"], std::to_string(kCount));
    EXPECT_EQ(values["b"], std::to_string(kCount));
    EXPECT_TRUE(values["shared"] == "a:" + std::to_string(kCount) || values["shared"] == "b:" + std::to_string(kCount))
        << values["shared"];
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{kSaveFile, kLockFile}));
}

// Something that does not replace the file whole (an editor, a copy) can
// leave it damaged while a game runs: the next write keeps it aside, as
// opening does, and goes on from what could be read of it.
TEST_F(PlayerSaveTest, AFileDamagedWhileOpenIsKeptAsideByTheNextWrite)
{
    writeSave("<a>1</a>\n");
    PlayerSaveTinyXml save;
    const std::string damaged = "<a>2</a>\n<b>2</b\n";
    writeSave(damaged);
    testsupport::LogCapture capture;
    save.setInt("c", 3);
    // TinyXML has read b when it finds its end tag broken.
    EXPECT_EQ(saved(), "<a>2</a>\n<b>2</b>\n<c>3</c>\n");
    const std::string log = capture.err();
    EXPECT_EQ(countLines(log), 1) << log;
    EXPECT_NE(log.find("not well-formed"), std::string::npos) << log;
    std::vector<std::string> aside = keptAside(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(testsupport::readFile(dir.file(aside[0])), damaged);
}

} // namespace
