/*
 * Builds a throwaway RSA identity and its encodings for tests. make gives an Identity that owns a
 * 2048-bit key and a self-signed certificate. pkcs12, certPem and keyPem serialize that identity,
 * and envelope encrypts bytes to its certificate. Each serializer writes into a memory BIO and
 * passes it to bioBytes, which copies the bytes out and frees the BIO. An Identity must outlive
 * every call that reads its key or certificate.
 */
#pragma once
// Keys, certificates and messages that tests make at run time: an RSA key with a
// self-signed certificate for 127.0.0.1, its PKCS#12 file, and CMS messages
// encrypted to it.
#include <QByteArray>
#include <QString>
#include <memory>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace testcerts {

// Owns both pointers and frees them on destruction. Copying is deleted so two objects never free
// the same key and certificate.
struct Identity {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    Identity() = default;
    Identity(const Identity&) = delete;
    Identity& operator=(const Identity&) = delete;
    ~Identity() {
        EVP_PKEY_free(key);
        X509_free(cert);
    }
};

inline std::unique_ptr<Identity> make(const char* commonName = "127.0.0.1") {
    auto id = std::make_unique<Identity>();
    id->key = EVP_RSA_gen(2048);
    id->cert = X509_new();
    // The version field 2 means X.509 v3, which the extensions added below need.
    X509_set_version(id->cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(id->cert), 1);
    // Valid from an hour ago until a day ahead.
    X509_gmtime_adj(X509_getm_notBefore(id->cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(id->cert), 86400);
    X509_set_pubkey(id->cert, id->key);
    X509_NAME* name = X509_get_subject_name(id->cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    // The issuer is set to the subject, which makes the certificate self-signed.
    X509_set_issuer_name(id->cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Both the issuer and the subject in the context point at this certificate, so the extensions
    // are built for a self-issued one.
    X509V3_set_ctx(&ctx, id->cert, id->cert, nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(id->cert, ext, -1);
        // X509_add_ext stores a copy, so the built extension is freed here.
        X509_EXTENSION_free(ext);
    }
    // Signed last, after every field and extension, since the signature covers them.
    X509_sign(id->cert, id->key, EVP_sha256());
    return id;
}

// data points into the BIO's own buffer, so the bytes are copied before the BIO is freed.
inline QByteArray bioBytes(BIO* bio) {
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    QByteArray bytes(data, qsizetype(n));
    BIO_free(bio);
    return bytes;
}

inline QByteArray pkcs12(const Identity& id, const char* pass) {
    // The zeros ask OpenSSL for its default algorithms and iteration counts; "zvt" is the friendly
    // name.
    PKCS12* p12 = PKCS12_create(pass, "zvt", id.key, id.cert, nullptr, 0, 0, 0, 0, 0);
    BIO* bio = BIO_new(BIO_s_mem());
    i2d_PKCS12_bio(bio, p12);
    PKCS12_free(p12);
    return bioBytes(bio);
}

inline QByteArray certPem(const Identity& id) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, id.cert);
    return bioBytes(bio);
}

inline QByteArray keyPem(const Identity& id) {
    BIO* bio = BIO_new(BIO_s_mem());
    // Written without a cipher, so the PEM key is unencrypted.
    PEM_write_bio_PrivateKey(bio, id.key, nullptr, nullptr, 0, nullptr, nullptr);
    return bioBytes(bio);
}

// Enveloped data of `plain` for the certificate, DER.
inline QByteArray envelope(const Identity& to, const QByteArray& plain) {
    // The stack only borrows the certificate: sk_X509_free frees the stack, not the certificate
    // that Identity owns.
    STACK_OF(X509)* recipients = sk_X509_new_null();
    sk_X509_push(recipients, to.cert);
    BIO* in = BIO_new_mem_buf(plain.constData(), int(plain.size()));
    // CMS_BINARY keeps the plain bytes as they are, with no line-ending translation.
    CMS_ContentInfo* cms = CMS_encrypt(recipients, in, EVP_aes_256_cbc(), CMS_BINARY);
    BIO_free(in);
    sk_X509_free(recipients);
    BIO* out = BIO_new(BIO_s_mem());
    i2d_CMS_bio(out, cms);
    CMS_ContentInfo_free(cms);
    return bioBytes(out);
}

} // namespace testcerts
