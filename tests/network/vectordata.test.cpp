#include <gtest/gtest.h>

#include <string>

#include "plenko/network/httprespone.h"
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

TEST(HttpRespone, WriteDataReplacesTheBodyWithAZeroTerminatedCopy)
{
    HttpRespone* response = HttpRespone::create();
    EXPECT_EQ(response->getData(), nullptr);

    char text[] = "first body";
    response->writeData(text, 5);
    text[0] = 'X'; // the response holds a copy
    ASSERT_EQ(response->getSize(), 5);
    EXPECT_STREQ(static_cast<const char*>(response->getData()), "first");

    response->writeData(nullptr, 0);
    EXPECT_EQ(response->getSize(), 0);
    ASSERT_NE(response->getData(), nullptr);
    EXPECT_STREQ(static_cast<const char*>(response->getData()), "");
    response->release();
}
