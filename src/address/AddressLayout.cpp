/*
 * Builds the address window's layout as plain data: it first places every control in twips, then
 * adjusts for the mode, and applies the check-box shift last so that the shift moves whatever
 * positions the mode already set. The caption helper writes a caption's text and its position
 * together, level with its control's top, in either the left or the right caption column. Modes 1
 * to 6 change captions and show the OKTMO box. Mode 6 lifts the code boxes into the note's place.
 * Modes 2 and 4 fold everything into one column and size the frame, buttons and window from it.
 */
#include "address/AddressLayout.h"

namespace {

// Every placed control starts visible and enabled; the later steps hide or disable it.
МестоЭлемента at(int left, int top, int width, int height) {
    return {left, top, width, height, true, true};
}

// A plain hide leaves the control enabled; passing disable also stops it taking input.
void hide(МестоЭлемента& m, bool disable = false) {
    m.visible = false;
    if (disable) m.enabled = false;
}

// Captions stand left of their control on the same top.
constexpr int kLeftCaption = 120, kRightCaption = 5400, kCaptionWidth = 1620, kCaptionHeight = 285;

} // namespace

// Version 6 shows the box in every mode, and version 63 in every mode but 4, so version 63 with
// mode 4 gives false.
bool показатьФлажокРФ(int version, int mode) {
    return version == 6 || (version == 63 && mode != 4);
}

РаскладкаОкнаАдреса раскладкаОкнаАдреса(int mode, bool withRF) {
    РаскладкаОкнаАдреса w;
    w.Frame1 = at(120, 0, 10455, 4215);
    w.chkRF = at(1800, 240, 3135, 255);
    // The check box shares the index box's place at (1800, 240) and stays hidden unless withRF,
    // which pushes the left column down 360 to make room.
    w.chkRF.visible = false;
    w.Index1 = at(1800, 240, 3255, 285);
    // Seven full-width boxes stand 360 apart: box 0 at top 720, box 6 at 720 + 6 × 360 = 2880.
    for (int i = 0; i <= 6; ++i)
        w.Com[size_t(i)] = at(1800, 720 + 360 * i, 3255, 315);
    // Boxes 7 to 10 form two narrow pairs below the column, 7 and 8 at top 3480 and 9 and 10 at
    // 3840, with 8 and 10 in the right half at 3960.
    w.Com[7] = at(1800, 3480, 1095, 315);
    w.Com[8] = at(3960, 3480, 1095, 315);
    w.Com[9] = at(1800, 3840, 1095, 315);
    w.Com[10] = at(3960, 3840, 1095, 315);
    w.Other = at(7080, 240, 3255, 1005);
    w.Note = at(7080, 1320, 3255, 1005);
    w.Txt1 = at(7080, 2400, 3255, 285);
    w.Txt2 = at(7080, 2760, 3255, 285);
    w.txt3 = at(7080, 3120, 3255, 285);
    // The OKTMO box starts hidden and disabled, and only modes 1 to 6 turn it back on.
    hide(w.txt3, true);
    w.Name_Cons = at(7080, 3120, 3255, 1005);
    w.txtNumberRoom = at(7080, 3480, 3255, 285);
    hide(w.txtNumberRoom);
    w.Label2 = at(120, 4250, 10215, 285);
    hide(w.Label2);
    w.clear = at(120, 4320, 1335, 315);
    w.PasteOther = at(5400, 4320, 1935, 315);
    w.Command1 = at(7800, 4320, 1335, 315);
    w.Command2 = at(9240, 4320, 1335, 315);
    // The outer size adds the frame sizes to the client area: 10650 + 90 wide and 4680 + 360 high.
    w.windowWidth = 10650 + РамкаОкнаШирина;
    w.windowHeight = 4680 + РамкаОкнаВысота;

    // Caption indices follow the Label1 array, not the order of the boxes; for example, caption 9
    // belongs to Com[0] and caption 0 to Com[2]. The caption copies the control's top once, so
    // every later move of a control also sets its caption's top.
    const auto caption = [&](int index, const char16_t* text, const МестоЭлемента& control,
                             bool right = false) {
        w.captions[size_t(index)] = QString::fromUtf16(text);
        w.Label1[size_t(index)] =
            at(right ? kRightCaption : kLeftCaption, control.top, kCaptionWidth, kCaptionHeight);
    };
    caption(9, u"Регион:", w.Com[0]);
    caption(10, u"Район:", w.Com[1]);
    caption(0, u"Город:", w.Com[2]);
    caption(14, u"Городской район:", w.Com[3]);
    caption(13, u"Сельсовет:", w.Com[4]);
    caption(11, u"Населенный пункт:", w.Com[5]);
    caption(1, u"Улица:", w.Com[6]);
    caption(12, u"Дом:", w.Com[7]);
    caption(4, u"Корпус:", w.Com[8]);
    // The korpus caption, and likewise the apartment caption below it, stands between the two
    // narrow boxes at left 2940, width 1000, rather than in the left caption column.
    w.Label1[4].left = 2940, w.Label1[4].width = 1000;
    caption(5, u"Строение:", w.Com[9]);
    caption(6, u"Квартира:", w.Com[10]);
    w.Label1[6].left = 2940, w.Label1[6].width = 1000;
    caption(8, u"Почтовый индекс:", w.Index1);
    caption(15, u"Иное:", w.Other, true);
    caption(7, u"Неформализованное описание:", w.Note, true);
    // Long captions get room to wrap: height 600 for the description and 900 for the association
    // name.
    w.Label1[7].height = 600;
    caption(2, u"Код ОКАТО:", w.Txt1, true);
    caption(3, u"Код КЛАДР:", w.Txt2, true);
    caption(17, u"ОКТМО:", w.txt3, true);
    hide(w.Label1[17]);
    caption(16, u"Наименование некоммерческого объединения граждан:", w.Name_Cons, true);
    w.Label1[16].height = 900;

    // Modes outside 1 to 6 keep the base captions and leave the OKTMO box hidden.
    if (mode >= 1 && mode <= 6) {
        w.captions[9] = QStringLiteral("! Регион:");
        w.captions[0] = QStringLiteral("МО:");
        w.captions[15] = QStringLiteral("Иное описание местоположения:");
        w.txt3.visible = w.txt3.enabled = true;
    }
    // The OKTMO caption is shown again only in modes 1, 3, 5 and 6.
    if (mode == 1 || mode == 5 || mode == 6) {
        w.captions[3] = QStringLiteral("! Код КЛАДР:");
        w.Label1[17].visible = true;
    }
    if (mode == 3) {
        w.captions[2] = QStringLiteral("ОКАТО:");
        w.captions[3] = QStringLiteral("! КЛАДР:");
        w.Label1[17].visible = true;
    }
    // The three code boxes move up into the note's place, 360 apart, at tops 1320, 1680 and 2040,
    // and their captions move with them.
    if (mode == 6) {
        hide(w.Note, true);
        hide(w.Label1[7]);
        w.Txt1.top = w.Note.top;
        w.Txt2.top = w.Txt1.top + 360;
        w.txt3.top = w.Txt2.top + 360;
        w.Label1[2].top = w.Txt1.top, w.Label1[3].top = w.Txt2.top, w.Label1[17].top = w.txt3.top;
    }
    // The compact modes keep boxes Com 0 to 5 and put the code boxes where boxes 6 to 10 stood.
    const bool compact = mode == 2 || mode == 4;
    if (compact) {
        hide(w.Other, true);
        hide(w.Note, true);
        for (int i = 6; i <= 10; ++i)
            hide(w.Com[size_t(i)], true);
        for (int i = 0; i <= 5; ++i)
            w.Com[size_t(i)].width = w.Txt1.width;
        w.Index1.width = w.Txt1.width;
        // Txt1 takes street box 6's place at (1800, 2880), Txt2 goes to 3240 and txt3 to 3600.
        // Captions 1, 12 and 5 already stand at those tops, so they are relabelled rather than
        // moved further.
        w.Txt1.left = w.Com[6].left, w.Txt1.top = w.Com[6].top;
        w.Txt2.left = w.Com[7].left, w.Txt2.top = w.Com[6].top + 360;
        w.txt3.left = w.Com[9].left, w.txt3.top = w.Txt2.top + 360;
        w.Label1[12].top = w.Txt2.top;
        w.Label1[5].top = w.txt3.top;
        w.Frame1.left = 50;
        for (int i : {2, 3, 4, 6, 7, 15, 17})
            hide(w.Label1[size_t(i)]);
        hide(w.Label2);
        hide(w.PasteOther, true);
        w.captions[1] = QStringLiteral("ОКАТО:");
        w.captions[12] = QStringLiteral("! КЛАДР:");
        w.captions[5] = QStringLiteral("ОКТМО:");
        // Each size comes from the last box: frame width 1800 + 3255 + 150 = 5205 and height 3600
        // + 150 + 285 = 4035. That puts Command2 at 3870 and Command1 at 2485, both at top 4085,
        // in a window of 5340 × 4850.
        w.Frame1.width = w.Txt1.left + w.Txt1.width + 150;
        w.Frame1.height = w.txt3.top + 150 + w.txt3.height;
        w.Command2.left = w.Frame1.width - w.Command2.width;
        w.Command1.left = w.Command2.left - 50 - w.Command1.width;
        w.Command2.top = w.Frame1.top + w.Frame1.height + 50;
        w.Command1.top = w.clear.top = w.PasteOther.top = w.Command2.top;
        w.windowWidth = w.Frame1.width + 135;
        w.windowHeight = w.Frame1.height + w.Command1.height + 500;
    }
    // Captions 2, 3 and 17 move only in compact mode, where their boxes sit in the left column;
    // the right-column captions 7, 15 and 16 never move.
    if (withRF) {
        w.chkRF.visible = true;
        for (auto& c : w.Com)
            c.top += 360;
        w.Index1.top += 360;
        for (int i : {0, 1, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14})
            w.Label1[size_t(i)].top += 360;
        if (compact) {
            for (МестоЭлемента* m : {&w.Txt1, &w.Txt2, &w.txt3})
                m->top += 360;
            for (int i : {2, 3, 17})
                w.Label1[size_t(i)].top += 360;
        }
        // The frame, buttons and window grow by the same 360, so the gaps set by either branch
        // above are kept.
        w.Frame1.height += 360;
        for (МестоЭлемента* b : {&w.clear, &w.PasteOther, &w.Command1, &w.Command2})
            b->top += 360;
        w.windowHeight += 360;
    }
    return w;
}
