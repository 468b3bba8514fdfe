#pragma once
// The ZIP layer of office packages (ODF and OOXML): an archive opened for
// reading with the reason it could not be, and its parts unpacked within
// bounds. The size an entry declares is checked before anything is unpacked
// and the bytes actually unpacked are checked against it, so that an archive
// whose part inflates into gigabytes is refused, not read. The parts read
// from one archive count together against a bound of their own.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct zip;

namespace office {

// What one part of an office package may unpack into, and all of them together.
inline constexpr std::uint64_t МаксРазмерЧасти = std::uint64_t(256) * 1024 * 1024;
inline constexpr std::uint64_t МаксРазмерЧастей = std::uint64_t(1024) * 1024 * 1024;

// libzip's failure code in the user's words ("архив поврежден").
QString ПричинаОшибкиZip(int code);

// A size an archive declares, as messages give sizes (outside::размер: "300 МБ", "3,9 ГБ").
QString РазмерТекстом(std::uint64_t bytes);

class АрхивZip {
  public:
    // Opens `path` for reading; when it cannot, код() and причина() say why.
    explicit АрхивZip(const QString& path);
    ~АрхивZip();
    АрхивZip(const АрхивZip&) = delete;
    АрхивZip& operator=(const АрхивZip&) = delete;

    bool открыт() const { return archive_ != nullptr; }
    int код() const { return code_; } // libzip's failure code
    const QString& причина() const { return reason_; }
    zip* архив() const { return archive_; }

    struct Часть {
        enum class Итог { Прочитана, НетЧасти, Велика, Повреждена };
        Итог итог = Итог::НетЧасти;
        QByteArray байты;
        QString причина; // why it was not read ("часть \"content.xml\" повреждена")
        bool ok() const { return итог == Итог::Прочитана; }
    };
    // The part of that name, or of that index in the archive, unpacked whole
    // when it declares no more than `limit` bytes and the parts read so far
    // leave room for it within МаксРазмерЧастей.
    Часть прочитать(const char* name, std::uint64_t limit = МаксРазмерЧасти);
    Часть прочитатьПоНомеру(std::uint64_t index, std::uint64_t limit = МаксРазмерЧасти);
    // The bytes the archive's parts declare together (its unpacked size).
    std::uint64_t объявленоВсего() const;

  private:
    zip* archive_ = nullptr;
    int code_ = 0;
    QString reason_;
    std::uint64_t read_ = 0;
};

// A part of an archive being made and how it is packed.
enum class Сжатие { Хранить, Обычное, Сильное };
struct ЧастьАрхива {
    QString имя;
    QByteArray байты;
    Сжатие сжатие = Сжатие::Обычное;
};
// The archive of the parts, in their order, made in memory (a later part of
// a name replaces an earlier one); nothing when it cannot be made, with the
// reason in `why`. The program's atomic writer puts it in place, so a save
// cut short leaves no half-written archive under the target's name.
std::optional<QByteArray> СобратьАрхивZip(const std::vector<ЧастьАрхива>& parts, QString* why);

// Removes what an archive save cut short left beside `path`.
void УдалитьОстаткиЗаписиZip(const QString& path);

} // namespace office
