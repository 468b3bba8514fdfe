#pragma once
// The typing limit of a one-line text box (a field, the in-cell text editor, a
// list): what the user types, pastes or drops may not make the text longer
// than the limit, a longer text already there stays whole, and a text the
// program puts in (from a document, a conversion, a command) is never cut.
// Every box that holds a value of a document gets one when it is made, in the
// main window and in the sub-record editor alike: a box's own maximum length
// would cut what is put in.
#include <QValidator>

class QComboBox;
class QEvent;
class QLineEdit;

inline constexpr int БезПредела = 32767;

class ПределТекста : public QValidator {
  public:
    explicit ПределТекста(QLineEdit* edit);
    int limit = БезПредела;
    State validate(QString& input, int& pos) const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void markTyping();
    QString previous_;
    bool typing_ = false; // true while an event of the user's input is delivered
};

ПределТекста* пределТекста(const QLineEdit* edit);
// Gives the box its limit object, made once; the box's own maximum length,
// which would cut what the program puts in, is lifted and becomes the limit
// of typing.
ПределТекста* установитьПредел(QLineEdit* edit);
// The same for the edit line of an editable list; null for a list without one.
ПределТекста* установитьПредел(QComboBox* list);
// The limit a definition's length gives: a positive number, else БезПредела.
int ПределДлины(int length);
// The limit in force: БезПредела when the box has none.
int ПределВвода(const QLineEdit* edit);
