// Writes master tables and note charts as encrypted data pairs, the form the game reads: a hex key
// block (the AES key put through the RSA private key with PKCS #1 type-1 padding, which a public
// decrypt undoes) and a hex data block (AES-256-ECB, PKCS #7). Used by the content tool and by the
// test fixtures, so every encrypted fixture is generated from readable JSON.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace content {

using AesKey = std::array<unsigned char, 32>;

struct KeyPair {
    std::string privatePem;  // PKCS #8 PEM
    std::string publicPem;   // SubjectPublicKeyInfo PEM
};

// A new RSA key pair; empty texts when generation fails.
KeyPair generateKeyPair(int bits = 2048);
// The public key of a private key, as SubjectPublicKeyInfo PEM; empty when the text is no key.
std::string publicPemOf(const std::string& privatePem);

// A random AES key without zero bytes (a zero byte would cut the key short on the reading side).
AesKey randomAesKey();

std::string hexEncode(const std::string& bytes, bool upperCase = true);
// AES-256-ECB with PKCS #7 padding (an empty text gives one block of full padding).
std::string aesEncrypt(const AesKey& key, const std::string& plain);
// One RSA block: the message under the private key with PKCS #1 type-1 padding. Empty when the
// key is unusable or the message too long for it.
std::string rsaPrivateEncrypt(const std::string& privatePem, const std::string& message);

struct PairOptions {
    bool upperCase = true;                 // hex digit case of both blocks
    std::optional<AesKey> aesKey;          // the data key; random without zero bytes when unset
    // The exact bytes to put into the RSA block; the AES key's 32 bytes when unset. When set and
    // aesKey is not, the data key follows the reader's rule (bytes up to the first zero, at most 32,
    // zero-filled).
    std::optional<std::string> keyMessage;
};

struct EncryptedPair {
    std::string keyBlock;   // hex
    std::string dataBlock;  // hex
};

// Every occurrence of ".json" replaced by ".c", as the reader finds the key file.
std::string keyPathFor(const std::string& jsonPath);

class ContentWriter {
public:
    explicit ContentWriter(std::string privatePem);

    bool valid() const;  // the private key is usable
    const std::string& privatePem() const { return privatePem_; }

    // Empty blocks when the key is unusable.
    EncryptedPair encrypt(const std::string& plain, const PairOptions& options = {}) const;

    // A table or chart: the data block into jsonPath, the key block into keyPathFor(jsonPath).
    // Parent folders are created. False when a file cannot be written.
    bool writeTable(const std::string& jsonPath, const std::string& plain, const PairOptions& options = {}) const;

    // The one-file form: an XML property-list dictionary with the data block under "json" and the
    // key block under "c".
    bool writeOneFile(const std::string& plistPath, const std::string& plain,
                      const PairOptions& options = {}) const;

private:
    std::string privatePem_;
};

// Writes a whole file, creating parent folders.
bool writeFile(const std::string& path, const std::string& bytes);

}  // namespace content
