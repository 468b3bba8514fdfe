#pragma once
// Readers that take a path get the fuzzer's bytes as a file of the given name
// in one temporary folder of the run.
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

inline QString путьВходногоФайла(const QString& name) {
    static QTemporaryDir folder;
    return folder.filePath(name);
}

// The file written with the bytes; empty when it cannot be written.
inline QString входнойФайл(const QString& name, QByteArrayView bytes) {
    const QString path = путьВходногоФайла(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    if (f.write(bytes.data(), bytes.size()) != bytes.size()) return {};
    return path;
}
