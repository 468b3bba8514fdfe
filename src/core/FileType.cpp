/*
 * Registers the document extension for the current user by writing a shared-mime-info package and
 * a .desktop entry under the XDG data folder. RegisterFileType builds both texts. writeUtf8 writes
 * each file only when its content differs, so repeating the call leaves unchanged files alone.
 * Only a newly written MIME package starts update-mime-database, detached so the caller does not
 * wait for it.
 */
#include "core/FileType.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Writes the file only when it is missing or holds something else; *written
// tells whether it was written.
bool writeUtf8(const QString& path, const QString& text, bool* written = nullptr) {
    const QByteArray bytes = text.toUtf8();
    if (written) *written = false;
    QFile existing(path);
    // An unreadable or different file falls through to the write; the size test first skips
    // reading a file that cannot match.
    if (existing.open(QIODevice::ReadOnly) && existing.size() == bytes.size() && existing.readAll() == bytes)
        return true;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write keeps the old file.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(bytes);
    if (!f.commit()) return false;
    if (written) *written = true;
    return true;
}

// The description goes into element text. '&' is replaced first so the '&' of the entities added
// after it is not escaped again.
QString xmlEscape(QString s) {
    return s.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
}

} // namespace

bool RegisterFileType(const FileTypeRegistration& r, const QString& dataHome) {
    QString home = dataHome;
    if (home.isEmpty()) home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share");
    // Both ".zvt" and "zvt" give the glob pattern *.zvt.
    const QString ext = r.extension.startsWith(u'.') ? r.extension.mid(1) : r.extension;
    const QString mime = QStringLiteral("application/x-") + r.className;
    // ok collects the results of both writes, but a folder that cannot be created ends the call at
    // once with false.
    bool ok = true;

    const QString mimeDir = home + QStringLiteral("/mime/packages");
    if (!QDir().mkpath(mimeDir)) return false;
    const QString mimeXml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"%1\">\n"
                       "    <comment>%2</comment>\n"
                       "    <glob pattern=\"*.%3\" case-sensitive=\"false\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n")
            .arg(mime, xmlEscape(r.description), ext);
    bool mimeWritten = false;
    ok &= writeUtf8(mimeDir + u'/' + r.className + QStringLiteral(".xml"), mimeXml, &mimeWritten);

    const QString appDir = home + QStringLiteral("/applications");
    if (!QDir().mkpath(appDir)) return false;
    QString desktop =
        QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nMimeType=%2;\nTerminal=false\n")
            .arg(r.description, mime);
    // Without a command, the entry only declares the MIME type and is kept out of menus.
    if (!r.command.isEmpty())
        desktop += QStringLiteral("Exec=%1 %f\n").arg(r.command);
    else
        desktop += QStringLiteral("NoDisplay=true\n");
    ok &= writeUtf8(appDir + u'/' + r.className + QStringLiteral(".desktop"), desktop);

    // Refreshing the shell's databases is best effort, like the registration
    // itself, and needed only when the type changed.
    if (mimeWritten && !QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        QProcess::startDetached(QStringLiteral("update-mime-database"), {home + QStringLiteral("/mime")});
    return ok;
}
