#pragma once
// Shared pieces of the office-suite automation (template measurement and the
// drawing primitives of the print forms): document paths as file URLs and
// the size and point values the drawing calls take.
#include <QString>

// A file path as a "file:///" URL, percent-encoded (blanks and Cyrillic
// letters included). Paths with "\" and drive letters are taken as written on
// Windows; a text that already is a file URL is only brought to encoded form.
QString ПутьВURL(const QString& path);

// The suite's size and point values, in the drawing units the caller computed.
struct SizeOO {
    double width = 0;
    double height = 0;
    bool operator==(const SizeOO&) const = default;
};
struct PointOO {
    double X = 0;
    double Y = 0;
    bool operator==(const PointOO&) const = default;
};

inline SizeOO ПолучитьSizeOO(double width, double height) {
    return {width, height};
}
inline PointOO ПолучитьPointOO(double x, double y) {
    return {x, y};
}
