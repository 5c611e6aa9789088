/*
 * Converts raw bytes to Base64, hex and digests, reads Base64 back, and draws random bytes, with
 * OpenSSL doing the encoding, hashing and generating. No state is kept between calls, so they need
 * no set order. Failure is told by an empty string, or by false from the two-argument decoder, and
 * the hex digests are the raw ones passed through toHex.
 */
#include "platform/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace engine::crypto {

std::string base64Encode(const std::string& bytes) {
    std::string out;
    if (bytes.empty()) return out;
    // EVP_EncodeBlock takes an int length: encode in large whole groups.
    const size_t chunk = 3 * 1024 * 1024;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t pos = 0; pos < bytes.size(); pos += chunk) {
        size_t n = std::min(chunk, bytes.size() - pos);
        // The extra byte takes the terminating NUL that EVP_EncodeBlock writes; len leaves it out.
        // For n = 4 the text is (4 + 2) / 3 * 4 = 8 characters and the buffer 9. As the chunk is a
        // multiple of 3, padding can only appear after the last one.
        std::string buf((n + 2) / 3 * 4 + 1, '\0');
        int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(buf.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data() + pos), static_cast<int>(n));
        if (len < 0) return "";
        out.append(buf.data(), static_cast<size_t>(len));
    }
    return out;
}

namespace {
bool isB64(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
}  // namespace

// text and out must be different strings, because out is cleared before text is read. Out is
// filled only on success; empty or all-blank text succeeds with no bytes.
bool base64Decode(const std::string& text, std::string& out) {
    out.clear();
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        clean.push_back(c);
    }
    if (clean.empty()) return true;
    if (clean.size() % 4 != 0) return false;
    size_t pad = 0;
    if (clean.back() == '=') ++pad;
    if (clean.size() >= 2 && clean[clean.size() - 2] == '=') ++pad;
    // Only the last two places may hold '=', so "A===" fails here at its second character.
    for (size_t i = 0; i < clean.size() - pad; ++i)
        if (!isB64(clean[i])) return false;
    if (clean.size() > static_cast<size_t>(INT_MAX)) return false;
    // "TQ==" gives a 3-byte buffer and pad 2, which leaves the single byte "M".
    std::string buf(clean.size() / 4 * 3, '\0');
    int len = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(buf.data()),
                              reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (len < 0 || static_cast<size_t>(len) < pad) return false;
    // EVP_DecodeBlock counts the padding as zero bytes.
    buf.resize(static_cast<size_t>(len) - pad);
    out = std::move(buf);
    return true;
}

std::string base64Decode(const std::string& text) {
    std::string out;
    base64Decode(text, out);
    return out;
}

namespace {
std::string digest(const EVP_MD* md, const std::string& bytes) {
    unsigned char buf[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), buf, &len) != 1)
        return "";
    return std::string(reinterpret_cast<char*>(buf), len);
}
}  // namespace

std::string sha1(const std::string& bytes) { return digest(EVP_sha1(), bytes); }
std::string sha256(const std::string& bytes) { return digest(EVP_sha256(), bytes); }
std::string sha1Hex(const std::string& bytes) { return toHex(sha1(bytes)); }
std::string sha256Hex(const std::string& bytes) { return toHex(sha256(bytes)); }

std::string toHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned type keeps c >> 4 within 0 to 15 for bytes from 0x80 up: 0xAF gives "af".
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

std::string randomBytes(size_t count) {
    std::string out(count, '\0');
    if (count == 0) return out;
    if (count > static_cast<size_t>(INT_MAX)) return "";
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) return "";
    return out;
}

}  // namespace engine::crypto
