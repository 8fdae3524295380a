#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include "worksheet/sheet.h"

namespace quarvel {

// The sheet as a grid shows it: values (formulas computed), the typed
// input while a cell is edited, fonts, fills and alignments.
class SheetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit SheetModel(Sheet& sheet, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // After cells moved, or a sheet read or cleared.
  void Reload();
  // After values or formats changed.
  void ShowValues();

 signals:
  void Edited();

 private:
  Sheet& sheet_;
};

// Draws each cell's border lines over the grid.
class BorderDelegate : public QStyledItemDelegate {
 public:
  BorderDelegate(const Sheet& sheet, QObject* parent)
      : QStyledItemDelegate(parent), sheet_(sheet) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  const Sheet& sheet_;
};

}  // namespace quarvel
