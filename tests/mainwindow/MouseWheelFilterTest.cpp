#include "mainwindow/MouseWheelFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A focusable control that records the keys and wheels it receives.
class Recorder : public QWidget
{
public:
    Recorder() { setFocusPolicy(Qt::StrongFocus); }
    QList<int> keys;
    int wheels = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override { keys.append(e->key()); }
    void wheelEvent(QWheelEvent* e) override { ++wheels; e->accept(); }
};

void sendWheel(QWidget* to, QPoint angle)
{
    QWheelEvent ev(QPointF(5, 5), QPointF(5, 5), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(to, &ev);
}

} // namespace

TEST(MouseWheelFilter, ANotchBecomesOneArrowKeyForTheFocusedControl)
{
    bool childForm = false;
    MouseWheelFilter filter([&childForm] { return childForm; });
    qApp->installEventFilter(&filter);

    QWidget window;
    Recorder* grid = new Recorder;
    grid->setParent(&window);
    Recorder* other = new Recorder;
    other->setParent(&window);
    other->move(0, 50);
    window.show();
    QApplication::setActiveWindow(&window);
    grid->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), grid);

    sendWheel(other, {0, 120});      // the wheel over another control still moves the focused one
    sendWheel(grid, {0, -120});
    EXPECT_EQ(grid->keys, (QList<int>{Qt::Key_Up, Qt::Key_Down}));
    EXPECT_EQ(grid->wheels + other->wheels, 0);

    grid->keys.clear();
    for (int i = 0; i < 4; ++i)
        sendWheel(grid, {0, -30});    // fine steps add up to one notch
    sendWheel(grid, {0, -240});       // two notches at once
    EXPECT_EQ(grid->keys, (QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}));

    grid->keys.clear();
    sendWheel(grid, {120, 0});        // horizontal: unchanged
    EXPECT_TRUE(grid->keys.isEmpty());
    EXPECT_EQ(grid->wheels, 1);

    childForm = true;                 // the map window is open: unchanged
    sendWheel(grid, {0, 120});
    EXPECT_TRUE(grid->keys.isEmpty());
    EXPECT_EQ(grid->wheels, 2);

    qApp->removeEventFilter(&filter);
}
