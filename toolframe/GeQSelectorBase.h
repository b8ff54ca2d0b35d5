#ifndef GEQSELECTORBASE_H
#define GEQSELECTORBASE_H

#include "ZovPickRecord.h"

#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QPushButton;
class Scenelet;
class ZovMainWidget;

/// GeQSelectorBase is a combo box of render objects with a "Pick" button that selects one
/// of them by a pick in the viewer. A derived selector decides which objects qualify and
/// fills `objects` and the combo entries in the same order (entry i is object i).
class GeQSelectorBase : public QWidget
{
  Q_OBJECT

public:
  /// \p object is not used. Without \p mainWidget the widget stays unlaid and parentless.
  GeQSelectorBase(ZovMainWidget* mainWidget, Scenelet* object, QWidget* parent);

  /// Whether a picked object qualifies for the selection.
  virtual bool acceptsObject(Scenelet* object) = 0;
  /// Refills `objects` and the combo entries; for derived selectors, never called here.
  virtual void updateObjects() = 0;

  /// Selects \p object and shows it in the combo; an object that is not listed gives
  /// way to the first listed one, if any.
  void setSelection(Scenelet* object);

public slots:
  void comboBoxSelectionChanged(int index);
  /// Starts picking the selection in "Ray Pick"; the combo is disabled meanwhile.
  void selectObject();
  void selectObjectCallback(const ZovPickRecord& record);
  void selectObjectDone();

protected:
  QComboBox* combo;
  ZovMainWidget* mainWidget;
  Scenelet* selection;
  std::vector<Scenelet*> objects;
  QPushButton* pickButton;
  std::string savedPickStyle;
};

#endif
