/*
 * Checks the engine's base64, digest and random byte functions by direct calls that share no
 * state, comparing results with known answers where these exist and with sizes and distinctness
 * for random bytes.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/Crypto.h"

namespace crypto = engine::crypto;

namespace {

TEST(Crypto, Base64MatchesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(crypto::base64Encode(plain), encoded);
        std::string out;
        EXPECT_TRUE(crypto::base64Decode(encoded, out));
        EXPECT_EQ(out, plain);
    }
    std::string binary;
    // All 256 byte values, so a codec that stops at a zero byte or mishandles bytes above 127
    // fails here.
    for (int i = 0; i < 256; ++i) binary.push_back(static_cast<char>(i));
    std::string enc = crypto::base64Encode(binary);
    // 256 bytes encode to 344 characters, well past the 76 of a MIME line, so an encoder that
    // wraps would show it.
    EXPECT_EQ(enc.find('\n'), std::string::npos);
    EXPECT_EQ(crypto::base64Decode(enc), binary);
    // Line breaks in the input are ignored.
    EXPECT_EQ(crypto::base64Decode(enc.substr(0, 76) + "\r\n" + enc.substr(76)), binary);
}

TEST(Crypto, InvalidBase64IsRefused) {
    for (const char* bad : {"Zg=", "Zm9v!", "Z===", "=Zg=", "Zg==Zg==", "Zm9", "Zg=a"}) {
        // Starts non-empty, so the check below proves that a refused input clears the output.
        std::string out = "x";
        EXPECT_FALSE(crypto::base64Decode(bad, out)) << bad;
        EXPECT_TRUE(out.empty()) << bad;
    }
}

TEST(Crypto, Digests) {
    EXPECT_EQ(crypto::sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(crypto::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(crypto::sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(crypto::sha1("abc").size(), 20u);
    EXPECT_EQ(crypto::sha256("abc").size(), 32u);
}

TEST(Crypto, RandomBytes) {
    EXPECT_EQ(crypto::randomBytes(0).size(), 0u);
    // The set drops duplicates: eight entries mean eight different results.
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) seen.insert(crypto::randomBytes(32));
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(crypto::randomBytes(1000).size(), 1000u);
}

}  // namespace
