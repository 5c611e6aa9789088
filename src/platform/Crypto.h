// Digests, Base64 and random bytes over OpenSSL's EVP and RAND interfaces. All functions take and
// return raw bytes in std::string.
#pragma once

#include <cstddef>
#include <string>

namespace engine::crypto {

// Standard Base64 (RFC 4648, with padding, no line breaks).
std::string base64Encode(const std::string& bytes);
// Decodes standard Base64. Blanks and line breaks are ignored; anything else outside the alphabet,
// bad padding or a length that is not a whole number of groups gives false (out is then empty).
bool base64Decode(const std::string& text, std::string& out);
// Convenience form: the decoded bytes, or empty text for invalid input.
std::string base64Decode(const std::string& text);

// Raw digests (20 and 32 bytes) and their lower-case hex forms.
std::string sha1(const std::string& bytes);
std::string sha256(const std::string& bytes);
std::string sha1Hex(const std::string& bytes);
std::string sha256Hex(const std::string& bytes);

std::string toHex(const std::string& bytes);

// Cryptographically strong random bytes; empty only if the generator fails.
std::string randomBytes(size_t count);

}  // namespace engine::crypto
