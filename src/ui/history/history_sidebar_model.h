#pragma once
// The History window's sidebar as a list model: the rows of a list view
// (history_list.h), each made into text only when the view draws it, so a
// history of any length costs the window only the rows in sight.
#include <QAbstractListModel>

#include <memory>

#include "history_list.h"
#include "history_values.h"

namespace skarbo {

class HistorySidebarModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { headerRole = Qt::UserRole + 1, titleRole, fropIdRole, appNameRole, timeTextRole, toolTipRole };

    explicit HistorySidebarModel(QObject* parent = nullptr);

    // Shows `view`'s rows (none for null), replacing every row.
    void setView(std::shared_ptr<const HistoryListView> view);
    const std::shared_ptr<const HistoryListView>& view() const { return view_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row as the window shows it.
    HistoryRowValue rowValue(int row) const;

private:
    std::shared_ptr<const HistoryListView> view_;
};

}  // namespace skarbo
