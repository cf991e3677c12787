#pragma once
// Every window exists once and is reached by its name: the registry creates
// it on first use and hands out the same one after, until it is closed.
// Commands that produce their output without a window of their own (a report
// run by the main window, the deletion of the sample data) are reached the same
// way, by name, so the main window can dispatch to code that is built later.
#include <QHash>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace ui {

class RegistroVentanas {
public:
  using Fabrica = std::function<QWidget *()>;
  using Orden = std::function<void(int)>;

  void registrar(const QString &nombre, Fabrica f) { fabricas_.insert(nombre, std::move(f)); }
  bool conoce(const QString &nombre) const { return fabricas_.contains(nombre); }
  // The names of every registered window, sorted.
  QStringList nombres() const {
    QStringList n = fabricas_.keys();
    n.sort();
    return n;
  }
  // The open window of that name, or nullptr.
  QWidget *abierta(const QString &nombre) const {
    auto it = abiertas_.constFind(nombre);
    return it == abiertas_.constEnd() ? nullptr : it->data();
  }
  // Creates the window when needed; nullptr when no window of that name exists.
  QWidget *ventana(const QString &nombre) {
    if (QWidget *w = abierta(nombre))
      return w;
    auto f = fabricas_.constFind(nombre);
    if (f == fabricas_.constEnd())
      return nullptr;
    QWidget *w = (*f)();
    if (w)
      anotar(nombre, w);
    return w;
  }
  template <typename T> T *ventana(const QString &nombre) {
    return qobject_cast<T *>(ventana(nombre));
  }
  // The window, created when needed, shown on top and active; nullptr when
  // no window of that name exists.
  QWidget *mostrar(const QString &nombre) {
    QWidget *w = ventana(nombre);
    if (w) {
      w->show();
      w->raise();
      w->activateWindow();
    }
    return w;
  }
  // Takes a window made elsewhere (the main window, made by the start-up) as
  // the open window of that name; the registry owns it from then on.
  void anotar(const QString &nombre, QWidget *w) {
    w->setObjectName(nombre);
    // Labels show titles, names and notes as stored or typed: a label left to
    // guess would render a title holding "<img src=...>" and load the file.
    // A label that means markup says so itself.
    for (QLabel *l : w->findChildren<QLabel *>())
      if (l->textFormat() == Qt::AutoText)
        l->setTextFormat(Qt::PlainText);
    abiertas_.insert(nombre, w);
    orden_.removeAll(nombre);
    orden_.append(nombre);
  }
  // Closes and destroys every open window (the end of the run), the newest
  // first; `excepto` stays, so a window can close all the others from one of
  // its own handlers.
  void cerrarTodas(QWidget *excepto = nullptr) {
    for (qsizetype i = orden_.size() - 1; i >= 0; --i) {
      const QString nombre = orden_[i];
      QPointer<QWidget> w = abiertas_.value(nombre);
      if (w && w.data() == excepto)
        continue;
      abiertas_.remove(nombre);
      orden_.removeAt(i);
      if (w)
        delete w.data();
    }
  }

  // Commands by name; the argument is the menu index when the command has
  // several forms, else 0.
  void registrarOrden(const QString &nombre, Orden f) { ordenes_.insert(nombre, std::move(f)); }
  bool conoceOrden(const QString &nombre) const { return ordenes_.contains(nombre); }
  // False when no command of that name exists.
  bool ejecutar(const QString &nombre, int argumento = 0) {
    auto it = ordenes_.constFind(nombre);
    if (it == ordenes_.constEnd())
      return false;
    Orden f = *it; // the command may register others while it runs
    f(argumento);
    return true;
  }

private:
  QHash<QString, Fabrica> fabricas_;
  QHash<QString, QPointer<QWidget>> abiertas_;
  QStringList orden_; // names in the order they were opened
  QHash<QString, Orden> ordenes_;
};

} // namespace ui
