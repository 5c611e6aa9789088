// Owning handles for OpenSSL objects, freed with their own free functions.
#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>

#include <memory>

namespace engine::openssl {

// EVP_PKEY is reference counted: this drops the handle's one reference, and the key is destroyed
// when the last one goes.
struct PkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); }
};
// BIO_free releases a single BIO, so a handle holding the head of a chain frees the head alone.
struct BioFree {
    void operator()(BIO* p) const { BIO_free(p); }
};

using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

}  // namespace engine::openssl
