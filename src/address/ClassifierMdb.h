#pragma once
// The address classifier read from its Jet database file with libmdb: each
// table is read once (KLADR when the file is opened, STREET and DOMA when
// first asked for) into rows ordered by code, kept while the file is unchanged.
// libmdb reads in a child process bounded in memory and time, so that a
// damaged file costs that process alone; a file that is no whole set of
// pages, or whose table gives fewer rows than it declares, is damaged (3049)
// and gives no rows at all.
#include "address/Classifier.h"

#include <QDateTime>
#include <memory>

class MdbClassifierStore : public ClassifierStore {
  public:
    MdbClassifierStore();
    ~MdbClassifierStore() override;
    ClassifierOpenResult open(const QString& path) override;
    std::vector<ClassifierRow> rows(ClassifierTable table, const QString& codePrefix) const override;

  private:
    struct State;
    std::unique_ptr<State> state;
};
