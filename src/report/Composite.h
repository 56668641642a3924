#pragma once

#include "report/Component.h"
#include "report/Document.h"

#include <atomic>
#include <deque>
#include <exception>
#include <functional>

namespace report {

class Template;

// A layout given up on request.
struct LayoutStopped : std::exception
{
    const char* what() const noexcept override { return "layout stopped"; }
};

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
    // template or a field the rows do not have). Any thread may lay out.
    Document layout() const;
    using TemplateLoader = std::function<Template(const QString& name)>;
    // With another source of templates; when stop is given and turns true, throws LayoutStopped
    // before the next row.
    Document layout(const TemplateLoader& loader, const std::atomic_bool* stop = nullptr) const;

private:
    std::deque<Component> mComponents;
};

// Lays out one component alone (the single-part prints).
Document layoutComponent(const Component& component);

} // namespace report
