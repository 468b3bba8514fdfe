/*
 * Builds a MemoryClassifierStore from a tab-separated fixture file for tests. Each usable line
 * becomes one row of the table named in its first column, so tests can run the classifier
 * selections without a database.
 */
#pragma once
// The small classifier of tests/fixtures/address/classifier.tsv in memory.
#include "address/Classifier.h"
#include "testsupport.h"

#include <QFile>
#include <QStringList>

inline MemoryClassifierStore fixtureClassifier() {
    MemoryClassifierStore store;
    QFile file(testsupport::fixture(QStringLiteral("address/classifier.tsv")));
    // A fixture that cannot be opened gives an empty store instead of failing here, so tests then
    // find no rows.
    if (!file.open(QIODevice::ReadOnly)) return store;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList c = line.split(u'\t');
        if (c.size() < 6) continue;
        // Any first column other than KLADR or STREET is filed under DOMA, so an unknown table
        // name becomes a house row.
        const ClassifierTable table = c[0] == QStringLiteral("KLADR")    ? ClassifierTable::KLADR
                                      : c[0] == QStringLiteral("STREET") ? ClassifierTable::STREET
                                                                         : ClassifierTable::DOMA;
        store.tables[size_t(table)].push_back({c[1], c[2], c[3], c[4], c[5]});
    }
    return store;
}
