#pragma once
// The image combo: an editable list whose items carry a text and the number of
// a picture in a bound image list; and the image lists themselves, with the
// three program-wide lists of point signs, line types and colours.
#include <QComboBox>
#include <QPixmap>
#include <functional>
#include <vector>

// Pictures numbered from 1, as the items and the style tables refer to them.
class ImageList {
  public:
    ImageList() = default;
    // A list of `count` pictures of one size that `draw(number)` draws when a
    // picture is first asked for, so that a list bound to a control nobody
    // opens costs nothing.
    ImageList(int count, QSize size, std::function<QPixmap(int)> draw)
        : count_(count), size_(size), draw_(std::move(draw)) {}
    int Count() const { return draw_ ? count_ : int(images_.size()); }
    // The size of the pictures (of the first one); empty for an empty list.
    QSize PictureSize() const;
    // The picture with that number; a null picture outside 1 … Count.
    QPixmap ListImages(int index) const;
    void Add(const QPixmap& picture) {
        drawPictures();
        images_.push_back(picture);
    }

  private:
    void drawPictures() const;
    mutable std::vector<QPixmap> images_;
    int count_ = 0;
    QSize size_;
    mutable std::function<QPixmap(int)> draw_;
};

// The style pictures: 1 the 17 point signs, 2 the 10 line types, 3 the 7
// colours, numbered as the pickers and the drawing tables number them. Any
// other number gives an empty list.
const ImageList& ImageToch(int index);

class ImageCombo : public QComboBox {
    Q_OBJECT
  public:
    explicit ImageCombo(QWidget* parent = nullptr);

    // The list the items' picture numbers refer to; not owned.
    const ImageList* imageList() const { return images_; }
    void setImageList(const ImageList* images);

    // The items, numbered from 1. Adding does not clear; a picture number of
    // 0 means no picture.
    int ComboItemsCount() const { return count(); }
    void ComboItemsAdd(const QString& text, int image = 0);
    void ComboItemsClear() { clear(); }
    QString ComboItemText(int index) const; // empty outside 1 … Count
    int ComboItemImage(int index) const;    // 0 outside 1 … Count

    // The selected item, from 1; 0 when none. Selecting by code raises no Click.
    int SelectedItem() const { return currentIndex() + 1; }
    void setSelectedItem(int index);
    // The same selection counted from 0, -1 for none.
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index) { setSelectedItem(index + 1); }
    // The picture of the selected item in the bound list; null when none.
    QPixmap SelectedPicture() const;

    // The text of the edit part; it may hold a free value while the selected
    // item stays as it was.
    QString Text() const { return currentText(); }
    void setText(const QString& text) { setEditText(text); }

  Q_SIGNALS:
    // The user chose an item (mouse or keys).
    void Click();
    // The user typed into the edit part.
    void Change();
    // Tab and Enter arrive here too; a handler swallows a key by setting it to 0.
    void KeyDown(int& keyCode, int shift);

  protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    const ImageList* images_ = nullptr;
};
