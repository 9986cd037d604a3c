/*
 * Keeps bytes in an array of exactly the held size, so each non-empty push allocates anew and
 * copies the earlier bytes across.
 */
#include "plenko/network/vectordata.h"

#include <cstring>

#include "plenko/base/internal/check.h"

namespace plenko {

VectorData::VectorData() : size(0), data(nullptr)
{
}

VectorData::~VectorData()
{
    clear();
}

void VectorData::push(char* bytes, int length)
{
    PLENKO_ASSERT(length >= 0 && (bytes || length == 0), "network/vectordata");
    if (length == 0)
        return; // keeps an empty buffer at null data
    char* grown = new char[static_cast<std::size_t>(size) + static_cast<std::size_t>(length)];
    if (size > 0)
        std::memcpy(grown, data, static_cast<std::size_t>(size));
    std::memcpy(grown + size, bytes, static_cast<std::size_t>(length));
    // The old array goes only after both copies, so bytes may point into it. Pushing 2 bytes onto
    // 3 gives an array of 5.
    delete[] data;
    data = grown;
    size += length;
}

char* VectorData::getData() const
{
    return data;
}

int VectorData::getSize() const
{
    return size;
}

void VectorData::clear()
{
    delete[] data;
    data = nullptr;
    size = 0;
}

} // namespace plenko
