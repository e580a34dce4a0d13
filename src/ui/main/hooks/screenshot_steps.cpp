/*
 * Brings the program into a chosen state for a picture, following a comma-separated list of steps
 * in an environment variable. The steps are read from left to right in one pass, but many only
 * queue a call, connect to a signal or start a polling timer, so their effects come later, once
 * the event loop runs. `window`, `workspace` and `history` are used by that later work and must
 * still exist then. An unknown step is reported on standard error and the rest still run.
 */
#include "hooks/screenshot_steps.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <functional>

#include "frop_history_model.h"
#include "readable_palette.h"
#include "workspace/workspace.h"

namespace skarbo {

namespace {

// Steps that act on the History window's model: the window opens with the
// step "history", and its view turns the model on with its first frames, so
// the model is looked at every 50 ms, 100 times at most. `act` returns
// false while what it waits for is not there yet.
void whenHistoryShown(QQuickWindow* window, FropHistoryModel& history, const char* giveUp,
                      std::function<bool(FropHistoryModel& model)> act) {
    // Owned by the window, so polling ends with it if the window goes first.
    auto* timer = new QTimer(window);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, window,
                     [timer, &history, giveUp, act = std::move(act), tries = 0]() mutable {
                         // `act` is not called until the model is active; an inactive model and an
                         // `act` that returns false both count as a try.
                         if (!(history.active() && act(history))) {
                             // Tries 1 to 99 return and wait for the next tick; the 100th, about
                             // five seconds after the start, writes the message and falls through
                             // to the clean-up.
                             if (++tries < 100) return;
                             std::fputs(giveUp, stderr);
                         }
                         // The timer is still emitting its signal here, so it is deleted later
                         // instead of at once; stopping it prevents another tick before that.
                         timer->deleteLater();
                         timer->stop();
                     });
    timer->start();
}

QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1f, 0x1f, 0x22));
    dark.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2e));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3e));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    dark.setColor(QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
    dark.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3e));
    dark.setColor(QPalette::ToolTipText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::PlaceholderText, QColor(0x99, 0x99, 0x99));
    dark.setColor(QPalette::Light, QColor(0x4a, 0x4a, 0x4e));
    dark.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x44));
    dark.setColor(QPalette::Mid, QColor(0x55, 0x55, 0x5a));
    dark.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    dark.setColor(QPalette::Shadow, QColor(0x00, 0x00, 0x00));
    // The disabled colours must come after the general ones: setting a role without a group sets
    // it for every group and would overwrite them.
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return dark;
}

}  // namespace

void installScreenshotSteps(QQuickWindow* window, Workspace& workspace, FropHistoryModel& history) {
    const QString steps = qEnvironmentVariable("SKARBO_SCREENSHOT_STATE");
    // An unset variable gives no steps at all. The split comes before anything else, so an
    // argument cannot contain a comma.
    for (const QString& step : steps.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Everything after the first colon, so "history-search:a:b" searches for "a:b"; a step
        // without a colon has an empty argument.
        const QString argument = step.section(QLatin1Char(':'), 1);
        const QString url = QUrl::fromLocalFile(argument).toString();
        if (step == QLatin1String("sidebar")) {
            // Acts at once, and does nothing when no object of that name exists yet.
            if (QObject* view = window->findChild<QObject*>(QStringLiteral("workspaceView")))
                view->setProperty("sidebarVisible", true);
        } else if (step.startsWith(QLatin1String("review:"))) {
            workspace.scan(url);
        } else if (step.startsWith(QLatin1String("completion:"))) {
            // Queued: the review's selection is written after the review itself.
            QObject::connect(
                &workspace, &Workspace::reviewChanged, &workspace,
                [&workspace] {
                    // The connection stays in place after the first review, so this test keeps a
                    // change that clears the review, or one during a running frop, from starting
                    // another.
                    if (workspace.review() && !workspace.isFropping()) workspace.frop(false);
                },
                Qt::QueuedConnection);
            // Started after the connection is made, so the change it causes cannot be missed.
            workspace.scan(url);
        } else if (step == QLatin1String("settings")) {
            // Queued: after the main window has been shown.
            if (!QMetaObject::invokeMethod(window, "openSettings", Qt::QueuedConnection))
                std::fputs("skarbo: the main window has no openSettings()\n", stderr);
        } else if (step == QLatin1String("history")) {
            // Queued: after the main window has been shown.
            if (!QMetaObject::invokeMethod(window, "openHistory", Qt::QueuedConnection))
                std::fputs("skarbo: the main window has no openHistory()\n", stderr);
        } else if (step.startsWith(QLatin1String("history-search:"))) {
            // The argument is captured by value because the loop has moved on by the time the
            // timer fires.
            whenHistoryShown(window, history,
                             "skarbo: history-search needs the History window open (step history)\n",
                             [argument](FropHistoryModel& model) {
                                 // Done as soon as the model is active; the step does not wait for
                                 // the search's results.
                                 model.setQuery(argument);
                                 return true;
                             });
        } else if (step.startsWith(QLatin1String("history-put-back:"))) {
            // Once the search has selected that application's frop.
            whenHistoryShown(window, history, "skarbo: history-put-back found no frop of that application\n",
                             [argument](FropHistoryModel& model) {
                                 // The name must match exactly, including case. Until the selected
                                 // entry is that application's, false asks for another look, so
                                 // nothing else is put back. This step does not search by itself:
                                 // an earlier history-search with the same name can bring the
                                 // entry into the selection.
                                 if (model.selectedEntry().appName != argument) return false;
                                 model.putBack();
                                 return true;
                             });
        } else if (step == QLatin1String("picker")) {
            // Queued: after the main window has been shown.
            QMetaObject::invokeMethod(&workspace, &Workspace::openPicker, Qt::QueuedConnection);
        } else if (step == QLatin1String("dark")) {
            // Takes effect at once and for the whole application, wherever the step stands in the
            // list.
            QGuiApplication::setPalette(readablePalette(darkPalette()));
        } else if (step == QLatin1String("minimum")) {
            // The main window shrinks immediately, the History window only when the queued call
            // below runs. Queued calls to one window run in the order they were made, so
            // "history,minimum" opens the History window before looking for it, while
            // "minimum,history" looks before openHistory has run.
            window->resize(window->minimumSize());
            // Queued: the History window may be opened by an earlier step.
            QMetaObject::invokeMethod(
                window,
                [window] {
                    // Null when there is no History window, and then only the main window is
                    // resized.
                    if (auto* historyWindow = window->findChild<QQuickWindow*>(QStringLiteral("historyWindow")))
                        historyWindow->resize(historyWindow->minimumSize());
                },
                Qt::QueuedConnection);
        } else {
            // A step that needs an argument but lacks its colon, such as "review", ends up here
            // too.
            std::fprintf(stderr, "skarbo: unknown SKARBO_SCREENSHOT_STATE step %s\n", qPrintable(step));
        }
    }
}

}  // namespace skarbo
