// libFuzzer target for the save file: arbitrary bytes are parsed as the
// store parses its file's bytes (nothing touches the disk), then every getter
// reads every key the bytes could name.

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "access/playersavetinyxml_access.h"
#include "plenko/storage/internal/playersavetinyxml.h"

using namespace plenko;

namespace {

constexpr std::size_t kMaxKeys = 16;
constexpr std::size_t kMaxKeyLength = 64;

bool mayBeInName(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ':' || c >= 0x80;
}

// Every run of bytes that could be part of an element name is a key to look
// up, so the keys hit the elements the input holds; plus the empty key and
// the one the game reads.
std::vector<std::string> keysIn(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> keys{"", "best"};
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size && keys.size() < kMaxKeys; ++i) {
        if (i < size && mayBeInName(data[i]))
            continue;
        if (i > start && i - start <= kMaxKeyLength)
            keys.emplace_back(reinterpret_cast<const char*>(data + start), i - start);
        start = i + 1;
    }
    return keys;
}

bool sameFloat(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// Each getter converts the stored text by its own rule; all four must read
// the same text.
void readEveryWay(PlayerSaveTinyXml& store, const std::string& key)
{
    const std::string text = store.getString(key);
    if (store.getInt(key) != std::atoi(text.c_str()))
        std::abort();
    if (!sameFloat(store.getFloat(key), static_cast<float>(std::atof(text.c_str()))))
        std::abort();
    if (store.getBool(key) != (text == "true"))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string content(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<PlayerSaveTinyXml> store(PlenkoTestAccess<PlayerSaveTinyXml>::readFrom(content));
    for (const std::string& key : keysIn(data, size))
        readEveryWay(*store, key);
    return 0;
}
