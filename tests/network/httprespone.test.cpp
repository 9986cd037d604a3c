/*
 * Checks that a response owns a zero-terminated copy of the body it was last given, and holds none
 * before that.
 */
#include <gtest/gtest.h>

#include "plenko/network/httprespone.h"

using namespace plenko;

TEST(HttpRespone, WriteDataReplacesTheBodyWithAZeroTerminatedCopy)
{
    HttpRespone* response = HttpRespone::create();
    EXPECT_EQ(response->getData(), nullptr);

    char text[] = "first body";
    // Five of the ten characters: reading back "first" needs a terminator that `text` lacks there.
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
