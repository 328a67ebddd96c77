/*
 * Checks that StripExtension drops only the last extension, also when it is a bare trailing dot or
 * the whole name.
 */
#include <gtest/gtest.h>

#include "app/FileHelpers.h"

TEST(FileHelpers, StripExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"my.video.avi", "my.video"}, {"movie", "movie"}, {"movie.", "movie"}, {".apf", ""}};
    for (const auto& [name, expected] : cases) EXPECT_EQ(StripExtension(name), expected) << name;
}
