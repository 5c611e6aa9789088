/*
 * Turns plain text into a pair of hex blocks and stores them as two files or as one property list.
 * ContentWriter::encrypt picks the AES key and the RSA message, runs rsaPrivateEncrypt and
 * aesEncrypt and hex-encodes the results; writeTable and writeOneFile both start from that pair
 * and differ in how they store it. The class keeps just the PEM text, which is parsed anew for
 * each operation. Failures travel as empty strings, so both write methods test for an empty key
 * block before they touch the disk.
 */
#include "ContentWriter.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <plist/plist.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/OpenSslHandles.h"

namespace content {

namespace {

using engine::openssl::BioFree;
using engine::openssl::CipherCtxFree;
using engine::openssl::PkeyCtxFree;
using engine::openssl::Pkey;

// BIO_get_mem_data hands out a pointer into the BIO's own buffer, so the text is copied before the
// caller's BIO is freed.
std::string bioText(BIO* bio) {
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    return n > 0 ? std::string(data, static_cast<size_t>(n)) : std::string();
}

Pkey readPrivate(const std::string& pem) {
    // The memory BIO reads straight from pem without copying it, so pem has to outlive bio.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return nullptr;
    return Pkey(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

// The message "abc" gives the bytes 61 62 63 (hex) and 29 zeros left from key{}; a 40-byte message
// without zeros loses its last 8.
AesKey keyFromMessage(const std::string& message) {
    AesKey key{};
    for (size_t i = 0; i < message.size() && i < key.size() && message[i] != '\0'; ++i) {
        key[i] = static_cast<unsigned char>(message[i]);
    }
    return key;
}

}  // namespace

KeyPair generateKeyPair(int bits) {
    KeyPair pair;
    Pkey key(EVP_RSA_gen(static_cast<unsigned int>(bits)));
    if (!key) return pair;
    std::unique_ptr<BIO, BioFree> priv(BIO_new(BIO_s_mem()));
    std::unique_ptr<BIO, BioFree> pub(BIO_new(BIO_s_mem()));
    if (!priv || !pub) return pair;
    // With no cipher given, the key text is written unencrypted, and readPrivate needs no
    // passphrase to load it.
    if (PEM_write_bio_PrivateKey(priv.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) return pair;
    if (PEM_write_bio_PUBKEY(pub.get(), key.get()) != 1) return pair;
    // Both texts are filled in after both writes have succeeded, so a caller gets a full pair or
    // two empty strings.
    pair.privatePem = bioText(priv.get());
    pair.publicPem = bioText(pub.get());
    return pair;
}

std::string publicPemOf(const std::string& privatePem) {
    Pkey key = readPrivate(privatePem);
    if (!key) return {};
    std::unique_ptr<BIO, BioFree> pub(BIO_new(BIO_s_mem()));
    if (!pub || PEM_write_bio_PUBKEY(pub.get(), key.get()) != 1) return {};
    return bioText(pub.get());
}

AesKey randomAesKey() {
    AesKey key{};
    for (auto& b : key) {
        do {
            if (RAND_bytes(&b, 1) != 1) b = 0x5a;
        } while (b == 0);
    }
    return key;
}

std::string hexEncode(const std::string& bytes, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out(bytes.size() * 2, '0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A plain char of 0x80 or more may be negative, and b >> 4 would then index outside
        // digits. The byte 0xAF gives 'A' and 'F'.
        auto b = static_cast<unsigned char>(bytes[i]);
        out[2 * i] = digits[b >> 4];
        out[2 * i + 1] = digits[b & 15];
    }
    return out;
}

std::string aesEncrypt(const AesKey& key, const std::string& plain) {
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr) != 1) return {};
    // Padding adds 1 to 16 bytes, so 16 spare bytes are enough: 20 bytes of text become 32, and 32
    // become 48.
    std::string out(plain.size() + 16, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int n = 0, last = 0;
    if (EVP_EncryptUpdate(ctx.get(), dst, &n, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1) {
        return {};
    }
    // The padded last block goes right behind the n bytes already written; for 20 bytes of text, n
    // is 16 and last is 16.
    if (EVP_EncryptFinal_ex(ctx.get(), dst + n, &last) != 1) return {};
    out.resize(static_cast<size_t>(n + last));
    return out;
}

std::string rsaPrivateEncrypt(const std::string& privatePem, const std::string& message) {
    Pkey key = readPrivate(privatePem);
    if (!key) return {};
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    // A signature without a digest: the raw message with type-1 padding under the private key.
    if (!ctx || EVP_PKEY_sign_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0) {
        return {};
    }
    size_t length = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(message.data());
    // A null output asks just for the buffer size. The message must be at least 11 bytes shorter
    // than the modulus to leave room for the padding, so a 2048-bit key takes up to 245 bytes and
    // gives 256.
    if (EVP_PKEY_sign(ctx.get(), nullptr, &length, in, message.size()) <= 0) return {};
    std::string out(length, '\0');
    if (EVP_PKEY_sign(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &length, in, message.size()) <= 0) {
        return {};
    }
    out.resize(length);
    return out;
}

std::string keyPathFor(const std::string& jsonPath) {
    std::string out;
    const std::string from = ".json";
    size_t pos = 0;
    while (true) {
        size_t hit = jsonPath.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(jsonPath, pos, hit - pos);
        out += ".c";
        // The search resumes behind the match, so "a.json.bak" yields "a" and ".c" here, and the
        // append after the loop adds ".bak".
        pos = hit + from.size();
    }
    out.append(jsonPath, pos, std::string::npos);
    return out;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // The error_code overload does not throw, and ec can stay unread because a folder that is
    // still missing makes the open below fail.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

ContentWriter::ContentWriter(std::string privatePem) : privatePem_(std::move(privatePem)) {}

bool ContentWriter::valid() const { return readPrivate(privatePem_) != nullptr; }

EncryptedPair ContentWriter::encrypt(const std::string& plain, const PairOptions& options) const {
    AesKey key;
    std::string message;
    // A given keyMessage goes into the RSA block unchanged, even when aesKey is also set and
    // differs from it. Without one, the message is the data key itself, all 32 bytes.
    if (options.keyMessage) {
        message = *options.keyMessage;
        key = options.aesKey ? *options.aesKey : keyFromMessage(message);
    } else {
        key = options.aesKey ? *options.aesKey : randomAesKey();
        message.assign(reinterpret_cast<const char*>(key.data()), key.size());
    }
    EncryptedPair pair;
    std::string block = rsaPrivateEncrypt(privatePem_, message);
    // Leaving before the data is encrypted keeps both blocks empty.
    if (block.empty()) return pair;
    pair.keyBlock = hexEncode(block, options.upperCase);
    pair.dataBlock = hexEncode(aesEncrypt(key, plain), options.upperCase);
    return pair;
}

bool ContentWriter::writeTable(const std::string& jsonPath, const std::string& plain,
                               const PairOptions& options) const {
    EncryptedPair pair = encrypt(plain, options);
    if (pair.keyBlock.empty()) return false;
    return writeFile(jsonPath, pair.dataBlock) && writeFile(keyPathFor(jsonPath), pair.keyBlock);
}

bool ContentWriter::writeOneFile(const std::string& plistPath, const std::string& plain,
                                 const PairOptions& options) const {
    EncryptedPair pair = encrypt(plain, options);
    if (pair.keyBlock.empty()) return false;
    plist_t dict = plist_new_dict();
    // The dictionary takes ownership of the string nodes, so the single plist_free below releases
    // them too.
    plist_dict_set_item(dict, "json", plist_new_string(pair.dataBlock.c_str()));
    plist_dict_set_item(dict, "c", plist_new_string(pair.keyBlock.c_str()));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(dict, &xml, &length);
    plist_free(dict);
    // The dictionary is already freed here, so this exit leaks nothing. The XML is a separate
    // buffer from libplist, copied into text and then released with the library's own function.
    if (!xml) return false;
    std::string text(xml, length);
    plist_to_xml_free(xml);
    return writeFile(plistPath, text);
}

}  // namespace content
