#include "testsupport.h"

#include <QDir>
#include <QFile>

namespace testsupport {

QString home() {
    return qEnvironmentVariable("ZVT_HOME");
}

QString freshDir(const QString& name) {
    QDir d(home() + u'/' + name);
    d.removeRecursively();
    QDir().mkpath(d.path());
    return d.path();
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QString fixture(const QString& relative) {
    return QStringLiteral(ZVT_FIXTURES) + u'/' + relative;
}

QByteArray nested(const QByteArray& open, const QByteArray& inner, const QByteArray& close, int levels) {
    QByteArray out;
    out.reserve((open.size() + close.size()) * levels + inner.size());
    for (int i = 0; i < levels; ++i)
        out += open;
    out += inner;
    for (int i = 0; i < levels; ++i)
        out += close;
    return out;
}

} // namespace testsupport
