#pragma once
// Shared test set-up: every test program runs offscreen, with the program
// folder (ZVT_HOME) and the settings file in a fresh temporary folder, and the
// dialog service in scripted mode.
#include <QString>
#include <QByteArray>

namespace testsupport {
// The temporary program folder of this test program.
QString home();
// A fresh, empty folder inside it.
QString freshDir(const QString& name);
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);
QString fixture(const QString& relative);

// While alive, file permissions bind this thread as they bind a user who is
// not root: root's power to pass over them is set aside, so that a file made
// unreadable or read-only by its mode is so in tests run under any user.
class PermissionsBind {
  public:
    PermissionsBind();
    ~PermissionsBind();
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

  private:
    unsigned effective_ = 0;
    bool changed_ = false;
};
} // namespace testsupport
