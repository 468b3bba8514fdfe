#include "exchange/Password.h"

#include "platform/Cp1251.h"
#include "platform/Settings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <optional>

namespace {
constexpr int kIterations = 200000;
constexpr int kSalt = 16, kNonce = 12, kTag = 16, kKey = 32, kSecret = 32;

// The secret of the file; none when it is missing, cannot be read or is not
// the secret this program makes. With `make`, a missing one is made first.
std::optional<QByteArray> секрет(bool make) {
    const QString path = ФайлСекретаПаролей();
    QFile f(path);
    if (!f.exists()) {
        if (!make) return std::nullopt;
        QByteArray bytes(kSecret, '\0');
        if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), kSecret) != 1) return std::nullopt;
        QDir().mkpath(QFileInfo(path).absolutePath());
        cp1251::AtomicFile file(path, 0600);
        file.write(bytes.constData(), bytes.size());
        const bool made = file.commitNew();
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
        // Another start of the program may have made it meanwhile: that one is read.
        if (!made && !f.exists()) return std::nullopt;
    }
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = f.read(kSecret + 1);
    if (bytes.size() != kSecret) return std::nullopt;
    return bytes;
}

bool deriveKey(const QByteArray& secret, const unsigned char* salt, unsigned char* key) {
    return PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), salt, kSalt, kIterations, EVP_sha256(),
                             kKey, key) == 1;
}

// The key leaves no copy in memory once used.
struct Key {
    unsigned char bytes[kKey];
    ~Key() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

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
    const std::optional<QByteArray> secret = секрет(true);
    Key k;
    unsigned char* key = k.bytes;
    if (!secret || RAND_bytes(p, kSalt + kNonce) != 1 || !deriveKey(*secret, p, key)) return QString();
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
    const std::optional<QByteArray> secret = секрет(false);
    Key k;
    unsigned char* key = k.bytes;
    if (!secret || !deriveKey(*secret, p, key)) return QString();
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

QString ФайлСекретаПаролей() {
    return QFileInfo(settings::fileName()).absoluteDir().filePath(QStringLiteral("zvt.key"));
}
