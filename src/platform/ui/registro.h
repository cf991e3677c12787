#pragma once
// Every window exists once and is reached by its name: the registry creates
// it on first use and hands out the same one after, until it is closed.
// Commands that produce their output without a window of their own (a report
// run by the main window, the deletion of the sample data) are reached the same
// way, by name, so the main window can dispatch to code that is built later.
//
// A window that reads the shared values (`Estado`) when it opens must be the
// window of the purpose it is shown for, also when it is shown again while
// open. Each such window says at its registration how (`fijarReapertura`):
// `Reapertura::Nueva` closes the open one and creates it anew;
// `Reapertura::Recargar` keeps it and runs its `cargar()` (the same load its
// creation runs) at each later showing.
#include "platform/ui/manejadores.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>

namespace ui {

// What showing an open window again does.
enum class Reapertura {
  Misma,    // shows it as it stands: it reads no shared value when it opens
  Recargar, // runs its cargar() again: the window implements Recargable
  Nueva,    // closes it and creates it anew
};

// A window whose load is one function, run at its creation and again each
// time the registry shows it while it is open.
class Recargable {
public:
  virtual ~Recargable() = default;
  virtual void cargar() = 0;
};

class RegistroVentanas {
public:
  using Fabrica = std::function<QWidget *()>;
  using Orden = std::function<void(int)>;
  // Takes a copy of the shared values and returns what puts it back.
  using Conservar = std::function<std::function<void()>()>;

  void registrar(const QString &nombre, Fabrica f) { fabricas_.insert(nombre, std::move(f)); }
  void fijarReapertura(const QString &nombre, Reapertura r) { reaperturas_.insert(nombre, r); }
  // How the shared values of a new showing survive the closing of the
  // window it replaces, whose unload may write them (the application
  // object sets it).
  void fijarConservar(Conservar c) { conservar_ = std::move(c); }
  bool conoce(const QString &nombre) const { return fabricas_.contains(nombre); }
  Reapertura reapertura(const QString &nombre) const {
    return reaperturas_.value(nombre, Reapertura::Misma);
  }
  // The names of every registered window, sorted.
  QStringList nombres() const {
    QStringList n = fabricas_.keys();
    n.sort();
    return n;
  }
  // The open window of that name, or nullptr. A window closed a moment ago
  // and waiting for its deletion (Qt clears its delete-on-close mark when it
  // schedules it) is no longer open.
  QWidget *abierta(const QString &nombre) const {
    auto it = abiertas_.constFind(nombre);
    if (it == abiertas_.constEnd() || it->isNull())
      return nullptr;
    QWidget *w = it->data();
    if (borrables_.contains(nombre) && !w->testAttribute(Qt::WA_DeleteOnClose))
      return nullptr;
    return w;
  }
  // Holding a window: a window further along a road (the finder, the lend
  // window, an editor) keeps the window behind it disabled while it is open.
  // The held window is enabled again when the last window that holds it lets
  // it go, or is destroyed; a window that never held it cannot give it back.
  // A window of that name made while it is held starts disabled.
  void retener(const QString &nombre, const QObject *quien) {
    if (!quien)
      return;
    retenciones_[nombre].insert(quien);
    if (!vigilados_.contains(quien)) {
      vigilados_.insert(quien);
      ui::conectar(quien, &QObject::destroyed, &guardia_, [this, quien] { olvidar(quien); });
    }
    if (QWidget *w = abierta(nombre))
      w->setEnabled(false);
  }
  void soltar(const QString &nombre, const QObject *quien) {
    auto it = retenciones_.find(nombre);
    if (it == retenciones_.end() || !it->remove(quien))
      return;
    if (it->isEmpty()) {
      retenciones_.erase(it);
      if (QWidget *w = abierta(nombre))
        w->setEnabled(true);
    }
  }
  bool retenida(const QString &nombre) const { return retenciones_.contains(nombre); }
  bool retiene(const QObject *quien, const QString &nombre) const {
    return retenciones_.value(nombre).contains(quien);
  }
  // The open window of that name when it is on the screen, or nullptr: a
  // window closed a moment ago waits for its deletion and is not there.
  QWidget *visible(const QString &nombre) const {
    QWidget *w = abierta(nombre);
    return w && w->isVisible() ? w : nullptr;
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
  // no window of that name exists. An open window is first made the window
  // of the values it is shown for, as its registration says.
  QWidget *mostrar(const QString &nombre) {
    QWidget *w = abierta(nombre);
    if (w) {
      switch (reapertura(nombre)) {
      case Reapertura::Misma:
        break;
      case Reapertura::Recargar:
        if (auto *r = dynamic_cast<Recargable *>(w))
          r->cargar();
        break;
      case Reapertura::Nueva: {
        // A window that refuses to close (a question its user answered No)
        // stays as it is.
        const std::function<void()> reponer = conservar_ ? conservar_() : nullptr;
        const bool borrable = borrables_.contains(nombre);
        const bool cerrada = w->close();
        if (reponer)
          reponer();
        if (!cerrada)
          return w;
        abiertas_.remove(nombre);
        orden_.removeAll(nombre);
        borrables_.remove(nombre);
        if (!borrable)
          w->deleteLater();
        w = nullptr;
        break;
      }
      }
    }
    if (!w)
      w = ventana(nombre);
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
    if (retenida(nombre))
      w->setEnabled(false);
    if (w->testAttribute(Qt::WA_DeleteOnClose))
      borrables_.insert(nombre);
    else
      borrables_.remove(nombre);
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
  // A holder destroyed without letting go (the end of the run, a window
  // deleted outright) lets go of everything it held.
  void olvidar(const QObject *quien) {
    vigilados_.remove(quien);
    for (const QString &nombre : retenciones_.keys())
      soltar(nombre, quien);
  }

  QHash<QString, Fabrica> fabricas_;
  QHash<QString, Reapertura> reaperturas_;
  QSet<QString> borrables_; // open windows deleted when they close
  Conservar conservar_;
  QHash<QString, QPointer<QWidget>> abiertas_;
  QStringList orden_; // names in the order they were opened
  QHash<QString, Orden> ordenes_;
  QHash<QString, QSet<const QObject *>> retenciones_; // held window -> its holders
  QSet<const QObject *> vigilados_;                   // holders whose end is watched
  QObject guardia_;                                   // the watching ends with the registry
};

} // namespace ui
