/*
 * Checks that a sealed secret matches only with the salt and digest of one and the same seal, and
 * that sealing a secret twice gives two different pairs.
 */
#include "score/secret_hasher.h"

#include <gtest/gtest.h>

namespace score {
namespace {

TEST(SecretHasherTest, MatchesOnlyTheSealedSecret) {
    const SecretHasher::Sealed sealed = SecretHasher::Seal("install-1");
    EXPECT_TRUE(SecretHasher::Matches("install-1", sealed.saltHex, sealed.digestHex));
    EXPECT_FALSE(SecretHasher::Matches("install-2", sealed.saltHex, sealed.digestHex));
    EXPECT_FALSE(SecretHasher::Matches("", sealed.saltHex, sealed.digestHex));
    // A salt that is not hex must give a plain mismatch.
    EXPECT_FALSE(SecretHasher::Matches("install-1", "zz", sealed.digestHex));
    // 64 hex digits stand for 32 bytes.
    EXPECT_EQ(sealed.digestHex.size(), 64u);
    EXPECT_EQ(sealed.digestHex.find("install"), std::string::npos);
}

TEST(SecretHasherTest, EverySealHasItsOwnSalt) {
    const SecretHasher::Sealed one = SecretHasher::Seal("same");
    const SecretHasher::Sealed two = SecretHasher::Seal("same");
    EXPECT_NE(one.saltHex, two.saltHex);
    EXPECT_NE(one.digestHex, two.digestHex);
    EXPECT_FALSE(SecretHasher::Matches("same", one.saltHex, two.digestHex));
}

}  // namespace
}  // namespace score
