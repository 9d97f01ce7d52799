// The selection of the main window's navigation tree: the current item does
// not move while its owner refuses the change (a page with unsaved edits
// whose discard question was answered No).
#pragma once

#include <QItemSelectionModel>

#include <functional>

class TRolTreeSelection : public QItemSelectionModel
{
public:
    TRolTreeSelection(QAbstractItemModel *pModel, QObject *parent, std::function<bool()> mayChange)
        : QItemSelectionModel(pModel, parent)
        , m_mayChange(std::move(mayChange))
    {
    }

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        if (index != currentIndex() && !m_mayChange())
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }
    void select(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        QItemSelectionModel::select(index, command);
    }
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override
    {
        // A selection of another item than the current one follows a refused
        // change of the current item.
        if (!selection.isEmpty() && selection.first().topLeft() != currentIndex() &&
            (command & QItemSelectionModel::Select))
            return;
        QItemSelectionModel::select(selection, command);
    }

private:
    std::function<bool()> m_mayChange;
};
