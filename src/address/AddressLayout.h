#pragma once
// Where the address window's controls stand in each address mode, in twips,
// and its outer size; the window only applies it. Control names are the
// window's own.
#include <QString>
#include <array>

struct МестоЭлемента {
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool enabled = true;
};

struct РаскладкаОкнаАдреса {
    МестоЭлемента Frame1, chkRF, Index1, Other, Note, Txt1, Txt2, txt3, Name_Cons, txtNumberRoom, Label2;
    МестоЭлемента clear, PasteOther, Command1, Command2;
    std::array<МестоЭлемента, 11> Com;
    std::array<МестоЭлемента, 18> Label1;
    std::array<QString, 18> captions;
    int windowWidth = 0, windowHeight = 0; // outer, title bar and borders included
};

// The design layout changed for the mode; withRF shows the check box
// "Российская Федерация" and moves the left column down.
РаскладкаОкнаАдреса раскладкаОкнаАдреса(int mode, bool withRF);

// Whether the check box is shown for a document version and mode.
bool показатьФлажокРФ(int version, int mode);

// The title bar and borders of the window, in twips.
inline constexpr int РамкаОкнаШирина = 90;
inline constexpr int РамкаОкнаВысота = 360;
