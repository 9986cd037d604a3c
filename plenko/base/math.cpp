#include "plenko/base/math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "plenko/base/internal/atomicfile.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/regularfile.h"
#include "plenko/base/internal/startuplog.h"
#include "plenko/base/log.h"
#include "plenko/base/writablepath.h"

namespace plenko {

namespace {

constexpr int kTableSize = 18000;
constexpr std::size_t kTableBytes = kTableSize * 4u;
constexpr const char* kTableFile = "sin.dat";
// Every doubled step count below this converts to a 32-bit integer.
constexpr float kInlineLimit = 2147483648.0f;

bool tableLoaded(const float* table)
{
    return table[1] != 0.0f;
}

// Reads sin.dat only when it holds exactly the whole table: a cut-short file
// (a run that ended mid-write) would give plainly wrong sines. Anything but
// a regular file is not the cache, and is neither read nor waited on.
bool readTableFile(const std::string& path, float* table)
{
    std::string bytes;
    if (!readRegularFile(path, kTableBytes, bytes, nullptr) || bytes.size() != kTableBytes)
        return false;
    std::memcpy(table, bytes.data(), kTableBytes);
    return true;
}

void computeTable(float* table)
{
    double angle = 0.0;
    for (int i = 0; i < kTableSize; ++i) {
        table[i] = static_cast<float>(std::sin(angle));
        angle += 8.726646259971667e-5;
    }
}

// Through a temporary file renamed into place, so the cache file is either
// absent or complete. The table itself is complete in memory either way;
// only later runs lose the cache, and a folder that cannot be
// written is worth one line.
void writeTableFile(const std::string& path, const float* table)
{
    const std::string bytes(reinterpret_cast<const char*>(table), static_cast<std::size_t>(kTableBytes));
    std::string error;
    if (!replaceFileAtomically(path, bytes, &error))
        logAt(LogLevel::Warning, "Math: cannot write \"%s\" (%s); the sine table is computed in memory for this run",
              path.c_str(), error.c_str());
}

void loadTable(float* table)
{
    const StartupLog::Span span("sine-table");
    // Where the file is now: the writer must not follow a later change.
    const std::string path = WritablePath::getWritablePath() + kTableFile;
    if (readTableFile(path, table))
        return;
    computeTable(table);
    // The table is complete before the writer starts and never written
    // again, so the thread reads it without a lock.
    try {
        std::thread(writeTableFile, path, table).detach();
    } catch (const std::system_error&) {
        // No thread to be had (a browser build has none): written here.
        writeTableFile(path, table);
    }
}

} // namespace

float Math::s_sintable[kTableSize];
float Math::s_inlinelimit = 0.0f;

float Math::sinLookup(const float& degrees)
{
    if (!tableLoaded(s_sintable)) {
        loadTable(s_sintable);
        // Entry 1 still 0 (a table file of zeros) means not loaded: the next
        // call must load again, so the inline path stays closed.
        if (tableLoaded(s_sintable))
            s_inlinelimit = kInlineLimit;
    }

    float x = degrees * 200.0f;
    if (x >= 72000.0f || x < 0.0f) {
        double rounded = x >= 0.0f ? static_cast<double>(x) + 0.5 : static_cast<double>(x) - 0.5;
        // fmod of the truncated value is the integer remainder (sign of the
        // dividend) and stays defined beyond the 32-bit range.
        double wrapped = std::fmod(std::trunc(rounded), 72000.0);
        if (wrapped < 0.0)
            wrapped += 72000.0;
        x = static_cast<float>(wrapped);
    }
    if (!(x >= 0.0f && x < 72000.0f))
        return 0.0f; // NaN
    int n = static_cast<int>(x);
    switch (n / 18000) {
    case 0:
        return s_sintable[n];
    case 1:
        return n == 18000 ? 1.0f : s_sintable[36000 - n];
    case 2:
        return -s_sintable[n - 36000];
    case 3:
        return n == 54000 ? -1.0f : -s_sintable[72000 - n];
    default:
        return 0.0f;
    }
}

bool Math::isInRect(const Vec2& min, const Vec2& max, const Vec2& point)
{
    return min.x <= point.x && point.x <= max.x && min.y <= point.y && point.y <= max.y;
}

bool Math::isInRect(const Vec2& outerMin, const Vec2& outerMax, const Vec2& innerMin, const Vec2& innerMax)
{
    return innerMin.x >= outerMin.x && innerMin.y >= outerMin.y && outerMax.x >= innerMax.x && outerMax.y >= innerMax.y;
}

bool Math::isInUI(const Vec2& position, const Vec2& size, const Vec2& anchor, const Vec2& point)
{
    Vec2 lowerLeft(position.x - size.x * anchor.x, position.y - size.y * anchor.y);
    return isInRect(lowerLeft, lowerLeft + size, point);
}

Vec2 Math::convertToGL(const Vec2& point)
{
    return Vec2(point.x / 600.0f - 1.0f, point.y / 600.0f - 1.0f);
}

} // namespace plenko
