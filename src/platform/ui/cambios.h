#pragma once
// Whether an editor's values changed: the values of its input controls are
// recorded after a load or a successful save, and they have changed when they
// differ now. A value set by a picker or a combo choice counts as typing does;
// typing a value back to what it was does not.
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace ui {

class Cambios {
public:
  // Line edits, multi-line edits, combo boxes (their text) and check boxes;
  // a control that is gone by the time it is read counts as empty.
  void vigilar(const QList<QWidget *> &controles);
  // Records the current values as the unchanged ones.
  void fijar();
  // Records the current value of one control only; the others keep theirs.
  void fijar(QWidget *control);
  bool hay() const;

private:
  QStringList leer() const;

  QList<QPointer<QWidget>> controles_;
  QStringList valores_;
};

} // namespace ui
