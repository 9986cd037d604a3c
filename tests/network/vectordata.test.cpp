/*
 * Checks that a byte buffer joins pushed pieces in order and can be filled again after being
 * cleared.
 */
#include <gtest/gtest.h>

#include <string>

#include "plenko/network/vectordata.h"

using namespace plenko;

TEST(VectorData, PushAppendsInOrderAndClearEmpties)
{
    VectorData* buffer = new VectorData;
    EXPECT_EQ(buffer->getSize(), 0);
    EXPECT_EQ(buffer->getData(), nullptr);

    char first[] = {'a', 'b'};
    char second[] = {'c', 'd', 'e'};
    buffer->push(first, 2);
    buffer->push(second, 3);
    // A push of no bytes must leave the size at 2 + 3 = 5.
    buffer->push(second, 0);
    ASSERT_EQ(buffer->getSize(), 5);
    EXPECT_EQ(std::string(buffer->getData(), 5), "abcde");

    buffer->clear();
    EXPECT_EQ(buffer->getSize(), 0);
    EXPECT_EQ(buffer->getData(), nullptr);
    buffer->push(second, 3);
    EXPECT_EQ(std::string(buffer->getData(), 3), "cde");
    buffer->release();
}
