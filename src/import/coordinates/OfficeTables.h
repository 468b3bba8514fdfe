#pragma once
// The table of an office file, read without an office program: the active
// (first) sheet of a workbook (.xls with freexl, .xlsx, .ods) or the first
// table of a text document (.docx, .odt; a binary .doc is converted to .odt
// by LibreOffice when it is installed). The coordinate file readers take
// their cells from here.
#include <QByteArrayView>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

struct ТаблицаОфиса {
    // Rows from the first (row 1, column A at [0][0]); a row holds its cells up
    // to its last one with text. Workbooks give at most 65536 rows and columns
    // up to "ZZ"; a file whose table would hold more than 4,000,000 cells
    // (repeated ones counted), a cell of more than 32767 characters or more
    // than 256 MB of text is refused. A cell's text has no line break: the
    // paragraphs of a cell stand one after another. The cells are views of
    // texts the table keeps, each text once however many cells show it (rows
    // that repeat share one list): they are valid while the table lives, so a
    // table is moved, never copied.
    std::vector<QList<QStringView>> строки;
    bool естьТаблица = false; // a text document holds a table
    int номер = 0;            // 0: the file was read; else the failure
    QString описание;
    bool открыта() const { return номер == 0; }
    // The text of a cell by row (from 1) and column (from 1); "" outside.
    QStringView ячейка(int row, int column) const;

    // A copy of the text kept by the table, for its cells.
    QStringView сохранить(QStringView text);
    QStringView сохранить(QLatin1String text);
    QStringView сохранить(QByteArrayView utf8); // decoded as QString::fromUtf8 decodes it
    // Puts a text the table keeps at a cell (row and column from 0): the row
    // grows to the column and, when it is made here, has room for `rowCells`.
    void поставить(int row, int column, QStringView kept, int rowCells = 0);

    ТаблицаОфиса() = default;
    ТаблицаОфиса(ТаблицаОфиса&& other) noexcept { *this = std::move(other); }
    ТаблицаОфиса& operator=(ТаблицаОфиса&& other) noexcept;
    ТаблицаОфиса(const ТаблицаОфиса&) = delete;
    ТаблицаОфиса& operator=(const ТаблицаОфиса&) = delete;

  private:
    char16_t* место(qsizetype size);
    // The kept texts, in blocks that never move; the room left in the last one.
    std::vector<std::unique_ptr<char16_t[]>> блоки_;
    char16_t* свободное_ = nullptr;
    qsizetype осталось_ = 0;
};

// Failure numbers: the file is missing, cannot be read (no permission, a
// folder), is not a file of its kind or asks more than a sheet can hold, or is
// a .doc with no LibreOffice to convert it.
inline constexpr int ОшибкаФайлНеНайден = 53;
inline constexpr int ОшибкаНетДоступа = 70;
inline constexpr int ОшибкаФормата = 321;
inline constexpr int ОшибкаПреобразованияDoc = 429;

ТаблицаОфиса ОткрытьТаблицуОфиса(const QString& path);

// The column number of a spreadsheet column name ("A" 1, "Z" 26, "AB" 28), case
// ignored; 0 for anything else.
int НомерСтолбцаПоБуквам(const QString& letters);

// The information box of a file that could not be opened: its failure number,
// a blank and the description. False (nothing shown) for a file that was read.
bool СообщитьОшибкуОткрытия(const ТаблицаОфиса& table);
