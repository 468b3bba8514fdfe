#pragma once
// The support mail form "Письмо в техническую поддержку": the user's name,
// reply address, login and message, up to three attachments (the first one the
// archive of the open plan's files, made when the form opens and deleted when
// it closes). OK sends the message off the window thread (Mail.h).
#include "windows/Mail.h"

#include <QDialog>
#include <array>
#include <functional>

class Form1;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmTPmail : public QDialog {
    Q_OBJECT
  public:
    using Статус = std::function<void(const QString&)>;
    frmTPmail(const ФайлыПисьма& files, Статус status, QWidget* owner = nullptr);
    ~frmTPmail() override;

    QLabel *Label1, *Label2, *Label4, *Label5, *Label6;
    QLineEdit *Text1, *Text4, *Text5, *Text6;
    QPlainTextEdit* Text2;
    std::array<QLineEdit*, 3> Text3{};
    std::array<QPushButton*, 3> Command1{}, Command2{};
    QPushButton *Ok, *Cancel;

    // The archive made at opening ("" for none) and the files packed in it.
    QString ПутьАрхива;
    std::vector<ФайлВложения> СоставАрхива;
    // Every file the message will carry, full path and size, the archive's
    // content under the archive; kept up to date with the slots.
    QPlainTextEdit* СписокВложений;

    void Ok_Click();
    void Cancel_Click();
    void Command1_Click(int i);
    void Command2_Click(int i);
    // The attachment slot i: the file's full path ("" for a free slot).
    QString Вложение(int i) const;
    void УстановитьВложение(int i, const QString& path);

    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Статус status_;
    bool unloaded_ = false;
    bool sending_ = false;
    void Form_Load(const ФайлыПисьма& files);
    void ПоказатьВложения();
    void Form_Unload();
};

// The main window's "keySendMail": the form over the main window, for its plan.
void ПисьмоВПоддержку(Form1& form);
