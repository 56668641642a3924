#pragma once

#include "report/Component.h"
#include "report/Document.h"

#include <deque>
#include <functional>

namespace core {
class Feedback;
}

namespace report {

class Template;

// An ordered list of components rendered as one document with running page numbers. Emptied and
// refilled for every print; components are kept at stable addresses, so a reference that add()
// returned stays valid until clear().
class Composite
{
public:
    void clear() { mComponents.clear(); }
    // Appends a part; its parameters start empty.
    Component& add(const QString& templateName, db::Rows rows);
    bool isEmpty() const { return mComponents.empty(); }
    int size() const { return int(mComponents.size()); }
    Component& at(int i) { return mComponents.at(i); }
    const Component& at(int i) const { return mComponents.at(i); }
    // The first part with this template; nullptr when there is none.
    const Component* find(const QString& templateName) const;
    // The template names in order ("Rep21.pts", "Rep3.pts", ...).
    QStringList templateNames() const;

    // Lays the parts out with the templates of Reporty/ (throws core::Error for a missing or bad
    // template or a field the rows do not have). Any thread may lay out. When stop is given and
    // is cancelled, throws core::SilentAbort before the next template, row or page.
    Document layout(const core::Feedback* stop = nullptr) const;
    using TemplateLoader = std::function<Template(const QString& name)>;
    // With another source of templates.
    Document layout(const TemplateLoader& loader, const core::Feedback* stop = nullptr) const;

private:
    std::deque<Component> mComponents;
};

} // namespace report
