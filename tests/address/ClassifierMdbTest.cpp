#include "address/ClassifierMdb.h"
#include "testsupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString emptyTemplate() {
    return testsupport::fixture(QStringLiteral("address/kladr-empty-jet4.mdb"));
}

TEST(ClassifierMdb, TheEmptyTemplateOpensWithTablesAndNoRows) {
    MdbClassifierStore store;
    const ClassifierOpenResult r = store.open(emptyTemplate());
    ASSERT_TRUE(r.ok()) << r.description.toStdString();
    EXPECT_TRUE(store.rows(ClassifierTable::KLADR, QString()).empty());
    EXPECT_TRUE(store.rows(ClassifierTable::STREET, QStringLiteral("77")).empty());
    EXPECT_TRUE(store.rows(ClassifierTable::DOMA, QString()).empty()) << "a missing table has no rows";
    EXPECT_TRUE(store.open(emptyTemplate()).ok()) << "opening the same file again";
}

TEST(ClassifierMdb, MissingAndUnreadableFilesAreTolerated) {
    MdbClassifierStore store;
    const QString dir = testsupport::freshDir(QStringLiteral("mdb"));
    ClassifierOpenResult r = store.open(dir + QStringLiteral("/kladr.mdb"));
    EXPECT_EQ(r.number, 3024);
    EXPECT_TRUE(r.tolerated());
    EXPECT_FALSE(r.description.isEmpty());

    for (const QByteArray& bytes : {QByteArray(), QByteArray("not a database"), QByteArray(4096, '\0')}) {
        testsupport::writeBytes(dir + QStringLiteral("/bad.mdb"), bytes);
        r = store.open(dir + QStringLiteral("/bad.mdb"));
        EXPECT_EQ(r.number, 3045) << bytes.size();
        EXPECT_TRUE(store.rows(ClassifierTable::KLADR, QString()).empty());
    }
    // A damaged file after a good one: nothing of the old one is kept.
    ASSERT_TRUE(store.open(emptyTemplate()).ok());
    r = store.open(dir + QStringLiteral("/bad.mdb"));
    EXPECT_EQ(r.number, 3045);
}

} // namespace
