#include "gainpair/link/GainLinkChannel.h"
#include "gainpair/link/LinkLockFiles.h"
#include "gainpair/link/LinkTestEnvironment.h"

#include <gtest/gtest.h>

TEST (GainLinkChannel, CreateThenOpenSeesPublishedValues)
{
    ScopedLinkTestEnvironment env;
    GainLinkChannel writer, reader;
    ASSERT_TRUE (writer.create (3, 4.5f, false));
    ASSERT_TRUE (reader.open (3));
    writer.publish (-6.0f, true);
    float g = 0.0f;
    bool b = false;
    ASSERT_TRUE (reader.readFresh (g, b));
    EXPECT_FLOAT_EQ (g, -6.0f);
    EXPECT_TRUE (b);
}
