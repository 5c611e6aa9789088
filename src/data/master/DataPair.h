// Encrypted data pairs. A pair is a key block and a data block, both written as hexadecimal text:
// the key block is one RSA block made with the server's private key (PKCS #1 v1.5, block type 1)
// and carries the AES key; the data block is the plain text under AES-256-ECB with PKCS #7 padding.
// Master tables, note charts and the user id and tokens of server replies all use this format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class DataPairError {
    None,
    KeyFileMissing,     // no public key file
    KeyFileUnreadable,  // the file holds no RSA public key in PEM form
    KeyBlockHex,        // odd number of digits or a character that is not hexadecimal
    KeyBlockLength,     // the block is not as long as the key's modulus
    KeyBlockDecrypt,    // the RSA block does not decrypt (wrong key, bad padding)
    NoAesKey,           // the key message is empty or starts with a zero byte
    DataBlockHex,
    DataBlockLength,    // empty, or not a whole number of AES blocks
    DataBlockPadding,   // the last block does not end in valid PKCS #7 padding
};

const char* dataPairErrorText(DataPairError error);

// The outcome of a decryption: ok with the plain text (which may be empty), or the reason it
// failed (the text is then always empty).
struct DataPairResult {
    bool ok = false;
    std::string text;
    DataPairError error = DataPairError::None;

    explicit operator bool() const { return ok; }
};

// The plain text of a pair, decrypted with the public key in the writable directory's
// "resource/server-public-key.pem". The text ends at its first zero byte. A pair that does not
// decrypt gives empty text; callers that must tell that from a good empty text use
// decryptDataPairChecked.
std::string decryptDataPair(const std::string& keyText, const std::string& dataText);
DataPairResult decryptDataPairChecked(const std::string& keyText, const std::string& dataText);
// The same with the public key given as PEM text instead of being read from the key file.
DataPairResult decryptDataPairWithPem(const std::string& publicKeyPem, const std::string& keyText,
                                      const std::string& dataText);
// Both again over a data block handed over: its buffer is decoded and decrypted where it is and
// becomes the result's text, so a large table needs no second buffer.
DataPairResult decryptDataPairChecked(const std::string& keyText, std::string&& dataText);
DataPairResult decryptDataPairWithPem(const std::string& publicKeyPem, const std::string& keyText,
                                      std::string&& dataText);
// The same over a data block read where it lies (a mapped file): decoded straight into the
// result's text, with no copy of the hexadecimal text. The text is made in buffer's memory (a
// buffer kept from an earlier read decodes into pages already in use).
DataPairResult decryptMappedDataPair(const std::string& keyText, std::string_view dataHex, std::string&& buffer = {});

// The steps of the decryption, for callers that need them one by one.
namespace datapair {

using AesKey = std::array<unsigned char, 32>;

// The writable directory followed by "resource/server-public-key.pem".
std::string publicKeyPath();

// Two digits per byte, upper or lower case. False (and out untouched beyond a partial write) for an
// odd number of digits or a character that is not a hexadecimal digit.
bool hexDecode(const char* text, size_t length, std::string& out);
inline bool hexDecode(const std::string& text, std::string& out) {
    return hexDecode(text.data(), text.size(), out);
}
// The same over the text itself: true with text holding the bytes, false with text left in no
// defined state.
bool hexDecodeInPlace(std::string& text);

// RSA public-key decryption of one block with PKCS #1 v1.5 (type 1) padding.
std::optional<std::string> rsaPublicDecrypt(const std::string& publicKeyPem, const std::string& block,
                                            DataPairError* error = nullptr);

// The AES key made from a decrypted key message: its bytes up to the first zero byte or its end,
// at most 32, then zero bytes up to 32. usable receives the number of bytes taken from the message.
AesKey aesKeyFromMessage(const std::string& message, size_t* usable = nullptr);

// AES-256-ECB decryption with PKCS #7 padding removed.
std::optional<std::string> aes256EcbDecrypt(const AesKey& key, const std::string& bytes,
                                            DataPairError* error = nullptr);
// The same over the bytes themselves: true with bytes holding the plain text, false (error set)
// with bytes left in no defined state.
bool aes256EcbDecryptInPlace(const AesKey& key, std::string& bytes, DataPairError* error = nullptr);

}  // namespace datapair
