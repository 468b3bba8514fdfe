// The loader of registry files and the helpers every importer reads with.
#include "import/extracts/ExtractXml.h"
#include "EncodingCases.h"
#include "platform/Cp1251.h"
#include "platform/office/TreeBudget.h"
#include "testsupport.h"

#include <QFile>
#include <QStringEncoder>
#include <algorithm>
#include <gtest/gtest.h>
#include <malloc.h>

namespace {

// Loads the bytes by both roads of the loader, from memory and from a file in
// `dir`, and hands each result to `check` with what to call it.
template <class Check>
void обеДороги(const QString& dir, const char* what, const QByteArray& bytes, Check check) {
    const QString path = dir + "/file.xml";
    testsupport::writeBytes(path, bytes);
    for (bool file : {false, true}) {
        pugi::xml_document doc;
        const ЗагрузкаXML r = file ? ЗагрузитьФайлXML(doc, path) : ЗагрузитьXML(doc, bytes);
        check(doc, r, std::string(what) + (file ? " (file)" : ""));
    }
}

// A file written and loaded whose tree is refused before it is built, with
// the reason the message names after the file.
struct TreeRefused {
    const char* name;
    QByteArray bytes;
    const char* reason;
};
void expectTreeRefused(const QString& dir, const TreeRefused& c) {
    const QString path = dir + "/" + c.name;
    testsupport::writeBytes(path, c.bytes);
    pugi::xml_document doc;
    const ЗагрузкаXML r = ЗагрузитьФайлXML(doc, path);
    EXPECT_TRUE(r.Отказ) << c.name;
    EXPECT_EQ(r.Причина, "Файл \"" + path + "\" не был открыт: " + c.reason + ".");
    EXPECT_FALSE(doc.first_child()) << c.name;
}

// The heap in use: every arena's blocks and the blocks mapped on their own.
std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// While it lives, the most of the heap in use at any allocation of the parser
// (a copy of the text it makes, each page of a tree as it grows) since start():
// what a load holds while the tree is built.
class HeapAtParserAllocations {
  public:
    HeapAtParserAllocations() {
        allocate_ = pugi::get_memory_allocation_function();
        deallocate_ = pugi::get_memory_deallocation_function();
        pugi::set_memory_management_functions(sample, deallocate_);
    }
    ~HeapAtParserAllocations() { pugi::set_memory_management_functions(allocate_, deallocate_); }
    HeapAtParserAllocations(const HeapAtParserAllocations&) = delete;
    HeapAtParserAllocations& operator=(const HeapAtParserAllocations&) = delete;
    void start() { start_ = peak_ = heapInUse(); }
    std::size_t peakAboveStart() const { return peak_ - start_; }

  private:
    static void* sample(size_t size) {
        void* p = allocate_(size);
        peak_ = std::max(peak_, heapInUse());
        return p;
    }
    static inline pugi::allocation_function allocate_ = nullptr;
    static inline pugi::deallocation_function deallocate_ = nullptr;
    static inline std::size_t start_ = 0, peak_ = 0;
};

} // namespace

TEST(ExtractXml, LoadsUtf8AndWindows1251AndDropsBlankTextAndComments) {
    pugi::xml_document doc;
    ASSERT_TRUE(
        ЗагрузитьXML(doc, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\n  <!-- c -->\n  <б>да</б></a>")
            .ok());
    EXPECT_STREQ(doc.document_element().first_child().name(), "б");

    const QByteArray cp = QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?><KP_OKS><Name>") +
                          cp1251::encode(QStringLiteral("Дом № 1")) + "</Name></KP_OKS>";
    ASSERT_TRUE(ЗагрузитьXML(doc, cp).ok());
    EXPECT_EQ(ТекстУзла(ДочернийЭлемент(doc.document_element(), "Name")), "Дом № 1");
}

TEST(ExtractXml, MalformedInputFailsWithTheParsersCodeAndAPlace) {
    struct Case {
        QByteArray bytes;
        int code;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"", pugi::status_no_document_element, "нет корневого элемента"},
        {"<a><b></a>", pugi::status_end_element_mismatch, "Строка 1, позиция"},
        {"<a>\n<b>\n", pugi::status_end_element_mismatch, "Строка 2"},
        // Lines ended by CR alone, or by CR LF, are counted as lines.
        {"<a>\r<b/>\r<b/>\r<b x=1/></a>", pugi::status_bad_attribute, "Строка 4, позиция 6."},
        {"<a>\r\n<b/>\r\n<b/>\r\n<b x=1/></a>", pugi::status_bad_attribute, "Строка 4, позиция 6."},
        {"\x01\x02\xff\xfe\x00garbage", 0, ""},
        {"not xml at all", pugi::status_no_document_element, ""},
        {"<?xml version=\"1.0\" encoding=\"koi8-r\"?><a/>", pugi::status_bad_pi, "koi8-r"},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        const ЗагрузкаXML r = ЗагрузитьXML(doc, c.bytes);
        EXPECT_FALSE(r.ok()) << c.bytes.toHex().constData();
        if (c.code) EXPECT_EQ(r.Код, c.code) << c.bytes.constData();
        EXPECT_TRUE(r.Причина.contains(QString::fromUtf8(c.reasonPart))) << r.Причина.toStdString();
        EXPECT_FALSE(doc.document_element());
    }
    pugi::xml_document doc;
    EXPECT_FALSE(ЗагрузитьФайлXML(doc, testsupport::home() + "/missing.xml").ok());
}

TEST(ExtractXml, AFileWithAByteOrderMarkIsReadLikeOneWithout) {
    // The register's own files begin with the UTF-8 mark; a mark before a
    // windows-1251 declaration still leads to the transcoding.
    const QByteArray bom = "\xEF\xBB\xBF";
    struct Case {
        QByteArray bytes;
        const char* text;
    };
    const Case cases[] = {
        {bom + "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a><б>да</б></a>", "да"},
        {bom + "<a><б>да</б></a>", "да"},
        {bom + "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" +
             cp1251::encode(QStringLiteral("<a><б>нет</б></a>")),
         "нет"},
    };
    for (const Case& c : cases) {
        const QString path = testsupport::home() + "/bom.xml";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        pugi::xml_document doc;
        ASSERT_TRUE(ЗагрузитьФайлXML(doc, path).ok()) << c.bytes.constData();
        EXPECT_STREQ(doc.document_element().name(), "a");
        EXPECT_EQ(ТекстУзла(doc.document_element()), QString::fromUtf8(c.text));
    }
}

// Text that is not UTF-8 in a file that says UTF-8, or says nothing, never
// becomes replacement characters: it is read as Windows-1251 (and the result
// says so) or refused where that code page has no character for a byte.
TEST(ExtractXml, TextThatIsNotUtf8IsReadAsWindows1251OrRefused) {
    const QByteArray name = cp1251::encode(QStringLiteral("Дом № 1"));
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    struct Case {
        const char* what;
        QByteArray bytes;
        bool read, windows1251;
        const char* text; // nullptr: not looked at
    };
    const Case cases[] = {
        {"UTF-8", utf8 + "<a><б>Дом № 1</б></a>", true, false, "Дом № 1"},
        {"declared Windows-1251",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a><b>" + name + "</b></a>", true, false,
         "Дом № 1"},
        {"no declaration", "<a><b>" + name + "</b></a>", true, true, "Дом № 1"},
        {"declared UTF-8", utf8 + "<a><b>" + name + "</b></a>", true, true, "Дом № 1"},
        {"declared UTF-8 after a mark", bom + utf8 + "\n<a>\n<b>" + name + "</b></a>", true, true, "Дом № 1"},
        {"a byte of neither", utf8 + "\n<a>\n<b>" + name + "\x98</b></a>", false, false, nullptr},
        // Long runs of ASCII around the other characters, at every place of eight bytes.
        {"UTF-8 between long runs",
         utf8 + "<a><b>" + QByteArray(21, 'x') + "Дом" + QByteArray(9, 'y') + "№ 1" + QByteArray(3, ' ') +
             "ё</b></a>",
         true, false, nullptr},
        {"a sequence too long", utf8 + "<a><b>" + QByteArray(17, 'x') + "\xC0\xAF</b></a>", true, true,
         nullptr},
        {"a surrogate", utf8 + "<a><b>" + QByteArray(18, 'x') + "\xED\xA0\x80</b></a>", true, true, nullptr},
        {"past the last character", utf8 + "<a><b>" + QByteArray(19, 'x') + "\xF4\x90\x80\x80</b></a>", true,
         true, nullptr},
        {"a lone continuation", utf8 + "<a><b>" + QByteArray(20, 'x') + "д\xB0</b></a>", true, true, nullptr},
        {"cut before a tag", utf8 + "<a><b>" + QByteArray(22, 'x') + "\xD0</b></a>", true, true, nullptr},
        {"three bytes for two", utf8 + "<a><b>" + QByteArray(9, 'x') + "\xE0\x80\xAF</b></a>", true, true,
         nullptr},
        {"four bytes for three", utf8 + "<a><b>" + QByteArray(10, 'x') + "\xF0\x80\x80\xAF</b></a>", true,
         true, nullptr},
        {"four bytes of one character", utf8 + "<a><b>" + QByteArray(11, 'x') + "\xF0\x9F\x98\x80</b></a>",
         true, false, nullptr},
    };
    const QString dir = testsupport::freshDir("encodings");
    for (const Case& c : cases)
        обеДороги(dir, c.what, c.bytes,
                  [&](const pugi::xml_document& doc, const ЗагрузкаXML& r, const std::string& what) {
                      ASSERT_EQ(r.ok(), c.read) << what;
                      EXPECT_EQ(r.КакWindows1251, c.windows1251) << what;
                      if (!c.read) {
                          EXPECT_EQ(r.Причина,
                                    "Текст файла не в кодировке UTF-8 и не в кодировке Windows-1251. "
                                    "Строка 3, позиция 11.")
                              << what;
                          EXPECT_FALSE(r.Отказ);
                          EXPECT_FALSE(doc.document_element());
                          return;
                      }
                      const QString text = ТекстУзла(doc.document_element());
                      EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << what;
                      if (c.text) EXPECT_EQ(text, QString::fromUtf8(c.text)) << what;
                  });
}

// A damaged byte in a UTF-8 file does not turn the file into Windows-1251:
// neither reading is right, so the file is refused with the first bad place,
// unless it declares Windows-1251 and holds only what that code page has.
// A declaration of a code page that UTF-8 bytes contradict is not followed
// into garbled text: the bytes are read as UTF-8 and the result names the
// declaration they contradict.
TEST(ExtractXml, BrokenUtf8IsRefusedAndAContradictedDeclarationIsNotFollowed) {
    QByteArray kpoks = testsupport::readBytes(testsupport::fixture("import/KPOKS_uncompleted.xml"));
    kpoks.insert(kpoks.indexOf("<Realty>"), "<!-- " + QByteArray(59, '\xFF') + " -->");
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const QByteArray cp = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* place;        // the first bad place of a refused file; nullptr: read
        const char* text;         // of a file read
        const char* contradicted; // the declaration the bytes contradict; "" when none
    };
    const Case cases[] = {
        {"a byte 0xFF in a comment", utf8 + "\n<a>\n<!-- \xFF -->\n<b>Москва</b></a>", "строка 3, позиция 6"},
        {"no declaration", "<a><b>Москва</b>\xFF</a>", "строка 1, позиция 17"},
        {"after a mark", bom + utf8 + "\n<a><b>Моск\xC0ва</b></a>", "строка 2, позиция 11"},
        {"declared windows-1251", cp + "\n<a><b>Москва \x98</b></a>", "строка 2, позиция 14"},
        {"cut inside a character", utf8 + "\n<a><b>" + QByteArray("Дом").left(5) + "</b></a>",
         "строка 2, позиция 9"},
        // A long run of bad bytes is one damaged place among the letters.
        {"a comment of 59 bytes 0xFF",
         utf8 + "\n<a>\n<!-- " + QByteArray(59, '\xFF') + " -->\n<b>Москва</b></a>", "строка 3, позиция 6"},
        {"a registry file with such a comment", kpoks, "строка 3, позиция 8"},
        {"lines ended by CR alone",
         utf8 + "\r<a>\r" + QByteArray(17, '\r') + "<b>Москва</b><!-- \xFF --></a>", "строка 20, позиция 19"},
        {"UTF-8 declared windows-1251", cp + "<a><b>Москва</b></a>", nullptr, "Москва", "windows-1251"},
        {"UTF-8 after a mark declared windows-1251", bom + cp + "<a><b>Москва</b></a>", nullptr, "Москва",
         "windows-1251"},
        {"UTF-8 declared ISO-8859-1", "<?xml version='1.0' encoding='ISO-8859-1'?><a><b>Москва</b></a>",
         nullptr, "Москва", "iso-8859-1"},
        {"ASCII declared windows-1251", cp + "<a><b>Moscow</b></a>", nullptr, "Moscow", ""},
        {"Windows-1251 declared so", cp + "<a><b>" + cp1251::encode(QStringLiteral("Москва")) + "</b></a>",
         nullptr, "Москва", ""},
        // Capitals before "—" and "№" pair into valid sequences of no Russian letter.
        {"Windows-1251 of capitals before signs declared so",
         cp + "<a Point_Pref=\"" + cp1251::encode(QStringLiteral("Т—")) + "\"><b>" +
             cp1251::encode(QStringLiteral("Д№5 Д№6 Дом")) + "</b></a>",
         nullptr, "Д№5 Д№6 Дом", ""},
    };
    const QString dir = testsupport::freshDir("broken-utf8");
    for (const Case& c : cases)
        обеДороги(dir, c.what, c.bytes,
                  [&](const pugi::xml_document& doc, const ЗагрузкаXML& r, const std::string& what) {
                      if (c.place) {
                          ASSERT_FALSE(r.ok()) << what;
                          EXPECT_EQ(r.Код, int(pugi::status_bad_pcdata)) << what;
                          EXPECT_EQ(r.Причина,
                                    QStringLiteral("Текст файла в кодировке UTF-8 поврежден, первое "
                                                   "поврежденное место: ") +
                                        QString::fromUtf8(c.place) + u'.')
                              << what;
                          EXPECT_FALSE(r.Отказ) << what;
                          EXPECT_FALSE(doc.document_element()) << what;
                          return;
                      }
                      ASSERT_TRUE(r.ok()) << what << " " << r.Причина.toStdString();
                      EXPECT_FALSE(r.КакWindows1251) << what;
                      EXPECT_EQ(r.ВопрекиОбъявлению, QString::fromUtf8(c.contradicted)) << what;
                      EXPECT_EQ(ТекстУзла(doc.document_element()), QString::fromUtf8(c.text)) << what;
                  });
}

// Windows-1251 whose pairs are valid UTF-8 of no Russian is read in the page
// the file declares, and as Windows-1251 where it declares nothing, without a
// word; Windows-1251 whose pairs are the UTF-8 of "З" beside bytes that are
// no UTF-8 or pairs of no Russian likewise, with the page it was read in for
// the note; Windows-1251 that is as well the UTF-8 of Russian letters,
// neither reading making a word, is read in a declared windows-1251, as UTF-8
// where nothing is declared (undecided) and where ISO-8859-1 is, whose
// reading holds what no Russian text does; UTF-8 of Russian with a stray byte
// is read in a declared ISO-8859-1, with the note, and refused where nothing
// is declared and where windows-1251 is (the UTF-8 of "И" holds the byte
// 0x98, which that page lacks). By both roads of the loader.
TEST(ExtractXml, Windows1251IsReadAsWrittenAndDamagedUtf8OnlyInADeclaredPage) {
    using encodingcases::Kind;
    const QString dir = testsupport::freshDir("as-written");
    for (const char* declared : {"windows-1251", "iso-8859-1", ""})
        for (const encodingcases::Case& c : encodingcases::cases()) {
            const QString text = encodingcases::xmlOfLines(c.lines, declared);
            QByteArray lines;
            const QByteArray bytes = c.bytes(text);
            for (const QString& line : c.lines)
                lines += c.bytes(line);
            const bool latin1 = QByteArray(declared) == "iso-8859-1";
            const bool utf8 = c.kind == Kind::Undecided && QByteArray(declared) != "windows-1251";
            const QString expected = utf8     ? QString::fromUtf8(lines)
                                     : latin1 ? QString::fromLatin1(lines)
                                              : cp1251::decode(lines);
            const std::string what = std::string(*declared ? declared : "no declaration") + ": " + c.what;
            обеДороги(
                dir, what.c_str(), bytes,
                [&](const pugi::xml_document& doc, const ЗагрузкаXML& r, const std::string& what) {
                    if (c.kind == Kind::Damaged && !latin1) {
                        ASSERT_TRUE(bytes.contains('\x98'));
                        ASSERT_FALSE(r.ok()) << what;
                        EXPECT_EQ(r.Причина, QStringLiteral("Текст файла в кодировке UTF-8 поврежден, первое "
                                                            "поврежденное место: строка ") +
                                                 (*declared ? "5" : "4") + ", позиция 23.")
                            << what;
                        EXPECT_FALSE(doc.document_element()) << what;
                        return;
                    }
                    ASSERT_TRUE(r.ok()) << what << " " << r.Причина.toStdString();
                    EXPECT_EQ(ТекстУзла(doc.document_element()), expected) << what;
                    EXPECT_EQ(r.ВопрекиОбъявлению, utf8 && latin1 ? QString(declared) : QString()) << what;
                    EXPECT_EQ(r.КакWindows1251,
                              (c.kind == Kind::Told || c.kind == Kind::Differs) && !*declared)
                        << what;
                    EXPECT_EQ(r.НеРешено, utf8 && !*declared) << what;
                    EXPECT_EQ(r.ВУказаннойКодировке, c.kind == Kind::Silent || utf8 ? QString() : declared)
                        << what;
                    // The place of the note: where the text is no UTF-8, or where its readings part.
                    if (c.kind != Kind::Silent && !(utf8 && latin1)) {
                        EXPECT_GT(r.Разница.line, 0) << what;
                        EXPECT_EQ(r.Разница.notUtf8, c.kind == Kind::Told || c.kind == Kind::Damaged) << what;
                    }
                });
        }
}

// UTF-8 lists of the shapes engineers write are read as UTF-8 without a word
// where nothing is declared, and against a declared windows-1251 with the
// note that the text is UTF-8; those whose Windows-1251 reading is what a
// person writes too ("Р—1" of "З1") are undecided, or read in the page
// declared. Their Windows-1251 twins are read as written. By both roads.
TEST(ExtractXml, GeneratedUtf8ListsAreReadAsWritten) {
    const QString dir = testsupport::freshDir("lists");
    for (const char* declared : {"windows-1251", ""})
        for (const encodingcases::List& list : encodingcases::generatedLists()) {
            const QString text = encodingcases::xmlOfLines(list.lines, declared);
            const QString written = list.lines.join(QString());
            const bool both = list.readsBothWays();
            const std::string what =
                std::string(*declared ? declared : "no declaration") + ": " + list.text().toStdString();
            обеДороги(dir, what.c_str(), text.toUtf8(),
                      [&](const pugi::xml_document& doc, const ЗагрузкаXML& r, const std::string& what) {
                          ASSERT_TRUE(r.ok()) << what << " " << r.Причина.toStdString();
                          const bool page = both && *declared;
                          EXPECT_EQ(ТекстУзла(doc.document_element()),
                                    page ? cp1251::decode(written.toUtf8()) : written)
                              << what;
                          EXPECT_FALSE(r.КакWindows1251) << what;
                          EXPECT_EQ(r.НеРешено, both && !*declared) << what;
                          EXPECT_EQ(r.ВопрекиОбъявлению, *declared && !both ? QString(declared) : QString())
                              << what;
                          EXPECT_EQ(r.ВУказаннойКодировке, page ? QString(declared) : QString()) << what;
                      });
            обеДороги(dir, (what + " in Windows-1251").c_str(), cp1251::encode(text),
                      [&](const pugi::xml_document& doc, const ЗагрузкаXML& r, const std::string& what) {
                          ASSERT_TRUE(r.ok()) << what << " " << r.Причина.toStdString();
                          EXPECT_EQ(ТекстУзла(doc.document_element()), written) << what;
                      });
        }
}

// What the memory cannot hold is refused with the file's name and size, not
// ended on: a child process whose address space leaves less than the file
// asks reads a sparse file of 256 MiB in both roads of the loader.
TEST(ExtractXml, AFileTheMemoryCannotHoldIsRefusedWithItsNameAndSize) {
    const QString dir = testsupport::freshDir("memory");
    const QString utf8 = dir + "/plain.xml";
    const QString cp = dir + "/cp1251.xml";
    testsupport::writeBytes(utf8, "<KPT>");
    testsupport::writeBytes(cp, "<?xml version=\"1.0\" encoding=\"windows-1251\"?><KPT>");
    for (const QString& path : {utf8, cp}) {
        QFile f(path);
        ASSERT_TRUE(f.resize(qint64(256) << 20));
    }
    // A child with 96 MiB of room above what it holds already.
    const int failed = testsupport::inMemoryBoundedChild(qint64(96) << 20, [&] {
        int failed = 0;
        for (const QString& path : {utf8, cp}) {
            pugi::xml_document doc;
            const ЗагрузкаXML r = ЗагрузитьФайлXML(doc, path);
            const QString expected = "Файл \"" + path +
                                     "\" не был открыт: для чтения файла размером 256 МБ (268435456 байт) "
                                     "не хватает памяти.";
            failed = failed * 2 + (r.Отказ && r.Причина == expected ? 0 : 1);
        }
        return failed;
    });
    EXPECT_EQ(failed, 0) << "-1: the child did not end by itself; 1: the Windows-1251 file, 2: the plain one";
}

// A file whose tree would take more than 7 times the file, and more than
// 64 MiB, is refused before its tree is built, by either road of the loader
// and in any encoding, naming the file and what the tree would take.
TEST(ExtractXml, AFileOfManyEmptyElementsIsRefusedBeforeItsTreeIsBuilt) {
    const QString dir = testsupport::freshDir("trees");
    const QByteArray many = QByteArray("<a/>").repeated(1536 * 1024); // 6 MiB, a tree of 102 MB
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const TreeRefused cases[] = {
        {"utf8.xml", "<KPT>" + many + "</KPT>",
         "его дерево из 1572865 элементов XML заняло бы в памяти 102 МБ, а дерево файла размером 6 МБ может "
         "занимать не больше 64 МБ"},
        {"cp1251.xml", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><KPT>" + many + "</KPT>",
         "его дерево из 1572866 элементов XML заняло бы в памяти 102 МБ, а дерево файла размером 6 МБ может "
         "занимать не больше 64 МБ"},
        {"utf16.xml", utf16.encode(QStringLiteral("<KPT a=\"∀\">") + QString::fromLatin1(many) + "</KPT>"),
         "его дерево из 1572865 элементов XML заняло бы в памяти 102 МБ, а дерево файла размером 12 МБ может "
         "занимать не больше 84 МБ"},
    };
    for (const TreeRefused& c : cases)
        expectTreeRefused(dir, c);
    // A registry document's tree takes 2.3 to 4.6 times its file: a plan of
    // 20 MiB, its parcels repeated, is read.
    const QByteArray sample =
        testsupport::readBytes(testsupport::fixture("import/Region_Cadastr_v08_trimmed.xml"));
    const qsizetype from = sample.indexOf("<Parcels>") + 9, to = sample.lastIndexOf("</Parcels>");
    const QByteArray parcels = sample.mid(from, to - from);
    QByteArray plan = sample.left(from);
    while (plan.size() < (qsizetype(20) << 20))
        plan += parcels;
    plan += sample.mid(to);
    testsupport::writeBytes(dir + "/plan.xml", plan);
    pugi::xml_document doc;
    const ЗагрузкаXML r = ЗагрузитьФайлXML(doc, dir + "/plan.xml");
    EXPECT_TRUE(r.ok()) << r.Причина.toStdString();
}

// The tree is weighed on the text the parser is given, after the loader has
// converted it: a byte "№" of Windows-1251 becomes three bytes of UTF-8, a
// letter of Windows-1251 or ISO-8859-1 two, whether the declaration stands
// first, after a UTF-8 mark or after blanks. A file whose bytes as they stand
// would fit the bound and whose converted text would not is refused.
TEST(ExtractXml, AFilesTreeIsWeighedOnItsTextAfterConversion) {
    const QString dir = testsupport::freshDir("converted-trees");
    // 23 bytes and two nodes an element: 151 bytes of tree as the bytes
    // stand, 167 or 183 converted; the bound is 7 times the 23 bytes, 161.
    const auto file = [](const QByteArray& head, char letter) {
        return head + "<r>" + ("<a>" + QByteArray(16, letter) + "</a>").repeated(460000) + "</r>";
    };
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    const TreeRefused cases[] = {
        {"1251.xml", file("<?xml version=\"1.0\" encoding=\"windows-1251\"?>", '\xB9'),
         "его дерево из 920002 элементов XML заняло бы в памяти 80 МБ, а дерево файла размером 10 МБ может "
         "занимать не больше 71 МБ"},
        {"undeclared.xml", file("", '\xB9'),
         "его дерево из 920001 элементов XML заняло бы в памяти 80 МБ, а дерево файла размером 10 МБ может "
         "занимать не больше 71 МБ"},
        {"mark.xml", file("\xEF\xBB\xBF" + latin1, '\xE9'),
         "его дерево из 920002 элементов XML заняло бы в памяти 73 МБ, а дерево файла размером 10 МБ может "
         "занимать не больше 71 МБ"},
        {"blanks.xml", file("\r\n" + latin1, '\xE9'),
         "его дерево из 920002 элементов XML заняло бы в памяти 73 МБ, а дерево файла размером 10 МБ может "
         "занимать не больше 71 МБ"},
    };
    for (const TreeRefused& c : cases)
        expectTreeRefused(dir, c);
    // The same elements of ASCII letters fit.
    testsupport::writeBytes(dir + "/ascii.xml", file("", 'x'));
    pugi::xml_document doc;
    EXPECT_TRUE(ЗагрузитьФайлXML(doc, dir + "/ascii.xml").ok());
}

// A reader of its own bound (the parts of an office file share one) is asked
// with the text before any conversion and how the parser will be given it;
// its answer refuses the text, and no tree is built.
TEST(ExtractXml, TheBoundIsAskedWithTheTextAsTheParserWillBeGivenIt) {
    const QString text = QStringLiteral("<a b=\"№ 5\">«Т—1» М±0,10 Ёё</a>");
    const QByteArray declared = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xE9</a>";
    struct Case {
        const char* what;
        QByteArray bytes;
        QByteArray given; // what the parser gets
    } cases[] = {
        {"declared Windows-1251", declared + cp1251::encode(text), declared + text.toUtf8()},
        {"undeclared Windows-1251", cp1251::encode(text), text.toUtf8()},
        {"ISO-8859-1 after a UTF-8 mark", "\xEF\xBB\xBF" + latin1, QString::fromLatin1(latin1).toUtf8()},
        {"UTF-8", text.toUtf8(), text.toUtf8()},
        {"UTF-16", QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom).encode(text),
         (QChar(0xFEFF) + text).toUtf8()},
    };
    for (const Case& c : cases) {
        office::СоставXML counted;
        pugi::xml_document doc;
        ASSERT_TRUE(ЗагрузитьXML(doc, c.bytes,
                                 [&](QByteArrayView bytes, const office::ЧтениеXML& reading) {
                                     counted = office::СосчитатьXML(bytes, reading);
                                     return QString();
                                 })
                        .ok())
            << c.what;
        EXPECT_EQ(counted.текст, std::uint64_t(c.given.size())) << c.what;
        for (const std::uint64_t less : {0, 1}) {
            office::БюджетДеревьев budget(office::ПамятьДерева(counted) - less);
            const ЗагрузкаXML r =
                ЗагрузитьXML(doc, c.bytes, [&](QByteArrayView bytes, const office::ЧтениеXML& reading) {
                    QString why;
                    return budget.взять("sheet.xml", bytes, reading, &why) ? QString() : why;
                });
            EXPECT_EQ(r.Отказ, less == 1) << c.what;
            EXPECT_EQ(r.ok(), less == 0) << c.what;
            EXPECT_EQ(bool(doc.first_child()), less == 0) << c.what;
            if (less) EXPECT_TRUE(r.Причина.startsWith("часть \"sheet.xml\" из ")) << r.Причина.toStdString();
        }
    }
}

// While its tree is built a text is held once, as the tree count weighed it,
// beside the caller's bytes: a text of a code page is converted straight into
// the buffer the parser keeps and parses in place, with nothing between, and
// the text after a UTF-8 mark is given to the parser without a copy of its own.
// So a file within the tree bound stays within it and the file's own size.
TEST(ExtractXml, WhileTheTreeIsBuiltItsTextIsHeldOnceAsItWasCounted) {
    // 4 MiB of short elements, "<a>№0000000000000ю</a>" in Windows-1251.
    const auto elements = [](const QByteArray& first, const QByteArray& last) {
        QByteArray b = "<r>";
        for (int n = 0; b.size() < (4 << 20); ++n)
            b += "<a>" + first + QByteArray::number(n).rightJustified(13, '0') + last + "</a>";
        return b + "</r>";
    };
    const QByteArray cp1251 = elements("\xB9", "\xFE");
    const struct {
        const char* what;
        QByteArray bytes;
        const char* first; // the text of the first element
    } cases[] = {
        {"declared Windows-1251", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + cp1251,
         "№0000000000000ю"},
        {"undeclared Windows-1251", cp1251, "№0000000000000ю"},
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + elements("\xE9", "\xE9"),
         "é0000000000000é"},
        {"UTF-8 after its mark", "\xEF\xBB\xBF" + elements("№", "ю"), "№0000000000000ю"},
    };
    // The tree's last page and what the allocator keeps at hand: far less
    // than a second text of 4 MiB.
    constexpr std::size_t slack = std::size_t(1) << 20;
    for (const auto& c : cases) {
        HeapAtParserAllocations heap;
        pugi::xml_document doc;
        std::uint64_t counted = 0;
        const auto count = [&](QByteArrayView bytes, const office::ЧтениеXML& reading) {
            counted = office::ПамятьДерева(office::СосчитатьXML(bytes, reading));
            return QString();
        };
        heap.start();
        const ЗагрузкаXML r = ЗагрузитьXML(doc, c.bytes, count);
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.Причина.toStdString();
        EXPECT_LE(heap.peakAboveStart(), counted + slack) << c.what << ", the tree counted at " << counted;
        EXPECT_EQ(ТекстУзла(doc.document_element().first_child()), QString::fromUtf8(c.first)) << c.what;
    }
}

// The converted text is the page's text: every byte past ASCII becomes its
// character wherever it stands among runs of ASCII; a zero byte in a tag
// breaks it as in a text parsed as it stands; a malformed text is told at the
// line and character where the parser stopped.
TEST(ExtractXml, TheTextOfACodePageIsConvertedByteForByte) {
    const QByteArray declared1251 = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    QByteArray high, high1251; // the page's bytes past ASCII; the second without the one 1251 lacks
    for (int b = 0x80; b < 0x100; ++b) {
        high += char(b);
        if (b != 0x98) high1251 += char(b);
    }
    for (const int pad : {0, 5, 15, 16, 17, 40}) {
        const QByteArray ascii(pad, 'x');
        const struct {
            const char* what;
            QByteArray head, text;
            QString expected;
        } cases[] = {
            {"declared Windows-1251", declared1251, ascii + high + ascii + high,
             cp1251::decode(ascii + high + ascii + high)},
            {"undeclared Windows-1251", "", ascii + high1251 + ascii,
             cp1251::decode(ascii + high1251 + ascii)},
            {"ISO-8859-1", latin1, high + ascii + high, QString::fromLatin1(high + ascii + high)},
        };
        for (const auto& c : cases) {
            pugi::xml_document doc;
            const ЗагрузкаXML r = ЗагрузитьXML(doc, c.head + "<a>" + c.text + "</a>");
            ASSERT_TRUE(r.ok()) << c.what << " " << pad << ": " << r.Причина.toStdString();
            EXPECT_EQ(ТекстУзла(doc.document_element()), c.expected) << c.what << " " << pad;
        }
    }
    const struct {
        const char* what;
        QByteArray bytes;
        const char* place;
    } broken[] = {
        {"declared Windows-1251",
         declared1251 + "\r\n<a>\r\n" + cp1251::encode(QStringLiteral("абв<b x=1/></a>")),
         "Строка 3, позиция 9."},
        {"undeclared Windows-1251", "<a>\n" + cp1251::encode(QStringLiteral("абв\n№ <b x=1/></a>")),
         "Строка 3, позиция 8."},
        {"ISO-8859-1", latin1 + "<a>\xE9\xE9<b x=1/></a>", "Строка 1, позиция 54."},
        {"a zero in a tag", "<a x=\"\xE0\"/" + QByteArray(1, '\0') + "a>", ""},
    };
    for (const auto& c : broken) {
        pugi::xml_document doc;
        const ЗагрузкаXML r = ЗагрузитьXML(doc, c.bytes);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_TRUE(r.Причина.endsWith(QString::fromUtf8(c.place)))
            << c.what << ": " << r.Причина.toStdString();
        EXPECT_FALSE(doc.first_child()) << c.what;
    }
}

TEST(ExtractXml, DeepNestingIsLoadedAndWalkedWithoutRecursion) {
    const QByteArray xml = testsupport::nested("<a>", "<OMSPoints>x</OMSPoints>", "</a>", testsupport::kDeep);
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьXML(doc, xml).ok());
    EXPECT_TRUE(ПервыйЭлемент(doc, {"a", "OMSPoints"}));
    EXPECT_FALSE(ПервыйЭлемент(doc, {"b", "OMSPoints"}));
    EXPECT_EQ(ТекстУзла(doc.document_element()), "x");
}

TEST(ExtractXml, NumbersAreReadFromTheStartWithAPointOnly) {
    const std::pair<const char*, double> cases[] = {
        {"1234.56", 1234.56},
        {"1234,56", 1234},
        {" 1 2.5 ", 12.5},
        {"-7", -7},
        {"+3e2", 300},
        {"abc", 0},
        {"", 0},
        {"1e999", 0},
        {"&H1F", 31},
        {"-", 0},
        {".", 0},
        {"-.5", -0.5},
        {"12.", 12},
        {"1.2.3", 1.2},
        {"0012.50", 12.5},
        {"7-1", 7},
        {"00000000000000000000000000000000000000000000000000000000000000000001.5", 1.5},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(ЗначениеЧислаUtf8(text), expected) << text;
}

TEST(ExtractXml, PathStepsMatchLocalNames) {
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьXML(doc, "<r xmlns:p=\"u\"><p:Cadastral_Blocks><Cadastral_Block><p:OMSPoints/>"
                                  "</Cadastral_Block></p:Cadastral_Blocks></r>")
                    .ok());
    EXPECT_STREQ(ПервыйЭлемент(doc, {"Cadastral_Blocks", "Cadastral_Block", "OMSPoints"}).name(),
                 "p:OMSPoints");
    EXPECT_FALSE(ПервыйЭлемент(doc, {"Cadastral_Block", "Cadastral_Blocks", "OMSPoints"}));
}
