/*
 * Builds encrypted pairs with a private test key and checks that the code under test opens them
 * with the matching public key. A pair is two hex texts: the key block opens to a message whose
 * leading bytes become the AES key, and that key opens the data block. Some tests take one step
 * alone, such as hex decoding or key extraction; others run the whole path, with good pairs and
 * with damaged ones that must end in a given error. Two more hold the in-place forms against the
 * copying ones, and one reads the public key from a file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ContentWriter.h"
#include "data/master/DataPair.h"
#include "support/ContentFixture.h"

namespace {

using testsupport::ContentFixture;
using testsupport::testKeyPair;

const std::string& publicPem() { return testKeyPair().publicPem; }

// Built on the first call and kept for the rest of the run, so the tests share one writer. Its
// private key belongs to the pair that publicPem() comes from, which is why blocks made here open
// with that key.
content::ContentWriter& writer() {
    static content::ContentWriter w(testKeyPair().privatePem);
    return w;
}

std::string toLower(std::string s) {
    // The inner cast matters because std::tolower is undefined for negative values other than EOF,
    // and a plain char above 127 may be negative.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

content::AesKey keyOf(const std::string& bytes) {
    // The braces zero the array first, so bytes missing from a short text stay zero, while the
    // second loop condition drops bytes beyond the key's size.
    content::AesKey k{};
    for (size_t i = 0; i < bytes.size() && i < k.size(); ++i) k[i] = static_cast<unsigned char>(bytes[i]);
    return k;
}

TEST(DataPair, ToolPairsDecryptInEveryDigitCase) {
    const std::string plain = R"([{"V":1},{"ID":1,"NAME":"テスト"}])";
    content::PairOptions upper;
    content::EncryptedPair pair = writer().encrypt(plain, upper);
    ASSERT_FALSE(pair.keyBlock.empty());
    // An AES block is 16 bytes, or 32 hex digits, so a data block made of whole blocks has a
    // multiple of 32 digits.
    ASSERT_EQ(pair.dataBlock.size() % 32, 0u);

    content::PairOptions lower;
    lower.upperCase = false;
    lower.aesKey = content::randomAesKey();
    content::EncryptedPair lowerPair = writer().encrypt(plain, lower);
    // Lowering must change nothing here; otherwise the option had no effect and the loop below
    // would try upper case twice.
    ASSERT_EQ(lowerPair.dataBlock, toLower(lowerPair.dataBlock));

    // Mixed case: every other digit of the upper-case form lowered.
    std::string mixedKey = pair.keyBlock, mixedData = pair.dataBlock;
    // The key text gets the first digit of each byte lowered and the data text the second, so a
    // byte AB turns into aB in one and Ab in the other. Both halves of the decoder's byte thus
    // meet both cases.
    for (size_t i = 0; i < mixedKey.size(); i += 2) mixedKey[i] = static_cast<char>(std::tolower(mixedKey[i]));
    for (size_t i = 1; i < mixedData.size(); i += 2) mixedData[i] = static_cast<char>(std::tolower(mixedData[i]));

    for (const auto& [key, data] : {std::pair{pair.keyBlock, pair.dataBlock},
                                    std::pair{lowerPair.keyBlock, lowerPair.dataBlock},
                                    std::pair{mixedKey, mixedData}}) {
        DataPairResult r = decryptDataPairWithPem(publicPem(), key, data);
        ASSERT_TRUE(r.ok) << dataPairErrorText(r.error);
        EXPECT_EQ(r.text, plain);
    }
}

TEST(DataPair, HexDecodeAcceptsBothCasesAndRejectsBadDigits) {
    std::string out;
    ASSERT_TRUE(datapair::hexDecode("00ff7FaB", out));
    // The explicit length 4 is needed because the bytes start with a zero; built from the bare
    // literal, the string would be empty.
    EXPECT_EQ(out, std::string("\x00\xff\x7f\xab", 4));
    // An empty text is good input. At this point out still holds the four bytes from above, so the
    // check also shows that old content is cleared.
    ASSERT_TRUE(datapair::hexDecode("", out));
    EXPECT_TRUE(out.empty());
    // Some of these have an odd length, but "0g", "zz00" and "0x00" are even, so only the digit
    // check can refuse them. The last shows that a 0x prefix is not skipped.
    for (const char* bad : {"0", "abc", "0g", "zz00", " 00", "00 ", "0x00"}) {
        EXPECT_FALSE(datapair::hexDecode(bad, out)) << bad;
    }
}

// Long texts go through the decoder's wide paths: every byte value at every place of a 40-digit
// text and of a 184-digit one (two groups of sixty-four digits, one of thirty-two, one of sixteen
// and a tail: a turn for each width the decoder has), and long random texts in mixed case.
TEST(DataPair, HexDecodeOfLongTextsFollowsTheDigitRuleEverywhere) {
    // A plain reading of one digit, kept apart from the decoder so that it can serve as the
    // yardstick; -1 stands for a byte that is no digit. It takes an int so that values 128 to 255
    // arrive as positive numbers.
    auto digit = [](int c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    const std::string shortBase = "0123456789abcdefABCDEF00ff7Fa1b2c3d4e5f6";
    ASSERT_EQ(shortBase.size(), 40u);
    std::string longBase;
    // The offset i % 5 * 8 runs through 0, 8, 16, 24 and 32, so each slice of eight digits lies
    // inside the 40-digit text; 23 slices make 184 digits.
    for (size_t i = 0; i < 23; ++i) longBase += shortBase.substr(i % 5 * 8, 8);
    ASSERT_EQ(longBase.size(), 184u);
    std::string out;
    for (const std::string& base : {shortBase, longBase}) {
        for (size_t at = 0; at < base.size(); ++at) {
            for (int c = 0; c < 256; ++c) {
                std::string text = base;
                // One byte is replaced in an otherwise good text of even length, so the verdict
                // hangs on that byte alone.
                text[at] = static_cast<char>(c);
                const bool ok = datapair::hexDecode(text, out);
                ASSERT_EQ(ok, digit(c) >= 0) << "byte " << c << " at " << at << " of " << base.size();
                if (!ok) continue;
                // Two digits make one byte: position 5 is the second digit of byte 2, whose digits
                // stand at 4 and 5. Only this byte can differ from the decoded base, so only it is
                // compared.
                const size_t byte = at / 2;
                const int hi = digit(static_cast<unsigned char>(text[2 * byte]));
                const int lo = digit(static_cast<unsigned char>(text[2 * byte + 1]));
                ASSERT_EQ(static_cast<unsigned char>(out[byte]), (hi << 4) | lo)
                    << "byte " << c << " at " << at << " of " << base.size();
            }
        }
    }
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 gen(5);
    // Lengths count bytes, so the texts have twice as many digits: 16 gives 32, while 17 gives 34
    // and leaves two digits past a group of 32.
    for (size_t length : {16u, 17u, 31u, 1000u, 4099u}) {
        std::string bytes(length, '\0'), text;
        for (char& b : bytes) b = static_cast<char>(gen());
        for (char b : bytes) {
            const char* digits = gen() % 2 ? "0123456789abcdef" : "0123456789ABCDEF";
            // The cast keeps the index in 0 to 15; shifting a negative char would give a negative
            // index. The mask in the next step needs no cast, since it keeps just the low four
            // bits.
            text += digits[static_cast<unsigned char>(b) >> 4];
            text += digits[b & 15];
        }
        ASSERT_TRUE(datapair::hexDecode(text, out)) << length;
        EXPECT_EQ(out, bytes) << length;
        // An added digit makes the length odd. A space at each end keeps it even, so the second
        // text can be refused only for the spaces themselves.
        EXPECT_FALSE(datapair::hexDecode(text + "0", out)) << "odd length " << length;
        EXPECT_FALSE(datapair::hexDecode(" " + text + " ", out)) << "text around " << length;
    }
}

TEST(DataPair, AesKeyComesFromTheMessageUpToItsFirstZeroByte) {
    std::string forty(40, 'k');
    // Letters in turn, not one repeated letter, so that taking the wrong 32 of the 40 bytes would
    // show in the comparison.
    for (size_t i = 0; i < forty.size(); ++i) forty[i] = static_cast<char>('A' + i % 26);
    // 20 + 1 + 11 makes 32 bytes, so the length alone would pass for a full key. The eleven
    // letters after the zero must not reach the key, which is expected as 20 letters and 12 zero
    // bytes.
    std::string zeroAt20 = std::string(20, 'z') + '\0' + std::string(11, 'y');
    std::string exact(32, 'x');

    struct Case {
        const char* name;
        std::string message;
        std::string expectedKey;  // 32 bytes
        // The number of message bytes that went into the key: those before the first zero byte, at
        // most 32.
        size_t usable;
    } cases[] = {
        {"32 bytes", exact, exact, 32},
        {"40 bytes", forty, forty.substr(0, 32), 32},
        {"zero at 20", zeroAt20, std::string(20, 'z') + std::string(12, '\0'), 20},
        {"short", "abc", std::string("abc") + std::string(29, '\0'), 3},
    };
    for (const auto& c : cases) {
        size_t usable = 0;
        datapair::AesKey key = datapair::aesKeyFromMessage(c.message, &usable);
        // Built from pointer and size, so zero bytes at the end of the key take part in the
        // comparison.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(key.data()), key.size()), c.expectedKey) << c.name;
        EXPECT_EQ(usable, c.usable) << c.name;

        // End to end: data encrypted under the expected key decrypts through the key block.
        content::PairOptions options;
        options.keyMessage = c.message;
        // Message and key are given to the writer separately, so a wrong derivation cannot cancel
        // itself out: for "abc" the reader has to come to the 29 zero bytes by itself.
        options.aesKey = keyOf(c.expectedKey);
        content::EncryptedPair pair = writer().encrypt("payload", options);
        DataPairResult r = decryptDataPairWithPem(publicPem(), pair.keyBlock, pair.dataBlock);
        ASSERT_TRUE(r.ok) << c.name << ": " << dataPairErrorText(r.error);
        EXPECT_EQ(r.text, "payload") << c.name;
    }
}

TEST(DataPair, OneBlockOfFullPaddingIsAGoodEmptyText) {
    content::EncryptedPair pair = writer().encrypt("");
    // PKCS #7 pads even an empty text, with sixteen bytes of value 16, so the result is one block
    // of 32 digits and not an empty one.
    ASSERT_EQ(pair.dataBlock.size(), 32u);
    DataPairResult r = decryptDataPairWithPem(publicPem(), pair.keyBlock, pair.dataBlock);
    // The text is empty on failure too, so only ok and error can tell this good result from a
    // failed one.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.error, DataPairError::None);
    EXPECT_EQ(r.text, "");
}

TEST(DataPair, PlainTextEndsAtItsFirstZeroByte) {
    // The length 7 takes in the zero byte and the letters after it; without it the string would
    // end at "abc" before it was ever encrypted.
    content::EncryptedPair pair = writer().encrypt(std::string("abc\0def", 7));
    DataPairResult r = decryptDataPairWithPem(publicPem(), pair.keyBlock, pair.dataBlock);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.text, "abc");
}

// One AES block whose last byte breaks PKCS #7: the first block of the encryption of 16 chosen
// bytes (the second block, all padding, is dropped).
std::string badlyPaddedBlock(const content::AesKey& key, const std::string& last16) {
    // Expects exactly sixteen bytes. Padding adds a whole second block, and with that cut off, the
    // reader takes the last byte of last16 for the padding length: a final 0x11 claims 17 bytes,
    // more than a block holds.
    std::string cipher = content::aesEncrypt(key, last16);
    return content::hexEncode(cipher.substr(0, 16));
}

TEST(DataPair, DamagedPairsFailAndHandOnNoText) {
    const content::EncryptedPair good = writer().encrypt(R"([{"V":1},{"ID":1}])");
    content::PairOptions fixedKey;
    fixedKey.aesKey = content::randomAesKey();
    // The padding cases need a data block made under a key the test knows, so this pair's key is
    // fixed and its key block is reused with the blocks from badlyPaddedBlock.
    const content::EncryptedPair keyed = writer().encrypt("x", fixedKey);
    const content::KeyPair other = content::generateKeyPair(2048);
    // The case built on this expects KeyBlockDecrypt and not KeyBlockLength, so the new key must
    // have the same size as the test key; with another size the length check would answer first.
    const content::EncryptedPair foreign = content::ContentWriter(other.privatePem).encrypt("x");

    content::PairOptions emptyMessage;
    emptyMessage.keyMessage = std::string();
    emptyMessage.aesKey = content::AesKey{};
    content::PairOptions zeroFirst;
    // The zero in front ends the key before its first byte, so the 31 letters after it count for
    // nothing and the outcome is the same as for an empty message.
    zeroFirst.keyMessage = std::string(1, '\0') + std::string(31, 'a');
    zeroFirst.aesKey = content::AesKey{};

    // The cut decides the error: substr(1) leaves an odd number of digits and fails as hex,
    // substr(2) leaves whole bytes but one too few and fails on length. In the last case the final
    // byte claims three padding bytes, and the 02 among 03 02 03 breaks the run.
    struct Case {
        const char* name;
        std::string key;
        std::string data;
        DataPairError expected;
    } cases[] = {
        {"key block odd digits", good.keyBlock.substr(1), good.dataBlock, DataPairError::KeyBlockHex},
        {"key block non-hex", "G" + good.keyBlock.substr(1), good.dataBlock, DataPairError::KeyBlockHex},
        {"key block short", good.keyBlock.substr(2), good.dataBlock, DataPairError::KeyBlockLength},
        {"key block empty", "", good.dataBlock, DataPairError::KeyBlockLength},
        {"key block of another key", foreign.keyBlock, good.dataBlock, DataPairError::KeyBlockDecrypt},
        {"key block of zeros", std::string(good.keyBlock.size(), '0'), good.dataBlock, DataPairError::KeyBlockDecrypt},
        {"key message empty", writer().encrypt("x", emptyMessage).keyBlock, good.dataBlock, DataPairError::NoAesKey},
        {"key message starts with zero", writer().encrypt("x", zeroFirst).keyBlock, good.dataBlock,
         DataPairError::NoAesKey},
        {"data odd digits", good.keyBlock, good.dataBlock.substr(1), DataPairError::DataBlockHex},
        {"data non-hex", good.keyBlock, good.dataBlock.substr(0, 10) + "x" + good.dataBlock.substr(11),
         DataPairError::DataBlockHex},
        {"data empty", good.keyBlock, "", DataPairError::DataBlockLength},
        {"data not whole blocks", good.keyBlock, good.dataBlock.substr(2), DataPairError::DataBlockLength},
        {"padding byte zero", keyed.keyBlock,
         badlyPaddedBlock(*fixedKey.aesKey, std::string(15, 'a') + '\0'), DataPairError::DataBlockPadding},
        {"padding byte above 16", keyed.keyBlock, badlyPaddedBlock(*fixedKey.aesKey, std::string(15, 'a') + '\x11'),
         DataPairError::DataBlockPadding},
        {"padding bytes unequal", keyed.keyBlock,
         badlyPaddedBlock(*fixedKey.aesKey, std::string(13, 'a') + "\x03\x02\x03"), DataPairError::DataBlockPadding},
    };
    for (const auto& c : cases) {
        DataPairResult r = decryptDataPairWithPem(publicPem(), c.key, c.data);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.error, c.expected) << c.name << ": " << dataPairErrorText(r.error);
        // Padding can be judged only once the block is decrypted, so in those cases there are
        // bytes at hand that must not be passed on.
        EXPECT_TRUE(r.text.empty()) << c.name;
    }
}

TEST(DataPair, KeyFileIsReadFromTheWritableResourceFolder) {
    ContentFixture fixture(ContentFixture::Dirs::Fresh);
    const content::EncryptedPair pair = fixture.encrypt("token-text");
    // Reader and fixture must mean the same file, or the damage done below would go unnoticed.
    EXPECT_EQ(datapair::publicKeyPath(), fixture.publicKeyPath());

    // This form returns the text alone, so a failure shows only as an empty string; the checked
    // form also tells the reason.
    EXPECT_EQ(decryptDataPair(pair.keyBlock, pair.dataBlock), "token-text");
    EXPECT_TRUE(decryptDataPairChecked(pair.keyBlock, pair.dataBlock).ok);

    struct Case {
        const char* name;
        // Runs in the loop, not when the table is built. The lambdas hold the fixture by
        // reference, so the table must not outlive it.
        std::function<void()> damage;
        DataPairError expected;
    } cases[] = {
        {"missing", [&] { fixture.removePublicKey(); }, DataPairError::KeyFileMissing},
        {"empty", [&] { fixture.writePublicKeyText(""); }, DataPairError::KeyFileUnreadable},
        {"not PEM", [&] { fixture.writePublicKeyText("hello\n"); }, DataPairError::KeyFileUnreadable},
        {"truncated PEM", [&] { fixture.writePublicKeyText(publicPem().substr(0, publicPem().size() / 2)); },
         DataPairError::KeyFileUnreadable},
        {"private key instead", [&] { fixture.writePublicKeyText(testKeyPair().privatePem); },
         DataPairError::KeyFileUnreadable},
    };
    for (const auto& c : cases) {
        c.damage();
        DataPairResult r = decryptDataPairChecked(pair.keyBlock, pair.dataBlock);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.error, c.expected) << c.name;
        EXPECT_EQ(decryptDataPair(pair.keyBlock, pair.dataBlock), "") << c.name;
        // Puts the good key back, so that each case meets only its own damage, whatever the order
        // of the table.
        fixture.installPublicKey();
    }
}

}  // namespace

namespace {

// Hex texts of the cases the copying decoder is tested with: good ones in both cases and of every
// length class of its wide path, odd lengths, bad digits and text around the digits.
std::vector<std::string> hexCases() {
    std::vector<std::string> out = {"00ff7FaB", "", "0", "abc", "0g", "zz00", " 00", "00 ", "0x00"};
    std::mt19937 gen(11);
    // Lengths count bytes. Each gives four texts: a good one, one with an odd digit added, one
    // between spaces and one with a bad digit.
    for (size_t length : {7u, 8u, 9u, 16u, 17u, 31u, 1000u, 4099u}) {
        std::string text;
        for (size_t i = 0; i < 2 * length; ++i) text += (gen() % 2 ? "0123456789abcdef" : "0123456789ABCDEF")[gen() % 16];
        out.push_back(text);
        out.push_back(text + "0");
        out.push_back(" " + text + " ");
        std::string bad = text;
        // The remainder runs from 0 to size - 1, so the index can fall on any digit from the last
        // back to the first, and never outside the text.
        bad[bad.size() - 1 - gen() % bad.size()] = 'g';
        out.push_back(bad);
    }
    return out;
}

}  // namespace

TEST(DataPair, HexDecodeInPlaceAgreesWithTheCopyingDecode) {
    for (const std::string& text : hexCases()) {
        std::string copied;
        const bool ok = datapair::hexDecode(text, copied);
        // Decoding in place overwrites its argument, so it gets a copy; the original is still
        // needed for the failure message.
        std::string inPlace = text;
        ASSERT_EQ(datapair::hexDecodeInPlace(inPlace), ok) << text.size() << ": " << text.substr(0, 20);
        // Contents are compared for good texts only: what a refused text leaves behind in the
        // string is not laid down here.
        if (ok) {
            EXPECT_EQ(inPlace, copied) << text.size();
        }
    }
}

// A data block handed over is decrypted where it is and gives what the copied one gives, good or
// damaged; the caller's copy is left untouched by the copying form.
TEST(DataPair, HandedOverDataBlockDecryptsAsACopiedOne) {
    std::string longPlain = R"([{"V":1})";
    // Adds 3000 rows to the opening object, with names outside ASCII, so the decryption runs over
    // many blocks.
    for (int i = 0; i < 3000; ++i) longPlain += R"(,{"ID":)" + std::to_string(i) + R"(,"NAME":"名前"})";
    longPlain += "]";
    const content::EncryptedPair good = writer().encrypt(longPlain);
    const content::EncryptedPair zeroInside = writer().encrypt(std::string("head\0tail", 9));
    content::PairOptions fixedKey;
    fixedKey.aesKey = content::randomAesKey();
    const content::EncryptedPair keyed = writer().encrypt("x", fixedKey);
    struct Case {
        const char* name;
        std::string key, data;
    } cases[] = {
        {"long table", good.keyBlock, good.dataBlock},
        {"zero byte inside", zeroInside.keyBlock, zeroInside.dataBlock},
        {"data odd digits", good.keyBlock, good.dataBlock.substr(1)},
        {"data non-hex", good.keyBlock, good.dataBlock.substr(0, 10) + "x" + good.dataBlock.substr(11)},
        {"data empty", good.keyBlock, ""},
        {"data not whole blocks", good.keyBlock, good.dataBlock.substr(2)},
        {"padding bad", keyed.keyBlock, badlyPaddedBlock(*fixedKey.aesKey, std::string(15, 'a') + '\0')},
        {"key block non-hex", "G" + good.keyBlock.substr(1), good.dataBlock},
    };
    for (const auto& c : cases) {
        const std::string kept = c.data;
        const DataPairResult copied = decryptDataPairWithPem(publicPem(), c.key, c.data);
        EXPECT_EQ(c.data, kept) << c.name;
        // The temporary can bind to an overload that takes the string over, while c.data above is
        // a const lvalue and cannot be moved from. Passing c.data here as well would compare the
        // copying form with itself.
        const DataPairResult handed = decryptDataPairWithPem(publicPem(), c.key, std::string(c.data));
        EXPECT_EQ(handed.ok, copied.ok) << c.name;
        EXPECT_EQ(handed.error, copied.error) << c.name;
        EXPECT_EQ(handed.text, copied.text) << c.name;
    }
    // Equal results would also come from two forms that are wrong in the same way, so two good
    // cases are held against the known text too.
    EXPECT_EQ(decryptDataPairWithPem(publicPem(), good.keyBlock, std::string(good.dataBlock)).text, longPlain);
    EXPECT_EQ(decryptDataPairWithPem(publicPem(), zeroInside.keyBlock, std::string(zeroInside.dataBlock)).text, "head");
}
