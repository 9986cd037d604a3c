#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audiooutput.h"
#include "engine.h"
#include "logcapture.h"
#include "plenko/audio/audioengine.h"
#include "plenko/base/resourcepath.h"
#include "specialfiles.h"

using namespace plenko;

namespace {

using audiotest::kLatencyBytes;
using audiotest::outputMark;
using audiotest::peakBetween;
using audiotest::waitOutput;

constexpr int kAmplitude = 8000;
constexpr int kAudible = 1000;

// A shell that starts the suite in the background passes SIGINT on as
// ignored; give the test program the default dispositions before the engine
// starts, so the interrupt test sees what the engine itself does to them.
const bool g_defaultSignals = [] {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return true;
}();

// One engine per process, writing to a file in a directory that lives as
// long as the process (each test normally has a process of its own).
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static testsupport::TempDir* dir = new testsupport::TempDir;
        static AudioEngine* instance = [] {
            audiotest::useDiskOutput(dir->file("out.raw"));
            AudioEngine* made = AudioEngine::getInstance();
            // The device opens on a thread of its own and any operation
            // waits for it: the tests start with it open. A death test's
            // child is cloned from this process without fork's care for
            // locks, so it must not be cloned while that thread allocates.
            made->stopBackgroundMusic();
            return made;
        }();
        engine = instance;
        output = dir->file("out.raw");
        folder = dir->path();
    }

    // Some tests leave sound playing on purpose (a first music that nothing
    // can stop any more): quiet every channel so that tests sharing one
    // process start from silence.
    void TearDown() override { Mix_HaltChannel(-1); }

    // A hump of the given length and height, written once per name.
    std::string sound(const std::string& name, double seconds, int amplitude = kAmplitude)
    {
        std::string path = folder + "/" + name;
        EXPECT_TRUE(audiotest::writeHumpWav(path, seconds, amplitude));
        return path;
    }

    std::size_t mark() const { return outputMark(output); }
    std::size_t wait(std::size_t from, double seconds) const { return waitOutput(output, from, seconds); }
    // Peak of what was mixed after the operation at mark `from`, up to `to`.
    int peakAfter(std::size_t from, std::size_t to) const { return peakBetween(output, from + kLatencyBytes, to); }

    AudioEngine* engine = nullptr;
    std::string output;
    std::string folder;
};

TEST_F(AudioEngineTest, AnEffectIsHeardAtItsOwnLevelOnSilence)
{
    std::size_t start = mark();
    std::size_t quiet = wait(start, 0.2);
    EXPECT_EQ(peakBetween(output, start, quiet), 0);

    engine->playEffect(sound("hump.wav", 0.3));
    std::size_t played = mark();
    std::size_t end = wait(played, 0.6);
    EXPECT_NEAR(peakBetween(output, played, end), kAmplitude, kAmplitude * 0.02);
}

TEST_F(AudioEngineTest, TheProcessCanStillBeInterrupted)
{
    // The death test runs this test again in a fresh process, engine and all.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::raise(SIGINT), testing::KilledBySignal(SIGINT), "");
    EXPECT_EXIT(std::raise(SIGTERM), testing::KilledBySignal(SIGTERM), "");
}

TEST_F(AudioEngineTest, Mp3FilesPlayAsEffectsAndAsMusic)
{
    // The game's logo sound is an MP3; the encoder is one of the test tools.
    std::string wav = sound("logo.wav", 0.4);
    std::string mp3 = folder + "/logo.mp3";
    ASSERT_EQ(std::system(("lame --quiet -b 128 '" + wav + "' '" + mp3 + "'").c_str()), 0);

    std::size_t effect = mark();
    engine->playEffect(mp3);
    EXPECT_NEAR(peakBetween(output, effect, wait(effect, 0.8)), kAmplitude, kAmplitude * 0.2);

    std::size_t music = mark();
    engine->playBackgroundMusic(mp3, true);
    EXPECT_NEAR(peakAfter(music, wait(music, 0.8)), kAmplitude, kAmplitude * 0.2);
    engine->stopBackgroundMusic();
}

TEST_F(AudioEngineTest, EffectsOverlapAndEachPathIsLoadedOnce)
{
    std::string hump = sound("hump.wav", 0.4);
    std::size_t one = mark();
    engine->playEffect(hump);
    int peakOne = peakBetween(output, one, wait(one, 0.7));
    ASSERT_GT(peakOne, kAudible);

    // The file is gone: the effect is still there, loaded by the first call.
    ASSERT_EQ(std::remove(hump.c_str()), 0);
    std::size_t two = mark();
    engine->playEffect(hump);
    engine->playEffect(hump);
    int peakTwo = peakBetween(output, two, wait(two, 0.7));
    EXPECT_GT(peakTwo, peakOne * 1.8);
    EXPECT_LT(peakTwo, peakOne * 2.05);
}

TEST_F(AudioEngineTest, MusicPlaysOnceOrRepeatsUntilStopped)
{
    std::size_t once = mark();
    engine->playBackgroundMusic(sound("short.wav", 0.2), false);
    std::size_t end = wait(once, 0.9);
    EXPECT_GT(peakBetween(output, once, end), kAudible);
    EXPECT_EQ(peakAfter(once + static_cast<std::size_t>(0.3 * audiotest::kBytesPerSecond), end), 0);

    std::size_t looped = mark();
    engine->playBackgroundMusic(sound("short.wav", 0.2), true);
    end = wait(looped, 0.9);
    EXPECT_GT(peakAfter(looped + static_cast<std::size_t>(0.5 * audiotest::kBytesPerSecond), end), kAudible);

    engine->stopBackgroundMusic();
    std::size_t stopped = mark();
    EXPECT_EQ(peakAfter(stopped, wait(stopped, 0.5)), 0);
}

TEST_F(AudioEngineTest, PausedMusicAddsNothingUntilResumed)
{
    engine->playBackgroundMusic(sound("music.wav", 0.25), true);
    wait(mark(), 0.2);
    engine->pauseBackgroundMusic();
    std::size_t paused = mark();
    EXPECT_EQ(peakAfter(paused, wait(paused, 0.5)), 0);

    engine->resumeBackgroundMusic();
    std::size_t resumed = mark();
    EXPECT_GT(peakAfter(resumed, wait(resumed, 0.5)), kAudible);
}

TEST_F(AudioEngineTest, StoppedMusicNeverResumesButANewOneStartsAfresh)
{
    std::string music = sound("music.wav", 0.25);
    engine->playBackgroundMusic(music, true);
    wait(mark(), 0.2);
    engine->stopBackgroundMusic();
    engine->resumeBackgroundMusic();
    engine->setBackgroundMusicVolume(1.0f);
    std::size_t stopped = mark();
    EXPECT_EQ(peakAfter(stopped, wait(stopped, 0.5)), 0);

    engine->playBackgroundMusic(music, true);
    std::size_t again = mark();
    EXPECT_GT(peakAfter(again, wait(again, 0.5)), kAudible);
    engine->pauseBackgroundMusic();
    std::size_t paused = mark();
    EXPECT_EQ(peakAfter(paused, wait(paused, 0.4)), 0);
}

TEST_F(AudioEngineTest, VolumeScalesTheMusicAndNotTheEffects)
{
    engine->playBackgroundMusic(sound("music.wav", 0.25), true);
    struct Case {
        float volume;
        double expected;
    } cases[] = {{0.5f, 0.5}, {1.0f, 1.0}, {2.0f, 1.0}, {-1.0f, 0.0}, {0.0f, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        engine->setBackgroundMusicVolume(c.volume);
        std::size_t from = mark();
        EXPECT_NEAR(peakAfter(from, wait(from, 0.5)), kAmplitude * c.expected, kAmplitude * 0.03);
    }

    // The music is silent now; an effect still plays at full level.
    std::size_t effect = mark();
    engine->playEffect(sound("effect.wav", 0.3));
    EXPECT_NEAR(peakAfter(effect, wait(effect, 0.6)), kAmplitude, kAmplitude * 0.02);
}

TEST_F(AudioEngineTest, AnEffectsVolumeScalesItsLevelAndStaysWithIt)
{
    const std::string effect = sound("effect.wav", 0.25);
    struct Case {
        float volume;
        double expected;
    } cases[] = {{0.5f, 0.5}, {0.25f, 0.25}, {1.0f, 1.0}, {3.0f, 1.0}, {0.0f, 0.0}, {-0.5f, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        std::size_t from = mark();
        engine->playEffect(effect, c.volume);
        EXPECT_NEAR(peakBetween(output, from, wait(from, 0.5)), kAmplitude * c.expected, kAmplitude * 0.03);
    }

    // A quiet instance leaves its channel quiet; the next effect there, and
    // music, play at their own level again.
    std::size_t full = mark();
    engine->playEffect(effect);
    EXPECT_NEAR(peakBetween(output, full, wait(full, 0.5)), kAmplitude, kAmplitude * 0.03);
    engine->playEffect(effect, 0.1f);
    wait(mark(), 0.5);
    std::size_t music = mark();
    engine->playBackgroundMusic(effect, false);
    EXPECT_NEAR(peakBetween(output, music, wait(music, 0.5)), kAmplitude, kAmplitude * 0.03);

    // Two instances at once keep their own volumes: the sum, not twice one.
    std::size_t both = mark();
    engine->playEffect(effect, 0.5f);
    engine->playEffect(effect, 0.25f);
    EXPECT_NEAR(peakBetween(output, both, wait(both, 0.5)), kAmplitude * 0.75, kAmplitude * 0.05);
}

TEST_F(AudioEngineTest, ASoundFoundInAnAddedFolderPlays)
{
    testsupport::TempDir sounds;
    ASSERT_TRUE(audiotest::writeHumpWav("elsewhere.wav", 0.25, kAmplitude));
    addResourcePath(sounds.path());
    testsupport::TempDir other; // the working directory no longer holds it
    std::size_t from = mark();
    engine->playEffect("elsewhere.wav", 0.5f);
    EXPECT_NEAR(peakBetween(output, from, wait(from, 0.5)), kAmplitude * 0.5, kAmplitude * 0.03);
    ResourcePath::clearAddedPaths();
}

TEST_F(AudioEngineTest, MusicOperationsBeforeAnyMusicDoNothing)
{
    testsupport::LogCapture capture;
    engine->pauseBackgroundMusic();
    engine->resumeBackgroundMusic();
    engine->stopBackgroundMusic();
    engine->setBackgroundMusicVolume(0.0f);
    std::size_t before = mark();
    EXPECT_EQ(peakBetween(output, before, wait(before, 0.2)), 0);

    std::size_t effect = mark();
    engine->playEffect(sound("effect.wav", 0.3));
    EXPECT_NEAR(peakAfter(effect, wait(effect, 0.6)), kAmplitude, kAmplitude * 0.02);
    EXPECT_EQ(capture.err(), "");
}

TEST_F(AudioEngineTest, PreloadingTellsWhetherAnEffectCanBePlayedAndWhyNot)
{
    const std::string bad = folder + "/garbage.wav";
    ASSERT_TRUE(testsupport::writeFile(bad, "RIFF, but not really a sound"));
    struct Case {
        std::string path;
        bool usable;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {sound("preloaded.wav", 0.3), true, ""},
        {sound("silent-length.wav", 0.0), false, "holds no sound"},
        {bad, false, ""},
        {folder + "/absent.wav", false, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error = "untouched";
        EXPECT_EQ(engine->preloadEffect(c.path, &error), c.usable);
        if (c.usable) {
            EXPECT_EQ(error, "untouched");
        } else {
            EXPECT_NE(error, "untouched");
            EXPECT_FALSE(error.empty());
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    // The preloaded effect is the one played.
    std::size_t from = mark();
    engine->playEffect(cases[0].path);
    EXPECT_GT(peakAfter(from, wait(from, 0.6)), kAudible);
}

TEST_F(AudioEngineTest, AFileThatCannotBeDecodedIsSilentAndLoggedOncePerPath)
{
    std::string bad = folder + "/bad.wav";
    ASSERT_TRUE(testsupport::writeFile(bad, "RIFF, but not really a sound"));
    std::string missing = folder + "/missing.wav";

    testsupport::LogCapture capture;
    std::size_t from = mark();
    for (int i = 0; i < 2; ++i) {
        engine->playEffect(bad);
        engine->playBackgroundMusic(bad, true);
        engine->playEffect(missing);
    }
    engine->pauseBackgroundMusic();
    engine->resumeBackgroundMusic();
    engine->setBackgroundMusicVolume(1.0f);
    engine->stopBackgroundMusic();
    EXPECT_EQ(peakBetween(output, from, wait(from, 0.4)), 0);
    std::string log = capture.err();

    int lines = 0, badLines = 0, missingLines = 0;
    for (std::size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = log.substr(start, end - start);
        ++lines;
        badLines += line.find("bad.wav") != std::string::npos;
        missingLines += line.find("missing.wav") != std::string::npos;
    }
    EXPECT_EQ(lines, 2) << log;
    EXPECT_EQ(badLines, 1) << log;
    EXPECT_EQ(missingLines, 1) << log;

    // The engine still works.
    std::size_t effect = mark();
    engine->playEffect(sound("effect.wav", 0.3));
    EXPECT_GT(peakAfter(effect, wait(effect, 0.6)), kAudible);
}

// SDL_mixer would read a device until the memory runs out and wait on a FIFO
// for ever: neither an effect nor a music ever hands it such a path.
TEST_F(AudioEngineTest, AnEffectOrMusicThatIsNotARegularFileIsRefusedAtOnceWithOneLine)
{
    using Play = void (*)(AudioEngine*, const std::string&);
    struct Use {
        const char* what;
        Play play;
    };
    const Use uses[] = {
        {"effect", [](AudioEngine* audio, const std::string& path) { audio->playEffect(path); }},
        {"music", [](AudioEngine* audio, const std::string& path) { audio->playBackgroundMusic(path, false); }},
        {"preloaded effect",
         [](AudioEngine* audio, const std::string& path) {
             std::string error;
             EXPECT_FALSE(audio->preloadEffect(path, &error));
             EXPECT_EQ(error, "not a regular file");
         }},
    };
    for (const Use& use : uses) {
        for (testsupport::SpecialFile kind : testsupport::allSpecialFiles()) {
            SCOPED_TRACE(std::string(use.what) + " from " + testsupport::describe(kind));
            const std::string path = folder + "/" + use.what + "-" + std::to_string(int(kind)) + ".wav";
            ASSERT_TRUE(testsupport::makeSpecialFile(kind, path));
            testsupport::LogCapture capture;
            {
                const testsupport::LoadGuard guard(std::string("playing ") + path);
                use.play(engine, path);
                EXPECT_LT(guard.elapsed().count(), 1000);
            }
            const std::string line = "AudioEngine: cannot play \"" + path + "\" (not a regular file)\n";
            EXPECT_EQ(capture.err(), use.play == uses[2].play ? "" : line);
        }
    }
    // The engine still plays.
    std::size_t effect = mark();
    engine->playEffect(sound("after-special.wav", 0.3));
    EXPECT_GT(peakAfter(effect, wait(effect, 0.6)), kAudible);
}

// One music at a time: the first is stopped, not left playing where no
// call could reach it.
TEST_F(AudioEngineTest, ASecondMusicStopsTheFirst)
{
    engine->playBackgroundMusic(sound("first.wav", 0.25), true);
    engine->playBackgroundMusic(sound("second.wav", 0.25), true);
    std::size_t second = mark();
    EXPECT_NEAR(peakAfter(second, wait(second, 0.6)), kAmplitude, kAmplitude * 0.03);
    engine->stopBackgroundMusic();
    std::size_t stopped = mark();
    EXPECT_EQ(peakAfter(stopped, wait(stopped, 0.4)), 0);
}

TEST_F(AudioEngineTest, AFinishedMusicDoesNotControlTheEffectThatTookItsChannel)
{
    engine->playBackgroundMusic(sound("short.wav", 0.1), false);
    wait(mark(), 0.4);
    // The music's channel is free again and the effect takes it.
    engine->playEffect(sound("long.wav", 2.0));
    std::size_t from = mark();
    wait(from, 0.1);
    engine->pauseBackgroundMusic();
    engine->setBackgroundMusicVolume(0.0f);
    std::size_t after = mark();
    EXPECT_GT(peakAfter(after, wait(after, 0.5)), kAudible);
    engine->stopBackgroundMusic();
    std::size_t stopped = mark();
    EXPECT_GT(peakAfter(stopped, wait(stopped, 0.4)), kAudible);
}

} // namespace
