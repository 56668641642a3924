#pragma once

#include "report/Component.h"
#include "report/Template.h"

#include <QList>
#include <QString>

#include <memory>

namespace report {

// A template's texts resolved against one component's columns, ready for the layouter.

inline constexpr QChar kPagesMark(0xE000);  // stands for the page count until it is known

// One piece of a template text.
struct Segment
{
    enum class Kind { Literal, Field, Param, Page, Pages, Rows, Date };
    Kind kind = Kind::Literal;
    QString literal;
    int index = -1;
    bool asInt = false;
};
using Compiled = QList<Segment>;

// What a text is expanded for: a row of a component on a page.
struct Context
{
    const Component* component = nullptr;
    int row = 0;
    int page = 1;
};

// The text of the segments for the context; usesPages is set when it holds the page count mark.
QString expand(const Compiled& segments, const Context& ctx, bool* usesPages = nullptr);

// A template with its texts compiled for one component.
struct Part
{
    const Component* component = nullptr;
    std::shared_ptr<Template> tpl;
    // per band, per item: the item's if/once texts and each cell's text
    struct CompiledItem
    {
        Compiled ifText, onceText;
        QList<Compiled> cells;
    };
    QList<CompiledItem> bands[Template::BandCount];
};

// Compiles every text of the template against the component's columns (throws core::Error for a
// field the rows do not have or an unknown format).
Part makePart(const Component& component, std::shared_ptr<Template> tpl);

} // namespace report
