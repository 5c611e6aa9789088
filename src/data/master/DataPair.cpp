#include "data/master/DataPair.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "platform/FileUtils.h"
#include "platform/OpenSslHandles.h"

namespace {

using engine::openssl::BioFree;
using engine::openssl::CipherCtxFree;
using engine::openssl::PkeyCtxFree;
using engine::openssl::PkeyFree;

// -1 for characters that are not hexadecimal digits.
struct HexTable {
    signed char v[256];
    constexpr HexTable() : v() {
        for (int i = 0; i < 256; ++i) v[i] = -1;
        for (int i = 0; i < 10; ++i) v['0' + i] = static_cast<signed char>(i);
        for (int i = 0; i < 6; ++i) {
            v['a' + i] = static_cast<signed char>(10 + i);
            v['A' + i] = static_cast<signed char>(10 + i);
        }
    }
};
constexpr HexTable kHex;

// The RSA public key of the PEM text, or null when it holds none. Decoding PEM costs far more than
// one decryption, and every table of a start-up uses the same key: the last key decoded on this
// thread is kept with its text.
EVP_PKEY* decodedPublicKey(const std::string& pem) {
    thread_local std::string cachedPem;
    thread_local std::unique_ptr<EVP_PKEY, PkeyFree> cachedKey;
    if (cachedKey && cachedPem == pem) return cachedKey.get();
    cachedKey.reset();
    cachedPem.clear();
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return nullptr;
    std::unique_ptr<EVP_PKEY, PkeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key || !EVP_PKEY_is_a(key.get(), "RSA")) return nullptr;
    cachedKey = std::move(key);
    cachedPem = pem;
    return cachedKey.get();
}

DataPairResult failure(DataPairError e) {
    DataPairResult r;
    r.error = e;
    return r;
}

}  // namespace

const char* dataPairErrorText(DataPairError error) {
    switch (error) {
        case DataPairError::None: return "ok";
        case DataPairError::KeyFileMissing: return "public key file missing";
        case DataPairError::KeyFileUnreadable: return "public key file unreadable";
        case DataPairError::KeyBlockHex: return "key block is not hexadecimal";
        case DataPairError::KeyBlockLength: return "key block length does not match the public key";
        case DataPairError::KeyBlockDecrypt: return "key block does not decrypt";
        case DataPairError::NoAesKey: return "key block holds no AES key";
        case DataPairError::DataBlockHex: return "data block is not hexadecimal";
        case DataPairError::DataBlockLength: return "data block is not a whole number of AES blocks";
        case DataPairError::DataBlockPadding: return "data block padding is bad";
    }
    return "unknown";
}

namespace datapair {

std::string publicKeyPath() {
    return engine::FileUtils::getInstance()->getWritablePath() + "resource/server-public-key.pem";
}

}  // namespace datapair

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// The SSE2 steps below on thirty-two digits at a time, where the processor has AVX2: the same
// checks and values, each half's eight bytes brought together before they are stored. Starts at
// byte done, advances it by sixteen bytes a step while sixteen remain, and answers false at a bad
// digit.
__attribute__((target("avx2"))) bool decodeHexDigitsAvx2(const unsigned char* in, size_t n, unsigned char* dst,
                                                        size_t& done) {
    const __m256i below0 = _mm256_set1_epi8('0' - 1), above9 = _mm256_set1_epi8('9' + 1);
    const __m256i belowA = _mm256_set1_epi8('a' - 1), aboveF = _mm256_set1_epi8('f' + 1);
    const __m256i caseBit = _mm256_set1_epi8(0x20), lowNibble = _mm256_set1_epi8(0x0F), nine = _mm256_set1_epi8(9);
    const __m256i lowByte = _mm256_set1_epi16(0x00FF);
    unsigned bad = 0;
    size_t i = done;
    for (; i + 16 <= n; i += 16) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 2 * i));
        const __m256i digit = _mm256_and_si256(_mm256_cmpgt_epi8(x, below0), _mm256_cmpgt_epi8(above9, x));
        const __m256i lower = _mm256_or_si256(x, caseBit);
        const __m256i letter = _mm256_and_si256(_mm256_cmpgt_epi8(lower, belowA), _mm256_cmpgt_epi8(aboveF, lower));
        bad |= static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(digit, letter))) ^ 0xFFFFFFFFu;
        const __m256i value = _mm256_add_epi8(_mm256_and_si256(x, lowNibble), _mm256_and_si256(letter, nine));
        const __m256i pairs =
            _mm256_and_si256(_mm256_or_si256(_mm256_slli_epi16(value, 4), _mm256_srli_epi16(value, 8)), lowByte);
        // Packed per half: the first half's eight bytes in quadword 0, the second's in quadword 2.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(pairs, pairs), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm256_castsi256_si128(packed));
    }
    done = i;
    return bad == 0;
}

// The same on sixty-four digits at a time, where the processor has AVX-512BW: each pair joined
// by a multiply-add (first * 16 + second) and stored as its low byte. Starts at byte done and
// answers as the AVX2 steps do.
__attribute__((target("avx512bw"))) bool decodeHexDigitsAvx512(const unsigned char* in, size_t n,
                                                              unsigned char* dst, size_t& done) {
    const __m512i below0 = _mm512_set1_epi8('0' - 1), above9 = _mm512_set1_epi8('9' + 1);
    const __m512i belowA = _mm512_set1_epi8('a' - 1), aboveF = _mm512_set1_epi8('f' + 1);
    const __m512i caseBit = _mm512_set1_epi8(0x20), lowNibble = _mm512_set1_epi8(0x0F), nine = _mm512_set1_epi8(9);
    const __m512i weights = _mm512_set1_epi16(0x0110);  // 16 for the first digit, 1 for the second
    __mmask64 good = ~__mmask64(0);
    size_t i = done;
    for (; i + 32 <= n; i += 32) {
        const __m512i x = _mm512_loadu_si512(in + 2 * i);
        const __mmask64 digit = _mm512_cmpgt_epi8_mask(x, below0) & _mm512_cmpgt_epi8_mask(above9, x);
        const __m512i lower = _mm512_or_si512(x, caseBit);
        const __mmask64 letter = _mm512_cmpgt_epi8_mask(lower, belowA) & _mm512_cmpgt_epi8_mask(aboveF, lower);
        good &= digit | letter;
        const __m512i value = _mm512_add_epi8(_mm512_and_si512(x, lowNibble), _mm512_maskz_mov_epi8(letter, nine));
        const __m512i pairs = _mm512_maddubs_epi16(value, weights);
        _mm512_mask_cvtepi16_storeu_epi8(dst + i, ~__mmask32(0), pairs);
    }
    done = i;
    return good == ~__mmask64(0);
}
#endif

// n bytes from 2n digits. dst may be in itself: each step writes only bytes whose digits it or an
// earlier step has read.
bool decodeHexDigits(const unsigned char* in, size_t n, unsigned char* dst) {
    size_t i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx512 = __builtin_cpu_supports("avx512bw");
    static const bool avx2 = __builtin_cpu_supports("avx2");
    // Each step takes what the wider one before it left (so every step has its turn on the
    // lengths that reach it).
    if (avx512 && !decodeHexDigitsAvx512(in, n, dst, i)) return false;
    if (avx2 && !decodeHexDigitsAvx2(in, n, dst, i)) return false;
#endif
#if defined(__SSE2__)
    // Sixteen digits at a time: each byte is checked against '0'..'9' and, lower-cased, 'a'..'f'
    // (signed compares, so bytes from 0x80 up fail both), its value taken from its low four bits
    // (+ 9 for a letter), and each pair joined into one byte. Any bad digit fails the whole text.
    const __m128i below0 = _mm_set1_epi8('0' - 1), above9 = _mm_set1_epi8('9' + 1);
    const __m128i belowA = _mm_set1_epi8('a' - 1), aboveF = _mm_set1_epi8('f' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20), lowNibble = _mm_set1_epi8(0x0F), nine = _mm_set1_epi8(9);
    const __m128i lowByte = _mm_set1_epi16(0x00FF);
    int bad = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(x, below0), _mm_cmpgt_epi8(above9, x));
        const __m128i lower = _mm_or_si128(x, caseBit);
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, belowA), _mm_cmpgt_epi8(aboveF, lower));
        bad |= _mm_movemask_epi8(_mm_or_si128(digit, letter)) ^ 0xFFFF;
        const __m128i value = _mm_add_epi8(_mm_and_si128(x, lowNibble), _mm_and_si128(letter, nine));
        // Little-endian 16-bit lanes hold (first digit, second digit): first << 4 | second.
        const __m128i pairs = _mm_and_si128(_mm_or_si128(_mm_slli_epi16(value, 4), _mm_srli_epi16(value, 8)), lowByte);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(pairs, pairs));
    }
    if (bad) return false;
#endif
    for (; i < n; ++i) {
        const int hi = kHex.v[in[2 * i]];
        const int lo = kHex.v[in[2 * i + 1]];
        if ((hi | lo) < 0) return false;
        dst[i] = static_cast<unsigned char>((hi << 4) | lo);
    }
    return true;
}

}  // namespace

namespace datapair {

bool hexDecode(const char* text, size_t length, std::string& out) {
    if (length % 2 != 0) return false;
    out.resize(length / 2);
    return decodeHexDigits(reinterpret_cast<const unsigned char*>(text), length / 2,
                           reinterpret_cast<unsigned char*>(out.data()));
}

bool hexDecodeInPlace(std::string& text) {
    if (text.size() % 2 != 0) return false;
    auto* bytes = reinterpret_cast<unsigned char*>(text.data());
    if (!decodeHexDigits(bytes, text.size() / 2, bytes)) return false;
    text.resize(text.size() / 2);
    return true;
}

std::optional<std::string> rsaPublicDecrypt(const std::string& publicKeyPem, const std::string& block,
                                            DataPairError* error) {
    auto fail = [&](DataPairError e) -> std::optional<std::string> {
        if (error) *error = e;
        ERR_clear_error();
        return std::nullopt;
    };
    EVP_PKEY* key = decodedPublicKey(publicKeyPem);
    if (!key) return fail(DataPairError::KeyFileUnreadable);

    int modulus = EVP_PKEY_get_size(key);
    if (modulus <= 0) return fail(DataPairError::KeyFileUnreadable);
    if (block.size() != static_cast<size_t>(modulus)) return fail(DataPairError::KeyBlockLength);

    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    if (!ctx || EVP_PKEY_verify_recover_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0) {
        return fail(DataPairError::KeyBlockDecrypt);
    }
    std::string out(static_cast<size_t>(modulus), '\0');
    size_t outLength = out.size();
    if (EVP_PKEY_verify_recover(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &outLength,
                                reinterpret_cast<const unsigned char*>(block.data()), block.size()) <= 0) {
        return fail(DataPairError::KeyBlockDecrypt);
    }
    out.resize(outLength);
    if (error) *error = DataPairError::None;
    return out;
}

AesKey aesKeyFromMessage(const std::string& message, size_t* usable) {
    AesKey key{};
    size_t n = 0;
    while (n < message.size() && n < key.size() && message[n] != '\0') {
        key[n] = static_cast<unsigned char>(message[n]);
        ++n;
    }
    if (usable) *usable = n;
    return key;
}

bool aes256EcbDecryptInPlace(const AesKey& key, std::string& bytes, DataPairError* error) {
    auto fail = [&](DataPairError e) {
        if (error) *error = e;
        ERR_clear_error();
        return false;
    };
    if (bytes.empty() || bytes.size() % 16 != 0 || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        return fail(DataPairError::DataBlockLength);
    }
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr) != 1) {
        return fail(DataPairError::DataBlockPadding);
    }
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
    // The cipher writes each block over the one it read (the same place, never a partial overlap);
    // with padding on it holds the last block back and writes it from the final call.
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    int written = 0;
    if (EVP_DecryptUpdate(ctx.get(), data, &written, data, static_cast<int>(bytes.size())) != 1) {
        return fail(DataPairError::DataBlockPadding);
    }
    int last = 0;
    if (EVP_DecryptFinal_ex(ctx.get(), data + written, &last) != 1) return fail(DataPairError::DataBlockPadding);
    bytes.resize(static_cast<size_t>(written + last));
    if (error) *error = DataPairError::None;
    return true;
}

std::optional<std::string> aes256EcbDecrypt(const AesKey& key, const std::string& bytes, DataPairError* error) {
    std::string out = bytes;
    if (!aes256EcbDecryptInPlace(key, out, error)) return std::nullopt;
    return out;
}

}  // namespace datapair

namespace {

// The pair's key block and its data block: the digits of hex, or when hex is null those bytes
// holds. bytes ends as the plain text (in the result) or is the caller's to release.
DataPairResult decryptInto(const std::string& publicKeyPem, const std::string& keyText, const std::string_view* hex,
                           std::string& bytes) {
    std::string block;
    if (!datapair::hexDecode(keyText, block)) return failure(DataPairError::KeyBlockHex);
    DataPairError error = DataPairError::None;
    auto message = datapair::rsaPublicDecrypt(publicKeyPem, block, &error);
    if (!message) return failure(error);
    size_t usable = 0;
    datapair::AesKey key = datapair::aesKeyFromMessage(*message, &usable);
    OPENSSL_cleanse(message->data(), message->size());
    if (usable == 0) return failure(DataPairError::NoAesKey);

    if (!(hex ? datapair::hexDecode(hex->data(), hex->size(), bytes) : datapair::hexDecodeInPlace(bytes))) {
        OPENSSL_cleanse(key.data(), key.size());
        return failure(DataPairError::DataBlockHex);
    }
    const bool decrypted = datapair::aes256EcbDecryptInPlace(key, bytes, &error);
    OPENSSL_cleanse(key.data(), key.size());
    if (!decrypted) return failure(error);

    // The plain text is a C string: it ends at its first zero byte.
    size_t end = bytes.find('\0');
    if (end != std::string::npos) bytes.resize(end);
    DataPairResult result;
    result.ok = true;
    result.text = std::move(bytes);
    return result;
}

}  // namespace

DataPairResult decryptDataPairWithPem(const std::string& publicKeyPem, const std::string& keyText,
                                      const std::string& dataText) {
    std::string bytes;
    const std::string_view hex(dataText);
    return decryptInto(publicKeyPem, keyText, &hex, bytes);
}

DataPairResult decryptDataPairWithPem(const std::string& publicKeyPem, const std::string& keyText,
                                      std::string&& dataText) {
    std::string bytes = std::move(dataText);
    return decryptInto(publicKeyPem, keyText, nullptr, bytes);
}

namespace {

// The public key file's text, or the reason there is none.
DataPairError readPublicKey(std::string& pem) {
    auto* files = engine::FileUtils::getInstance();
    const std::string path = datapair::publicKeyPath();
    if (!files->isFileExist(path)) return DataPairError::KeyFileMissing;
    pem = files->getStringFromFile(path);
    return pem.empty() ? DataPairError::KeyFileUnreadable : DataPairError::None;
}

}  // namespace

DataPairResult decryptDataPairChecked(const std::string& keyText, const std::string& dataText) {
    std::string pem;
    if (DataPairError e = readPublicKey(pem); e != DataPairError::None) return failure(e);
    return decryptDataPairWithPem(pem, keyText, dataText);
}

DataPairResult decryptDataPairChecked(const std::string& keyText, std::string&& dataText) {
    std::string pem;
    if (DataPairError e = readPublicKey(pem); e != DataPairError::None) return failure(e);
    return decryptDataPairWithPem(pem, keyText, std::move(dataText));
}

DataPairResult decryptMappedDataPair(const std::string& keyText, std::string_view dataHex, std::string&& buffer) {
    std::string pem;
    if (DataPairError e = readPublicKey(pem); e != DataPairError::None) return failure(e);
    std::string bytes = std::move(buffer);
    return decryptInto(pem, keyText, &dataHex, bytes);
}

std::string decryptDataPair(const std::string& keyText, const std::string& dataText) {
    return decryptDataPairChecked(keyText, dataText).text;
}
