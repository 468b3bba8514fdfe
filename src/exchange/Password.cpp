#include "exchange/Password.h"

#include <QByteArray>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
constexpr char kPassPhrase[] = "zvt4plan7k2m9x5q8w3n6r";
constexpr int kIterations = 200000;
constexpr int kSalt = 16, kNonce = 12, kTag = 16, kKey = 32;

bool deriveKey(const unsigned char* salt, unsigned char* key) {
    return PKCS5_PBKDF2_HMAC(kPassPhrase, int(sizeof(kPassPhrase) - 1), salt, kSalt, kIterations,
                             EVP_sha256(), kKey, key) == 1;
}

struct Context {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~Context() { EVP_CIPHER_CTX_free(ctx); }
};
} // namespace

QString ЗашифроватьПароль(const QString& text) {
    if (text.isEmpty()) return QString();
    const QByteArray plain = text.toUtf8();
    QByteArray out(kSalt + kNonce + plain.size() + kTag, '\0');
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    unsigned char key[kKey];
    if (RAND_bytes(p, kSalt + kNonce) != 1 || !deriveKey(p, key)) return QString();
    Context c;
    int len = 0;
    unsigned char* cipher = p + kSalt + kNonce;
    if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key, p + kSalt) != 1 ||
        EVP_EncryptUpdate(c.ctx, cipher, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                          int(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(c.ctx, cipher + len, &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTag, cipher + plain.size()) != 1)
        return QString();
    return QString::fromLatin1(out.toBase64());
}

QString РасшифроватьПароль(const QString& stored) {
    const QByteArray in = QByteArray::fromBase64(stored.toLatin1());
    if (in.size() <= kSalt + kNonce + kTag) return QString();
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const int size = int(in.size()) - kSalt - kNonce - kTag;
    unsigned char key[kKey];
    if (!deriveKey(p, key)) return QString();
    QByteArray plain(size, '\0');
    Context c;
    int len = 0;
    const unsigned char* cipher = p + kSalt + kNonce;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    if (!c.ctx || EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key, p + kSalt) != 1 ||
        EVP_DecryptUpdate(c.ctx, out, &len, cipher, size) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTag, const_cast<unsigned char*>(cipher + size)) !=
            1 ||
        EVP_DecryptFinal_ex(c.ctx, out + len, &len) != 1)
        return QString();
    return QString::fromUtf8(plain);
}
