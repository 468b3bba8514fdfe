#pragma once
// The last valid index of a list, or -1 when there is nothing to visit: every
// loop of the program runs from 0 to this bound without first asking whether
// the list exists.
#include <QList>
#include <QStringList>
#include <vector>

template <typename T> inline int UBoundVar(const QList<T>& list) { return int(list.size()) - 1; }
template <typename T> inline int UBoundVar(const std::vector<T>& list) { return int(list.size()) - 1; }
template <typename T> inline int UBoundVar(const QList<T>* list) { return list ? int(list->size()) - 1 : -1; }
template <typename T> inline int UBoundVar(const std::vector<T>* list) { return list ? int(list->size()) - 1 : -1; }

// The empty list passed where a service expects a list and there is nothing to give.
inline QStringList ПустойМассив() { return {}; }
