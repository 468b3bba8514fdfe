// The ODF package as print reads and writes it: a part that would inflate
// past what a document holds is refused with the reason, before or while it
// is unpacked; a save cut short leaves nothing that the next save keeps.
#include "platform/office/OdfPackage.h"
#include "platform/Cp1251.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A text document with a picture of `size` bytes, written at `path`.
void writeWithPicture(const QString& path, qsizetype size, int pictures = 1) {
    office::ПакетODF p = office::ПакетODF::НовыйТекстовый();
    for (int i = 0; i < pictures; ++i)
        p.задатьЧасть("Pictures/p" + QString::number(i) + ".png", QByteArray(size, '\0'));
    QString error;
    ASSERT_TRUE(p.Записать(path, &error)) << error.toStdString();
}

TEST(OdfPackage, APartThatInflatesPastItsBoundIsRefused) {
    const QString dir = testsupport::freshDir("odf-bomb");
    // The picture declares 4000 MB; five pictures declare 1250 MB together;
    // the last hides 1 MB behind a declared 10 bytes.
    writeWithPicture(dir + "/big.odt", 1000);
    testsupport::setDeclaredZipSize(dir + "/big.odt", "Pictures/p0.png", 4000u * 1024 * 1024);
    writeWithPicture(dir + "/many.odt", 1000, 5);
    for (int i = 0; i < 5; ++i)
        testsupport::setDeclaredZipSize(dir + "/many.odt", "Pictures/p" + QByteArray::number(i) + ".png",
                                        250u * 1024 * 1024);
    writeWithPicture(dir + "/lying.odt", 1024 * 1024);
    testsupport::setDeclaredZipSize(dir + "/lying.odt", "Pictures/p0.png", 10);
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"big.odt", "часть \"Pictures/p0.png\" занимает после распаковки 3,9 ГБ, а часть документа может "
                    "занимать не больше 256 МБ."},
        {"many.odt", "части документа занимают после распаковки больше 1 ГБ."},
        {"lying.odt",
         "часть \"Pictures/p0.png\" повреждена: при распаковке она больше размера, который указан "
         "в архиве."},
    };
    for (const Case& c : cases) {
        const QString path = dir + "/" + c.file;
        EXPECT_LT(QFileInfo(path).size(), 2 * 1024 * 1024) << c.file; // pictures are stored unpacked
        QString error;
        EXPECT_FALSE(office::ПакетODF::Прочитать(path, &error)) << c.file;
        EXPECT_EQ(error, "Документ \"" + path + "\" не прочитан: " + c.reason);
    }
    // Within its bounds the same package reads.
    writeWithPicture(dir + "/fine.odt", 1024 * 1024);
    const auto fine = office::ПакетODF::Прочитать(dir + "/fine.odt");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->часть("Pictures/p0.png").size(), 1024 * 1024);
}

// A save killed midway left libzip's "<name>.XXXXXX" or the program's own
// temporary file; the next save of the same file removes them. A whole
// archive or a file of another name is left alone.
TEST(OdfPackage, ASaveRemovesWhatAKilledSaveLeft) {
    const QString dir = testsupport::freshDir("odf-leftovers");
    const QString path = dir + "/out.odt";
    writeWithPicture(dir + "/whole.odt", 100);
    const QByteArray whole = testsupport::readBytes(dir + "/whole.odt");
    testsupport::writeBytes(path + ".a1B2c3", whole.left(whole.size() / 2)); // cut before its directory
    testsupport::writeBytes(path + ".Zz9yY8", "");
    testsupport::writeBytes(cp1251::newTemporaryPathOf(path), whole.left(100));
    testsupport::writeBytes(path + ".backup", whole);   // a whole copy of the user's
    testsupport::writeBytes(path + ".notes1", "текст"); // no archive at all
    testsupport::writeBytes(dir + "/other.odt.a1B2c3", whole.left(100));
    writeWithPicture(path, 100);
    const QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(left,
              QStringList({"other.odt.a1B2c3", "out.odt", "out.odt.backup", "out.odt.notes1", "whole.odt"}));
    EXPECT_TRUE(office::ПакетODF::Прочитать(path));
}

} // namespace
