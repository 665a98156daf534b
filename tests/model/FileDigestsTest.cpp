#include "model/stream/FileDigests.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void Feed(Model::FileDigests& digests, const std::string& text)
{
    digests.Update(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::string Md5(const Model::FileDigests& digests)
{
    return digests.Md5Hex().toStdString();
}

std::string Sha1(const Model::FileDigests& digests)
{
    return digests.Sha1Hex().toStdString();
}

} // namespace

// Known answers of RFC 1321 and FIPS 180.
TEST(FileDigestsTest, KnownDigestsOfBytesFedInPieces)
{
    Model::FileDigests digests;
    EXPECT_EQ(Md5(digests), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Sha1(digests), "da39a3ee5e6b4b0d3255bfef95601890afd80709");

    Feed(digests, "The quick brown fox ");
    Feed(digests, "jumps over the lazy dog");
    EXPECT_EQ(Md5(digests), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(Sha1(digests), "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12");
    // Reading a digest leaves the running state as it was.
    EXPECT_EQ(Md5(digests), "9e107d9d372bb6826bd81d3542a419d6");

    digests.Reset();
    Feed(digests, "abc");
    EXPECT_EQ(Md5(digests), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Sha1(digests), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// Large pieces are hashed beside the caller; mixed with small ones they still give the known answers
// for one million "a".
TEST(FileDigestsTest, LargePiecesGiveTheSameDigests)
{
    // The caller's bytes stay until the digests are read.
    const std::string first(900000, 'a');
    const std::string middle(1000, 'a');
    const std::string last(99000, 'a');
    Model::FileDigests digests;
    Feed(digests, first);
    Feed(digests, middle);
    Feed(digests, last);
    EXPECT_EQ(Md5(digests), "7707d6ae4e027c70eea2a935c2296f21");
    EXPECT_EQ(Sha1(digests), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}
