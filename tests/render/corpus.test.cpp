/*
 * Builds a list of files from the corpus directory and uses it twice. One test checks the
 * collection itself, and a parameterised suite decodes one file per test. The file name's prefix
 * alone picks the expected outcome, so naming a new file is all it takes to add a case. For good
 * files the expected buffer is worked out here from the decoded type and sides, independently of
 * the decoder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "access/image_access.h"
#include "engine.h"
#include "logcapture.h"
#include "plenko/render/image.h"

using namespace plenko;

// Replays every file of the decoder corpus (valid files, broken files and
// the inputs the fuzz targets found) through Image. "ok-*" files must load
// into a buffer of exactly the size their layout implies; "bad-*" files must
// leave an empty image. Under AddressSanitizer this also proves that no file
// makes a decoder read or write out of bounds.

namespace {

struct CorpusFile {
    std::string path;
    std::string name;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CorpusFile; failures then show the file name.
void PrintTo(const CorpusFile& file, std::ostream* out)
{
    *out << file.name;
}

std::vector<CorpusFile> corpus()
{
    // With the error code, a directory that cannot be opened gives an empty list instead of an
    // exception, and the test of the collection then fails. Sorting is needed because directory
    // order is unspecified.
    std::vector<CorpusFile> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(PLENKO_CORPUS_DIR, error))
        if (entry.is_regular_file())
            files.push_back({entry.path().string(), entry.path().filename().string()});
    std::sort(files.begin(), files.end(), [](const CorpusFile& a, const CorpusFile& b) { return a.name < b.name; });
    return files;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares unequal, so "ok" does not match "ok-".
    return text.compare(0, prefix.size(), prefix) == 0;
}

int roundedSide(int v)
{
    // Sides of 1 and 2 and sides above 4096 stay as they are; others go up to the next power of
    // two, so 33 gives 64 and 64 stays 64.
    if (v <= 2 || v > 4096)
        return v;
    int p = 2;
    while (p < v)
        p *= 2;
    return p;
}

int expectedSize(ImageType type, int width, int height)
{
    switch (type) {
    case PNG:
        return width * height * 4;
    case JPG:
        return width * height * 3;
    case BMP:
        // Rows are padded to a multiple of 4 bytes: width 2 needs 6 bytes and takes 8.
        return (width * 3 + 3) / 4 * 4 * height;
    }
    // No buffer has this size, so an unlisted type fails the comparison.
    return -1;
}

TEST(Corpus, HoldsValidAndBrokenFilesOfEveryKind)
{
    const std::vector<CorpusFile> files = corpus();
    for (const char* prefix : {"ok-", "bad-"}) {
        for (const char* extension : {".png", ".jpg", ".bmp"}) {
            // The length check comes first because size() - 4 would wrap around for a shorter name
            // and make substr throw.
            const bool found = std::any_of(files.begin(), files.end(), [&](const CorpusFile& f) {
                return startsWith(f.name, prefix) && f.name.size() > 4 && f.name.substr(f.name.size() - 4) == extension;
            });
            EXPECT_TRUE(found) << "no " << prefix << "*" << extension << " in " << PLENKO_CORPUS_DIR;
        }
    }
    for (const CorpusFile& file : files) {
        EXPECT_TRUE(startsWith(file.name, "ok-") || startsWith(file.name, "bad-")) << file.name;
        EXPECT_LT(std::filesystem::file_size(file.path), 20u * 1024u) << file.name;
    }
}

class CorpusReplay : public ::testing::TestWithParam<CorpusFile> {
protected:
    void SetUp() override { testsupport::startEngine(); } // BMP rescaling needs GL
};

TEST_P(CorpusReplay, DecodesToTheExpectedOutcome)
{
    const CorpusFile& file = GetParam();
    Image* image = new Image;
    // Must exist before the load, or the decoder's message would be missed.
    testsupport::LogCapture capture;
    image->initWithFile(file.path);
    const std::string err = capture.err();
    const int width = PlenkoTestAccess<Image>::width(image);
    const int height = PlenkoTestAccess<Image>::height(image);

    if (startsWith(file.name, "ok-")) {
        ASSERT_NE(image->getData(), nullptr) << err;
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        EXPECT_EQ(image->getSize(), expectedSize(image->getImageType(), width, height));
        const bool bmp = image->getImageType() == BMP;
        // The rect keeps the picture's own size while width and height describe the buffer; they
        // differ only for a rescaled BMP.
        EXPECT_EQ(width, bmp ? roundedSide(int(image->getRect().x)) : int(image->getRect().x));
        EXPECT_EQ(height, bmp ? roundedSide(int(image->getRect().y)) : int(image->getRect().y));
        // Touch every byte, so a short buffer shows under AddressSanitizer.
        unsigned sum = 0;
        for (int i = 0; i < image->getSize(); ++i)
            sum += image->getData()[i];
        (void)sum;
    } else {
        EXPECT_EQ(image->getData(), nullptr);
        EXPECT_EQ(image->getSize(), 0);
        EXPECT_EQ(image->getRect().x, 0.0f);
        EXPECT_EQ(image->getRect().y, 0.0f);
        EXPECT_NE(err.find("[Image]: cannot load " + file.path + ": "), std::string::npos) << err;
    }
    image->release();
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusReplay, ::testing::ValuesIn(corpus()),
                         [](const ::testing::TestParamInfo<CorpusFile>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "ok-a.png" becomes "ok_a_png". Results must be unique:
                             // "bad-a-b.png" and "bad-a_b.png" would collide.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
