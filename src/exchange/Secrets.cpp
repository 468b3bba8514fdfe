/*
 * Seals bytes with AES-256-GCM under a PBKDF2 key from a 32-byte secret file, and opens them
 * again. секрет reads the file, making it only when sealing. deriveKey caches keys by secret and
 * salt. The exchange log uses one salt per run, either from the first log opened or fresh at the
 * first sealing, so later sealings find their key in the cache.
 */
#include "exchange/Secrets.h"

#include "exchange/Password.h"
#include "platform/Cp1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <climits>
#include <map>
#include <mutex>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
constexpr int kIterations = 200000;
// A 5-byte plaintext seals to 16+12+5+16 = 49 bytes, which is 68 Base64 characters, 71 with "v1:".
constexpr int kSalt = 16, kNonce = 12, kTag = 16, kKey = 32, kSecret = 32;
const QString kPrefix = QStringLiteral("v1:");

using Key = std::array<unsigned char, kKey>;

// The secret of the file; none when it is missing, cannot be read or is not
// the secret this program makes (the reason in *why). With `make`, a missing
// one is made first.
std::optional<QByteArray> секрет(bool make, ОтказРаспечатывания* why = nullptr) {
    auto fail = [why](ОтказРаспечатывания reason) -> std::optional<QByteArray> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const QString path = ФайлСекретаПаролей();
    QFile f(path);
    if (!f.exists()) {
        if (!make) return fail(ОтказРаспечатывания::НетСекрета);
        QByteArray bytes(kSecret, '\0');
        if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), kSecret) != 1) return std::nullopt;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Written through AtomicFile with mode 0600 and committed only as a new file; the bytes
        // are wiped afterwards.
        cp1251::AtomicFile file(path, 0600);
        file.write(bytes.constData(), bytes.size());
        const bool made = file.commitNew();
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
        // Another start of the program may have made it meanwhile: that one is read.
        if (!made && !f.exists()) return std::nullopt;
    }
    if (!f.open(QIODevice::ReadOnly)) return fail(ОтказРаспечатывания::СекретНеЧитается);
    // One byte more than needed is read, so only a file of exactly 32 bytes is accepted: 31 or 33
    // bytes give СекретПоврежден.
    QByteArray bytes = f.read(kSecret + 1);
    if (f.error() != QFileDevice::NoError) return fail(ОтказРаспечатывания::СекретНеЧитается);
    if (bytes.size() != kSecret) return fail(ОтказРаспечатывания::СекретПоврежден);
    return bytes;
}

// Keys derived in this run, by secret and salt: the derivation is slow on purpose,
// and a value read or written again needs it only once.
struct KeyCache {
    std::mutex lock;
    std::map<QByteArray, Key> keys;
    ~KeyCache() {
        for (auto& [_, key] : keys)
            OPENSSL_cleanse(key.data(), key.size());
    }
};
KeyCache& cache() {
    static KeyCache c;
    return c;
}

std::optional<Key> deriveKey(const QByteArray& secret, const unsigned char* salt, bool remember) {
    // id is the secret's 32 bytes followed by the 16-byte salt.
    const QByteArray id = secret + QByteArray(reinterpret_cast<const char*>(salt), kSalt);
    KeyCache& c = cache();
    {
        // The lock covers only the lookup and the store, not PBKDF2, so two threads may derive the
        // same key and store the same bytes.
        std::lock_guard g(c.lock);
        if (auto it = c.keys.find(id); it != c.keys.end()) return it->second;
    }
    Key key{};
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), salt, kSalt, kIterations, EVP_sha256(),
                          kKey, key.data()) != 1)
        return std::nullopt;
    // Keys of Новый sealings are not cached, since their salt is fresh; opened values and per-run
    // keys are.
    if (remember) {
        std::lock_guard g(c.lock);
        // More than 16 entries clears the whole map before the insert, so it holds at most 17
        // keys.
        if (c.keys.size() > 16) c.keys.clear();
        c.keys[id] = key;
    }
    return key;
}

struct Context {
    // Freed on every return path; a failed allocation leaves ctx null, which each ok chain tests
    // first.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~Context() { EVP_CIPHER_CTX_free(ctx); }
};

// The salt of this run's key: the salt of the stored log read first in the run
// (its key is derived already), else a fresh one, fixed at its first use.
struct RunSalt {
    std::mutex lock;
    std::array<unsigned char, kSalt> salt{};
    bool fixed = false;
};
RunSalt& runSalt() {
    static RunSalt s;
    return s;
}

std::optional<std::array<unsigned char, kSalt>> saltOfRun() {
    RunSalt& r = runSalt();
    std::lock_guard g(r.lock);
    // A failed random draw leaves the salt unfixed, so a later call tries again.
    if (!r.fixed) {
        if (RAND_bytes(r.salt.data(), kSalt) != 1) return std::nullopt;
        r.fixed = true;
    }
    return r.salt;
}

void adoptSaltOfRun(const QString& sealed) {
    RunSalt& r = runSalt();
    std::lock_guard g(r.lock);
    if (r.fixed) return;
    // Called only after the value opened, so it has at least 44 bytes; its first 16 decoded bytes
    // are the salt.
    const QByteArray in = QByteArray::fromBase64(QStringView(sealed).mid(kPrefix.size()).toLatin1());
    if (in.size() < kSalt) return;
    std::copy(in.constData(), in.constData() + kSalt, reinterpret_cast<char*>(r.salt.data()));
    r.fixed = true;
}
} // namespace

std::optional<QString> Запечатать(const QByteArray& plain, КлючЗапечатывания kind) {
    QByteArray out(kSalt + kNonce + plain.size() + kTag, '\0');
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    const std::optional<QByteArray> secret = секрет(true);
    if (!secret) return std::nullopt;
    if (kind == КлючЗапечатывания::НаЗапуск) {
        const std::optional<std::array<unsigned char, kSalt>> salt = saltOfRun();
        if (!salt) return std::nullopt;
        // The per-run salt gives deriveKey the same id each time, so after the first sealing the
        // key comes from the cache; the nonce below stays fresh for every value.
        std::copy(salt->begin(), salt->end(), p);
    } else if (RAND_bytes(p, kSalt) != 1) {
        return std::nullopt;
    }
    if (RAND_bytes(p + kSalt, kNonce) != 1) return std::nullopt;
    std::optional<Key> key = deriveKey(*secret, p, kind == КлючЗапечатывания::НаЗапуск);
    if (!key) return std::nullopt;
    Context c;
    int len = 0;
    unsigned char* cipher = p + kSalt + kNonce;
    // The tag follows the cipher text, which in GCM is as long as the plaintext, hence cipher +
    // plain.size().
    const bool ok =
        c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key->data(), p + kSalt) == 1 &&
        EVP_EncryptUpdate(c.ctx, cipher, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                          int(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(c.ctx, cipher + len, &len) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTag, cipher + plain.size()) == 1;
    // Only this copy of the key is wiped; a cached copy stays in the map.
    OPENSSL_cleanse(key->data(), key->size());
    if (!ok) return std::nullopt;
    return kPrefix + QString::fromLatin1(out.toBase64());
}

std::optional<QByteArray> Распечатать(const QString& sealed, ОтказРаспечатывания* why) {
    auto fail = [why](ОтказРаспечатывания reason) -> std::optional<QByteArray> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (why) *why = ОтказРаспечатывания::Нет;
    QStringView text = sealed;
    if (text.startsWith(kPrefix)) text = text.mid(kPrefix.size());
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return fail(ОтказРаспечатывания::НеЗапечатано);
    const QByteArray& in = *decoded;
    // The cipher takes an int length: a larger value is no value this program sealed.
    if (in.size() < kSalt + kNonce + kTag || in.size() > qsizetype(INT_MAX))
        return fail(ОтказРаспечатывания::НеЗапечатано);
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const int size = int(in.size()) - kSalt - kNonce - kTag;
    // Opening never creates the secret; a missing, unreadable or wrong-sized file fails with the
    // reason секрет set.
    const std::optional<QByteArray> secret = секрет(false, why);
    if (!secret) return std::nullopt;
    std::optional<Key> key = deriveKey(*secret, p, true);
    if (!key) return fail(ОтказРаспечатывания::НеОткрывается);
    QByteArray plain(size, '\0');
    Context c;
    int len = 0;
    const unsigned char* cipher = p + kSalt + kNonce;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    // The tag is set before DecryptFinal, which fails when it does not match, as for a value
    // sealed under another secret or altered; the partial plaintext is then wiped.
    const bool ok =
        c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key->data(), p + kSalt) == 1 &&
        EVP_DecryptUpdate(c.ctx, out, &len, cipher, size) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTag, const_cast<unsigned char*>(cipher + size)) ==
            1 &&
        EVP_DecryptFinal_ex(c.ctx, out + len, &len) == 1;
    OPENSSL_cleanse(key->data(), key->size());
    if (!ok) {
        OPENSSL_cleanse(plain.data(), size_t(plain.size()));
        return fail(ОтказРаспечатывания::НеОткрывается);
    }
    return plain;
}

std::optional<QString> ЗашифроватьМодульОтправки(const QString& text) {
    // Windows-1251, as the log declares; a character the code page lacks is
    // written as a character reference, which reads back as the same character.
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is always written as a reference, so U+1F600 becomes "&#128512;"; other
        // characters go through encodeAppend, and when it returns true its output is dropped and a
        // reference written instead.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView one = QStringView(text).mid(i, n);
        const qsizetype before = bytes.size();
        if (n == 2 || cp1251::encodeAppend(one, bytes)) {
            bytes.truncate(before);
            bytes += "&#" + QByteArray::number(one.toUcs4().value(0)) + ';';
        }
        i += n - 1;
    }
    std::optional<QString> sealed = Запечатать(bytes, КлючЗапечатывания::НаЗапуск);
    // The Windows-1251 copy of the log is wiped once sealed.
    OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    return sealed;
}

QString РасшифроватьМодульОтправки(const QString& text, ОтказРаспечатывания* why) {
    if (why) *why = ОтказРаспечатывания::Нет;
    if (text.isEmpty()) return QString();
    const QString sealed = text.trimmed();
    const std::optional<QByteArray> plain = Распечатать(sealed, why);
    // Any failure, a missing secret included, gives "N".
    if (!plain) return QStringLiteral("N");
    // Only a "v1:" value that opened lends its salt to the run, so the next sealing of the log
    // reuses the key Распечатать just cached.
    if (sealed.startsWith(kPrefix)) adoptSaltOfRun(sealed);
    return cp1251::decode(*plain);
}
