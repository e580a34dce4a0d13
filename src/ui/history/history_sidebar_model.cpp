/*
 * Serves the rows of a shared history list view to Qt, turning a row into text only when it is
 * asked for. setView swaps the whole view inside a model reset, and rowCount, rowValue and data
 * then read through that one shared pointer, with null meaning no rows. Nothing is kept between
 * calls: data builds a complete row value for the one role it returns, using the clock, time zone
 * and locale of that moment.
 */
#include "history_sidebar_model.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include "history_rules.h"

namespace skarbo {

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

HistorySidebarModel::HistorySidebarModel(QObject* parent) : QAbstractListModel(parent) {}

void HistorySidebarModel::setView(std::shared_ptr<const HistoryListView> view) {
    beginResetModel();
    // The swap has to sit between the two reset calls, which make attached views drop their old
    // indexes and then ask for the rows afresh.
    view_ = std::move(view);
    endResetModel();
}

int HistorySidebarModel::rowCount(const QModelIndex& parent) const {
    // A valid parent asks for the children of a row, and a flat list has none.
    if (parent.isValid() || !view_) return 0;
    return static_cast<int>(view_->rows.size());
}

HistoryRowValue HistorySidebarModel::rowValue(int row) const {
    HistoryRowValue value;
    // The test for a negative row comes before the cast, which would turn -1 into a huge index.
    if (!view_ || row < 0 || static_cast<std::size_t>(row) >= view_->rows.size()) return value;
    const auto at = static_cast<std::size_t>(row);
    const HistoryListEntry& entry = view_->entryAt(at);
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QLocale locale;
    if (view_->isHeader(at)) {
        value.header = true;
        const QDate today = QDateTime::currentDateTime().toTimeZone(zone).date();
        value.title = dateLabel(entry.calendarDay(), today, locale);
        return value;
    }
    value.id = qs(entry.id.toString());
    value.appName = qs(entry.appName);
    value.timeText = timeOfDayText(entry.date, zone, locale);
    // A time marked with its application's format when that is not a
    // bundle: "Drift Player" alone does not say what went to the Trash.
    if (entry.format == AppFormat::appImage)
        value.timeText =
            QCoreApplication::translate("FropHistory", "%1 · AppImage", "a frop's time or date").arg(value.timeText);
    value.toolTip = qs(entry.hasBundleIdentifier ? entry.bundleIdentifier : entry.appName);
    return value;
}

QVariant HistorySidebarModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const HistoryRowValue row = rowValue(index.row());
    switch (role) {
    case headerRole: return row.header;
    case titleRole: return row.title;
    case fropIdRole: return row.id;
    // A header has no application name, so Qt::DisplayRole gives an empty string there; its text
    // is under titleRole.
    case appNameRole:
    case Qt::DisplayRole: return row.appName;
    case timeTextRole: return row.timeText;
    case toolTipRole: return row.toolTip;
    default: return {};
    }
}

QHash<int, QByteArray> HistorySidebarModel::roleNames() const {
    return {{headerRole, "header"},   {titleRole, "title"},       {fropIdRole, "fropId"},
            {appNameRole, "appName"}, {timeTextRole, "timeText"}, {toolTipRole, "toolTip"}};
}

}  // namespace skarbo
