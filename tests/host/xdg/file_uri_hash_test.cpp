// The MD5 of a file's URI, as thumbnailers and integration tools name the
// files they make for it: the URI is percent-encoded first.
#include "host/xdg/file_uri_hash.h"

#include <gtest/gtest.h>

namespace {

using skarbo::host::fileUriHash;

TEST(FileUriHash, HashesThePercentEncodedUri) {
    // md5("file:///home/ada/Foo.AppImage") and
    // md5("file:///home/ada/My%20Apps/Foo%C3%A9%23.AppImage"), as the
    // thumbnail cache of the desktop names them.
    EXPECT_EQ(fileUriHash("/home/ada/Foo.AppImage"), "a1ee4bf0a973859f7106fa452f91feaf");
    EXPECT_EQ(fileUriHash("/home/ada/My Apps/Foo\u00e9#.AppImage"), "0f3be9fa13cbae7e0f342e298fdf59ad");
}

TEST(FileUriHash, ARelativePathHasNone) {
    EXPECT_FALSE(fileUriHash("Foo.AppImage"));
    EXPECT_FALSE(fileUriHash(""));
}

}  // namespace
