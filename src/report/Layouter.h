#pragma once

#include "report/Document.h"

#include <QtGlobal>

#include <functional>
#include <memory>

namespace core {
class Feedback;
}

namespace report {

struct Part;
class Template;

// Lays compiled parts out on pages, one after another: page header and footer of the part in
// effect, column headings again at the top of each page of rows, a row kept on one page where it
// fits, {pages} filled in at the end.
class Layouter
{
public:
    // The page margins are those of the first part's template. When stop is given and is
    // cancelled, addPart throws core::SilentAbort before its next row or page.
    explicit Layouter(const Template& first, const core::Feedback* stop = nullptr);
    ~Layouter();
    Layouter(const Layouter&) = delete;
    Layouter& operator=(const Layouter&) = delete;

    // Appends a part; it must live until finish().
    void addPart(const Part& part);
    Document finish();

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

// Hears the length of every text the layout measures, before it is measured, on the thread that
// lays out (tests: how long a text the layout measures at once). Set it while no layout runs; an
// empty function ends it.
using MeasureWatch = std::function<void(qsizetype length)>;
void setMeasureWatch(MeasureWatch watch);

} // namespace report
