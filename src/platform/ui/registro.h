#pragma once
// Every window exists once and is reached by its name: the registry creates
// it on first use and hands out the same one after, until it is closed.
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace ui {

class RegistroVentanas {
public:
  using Fabrica = std::function<QWidget *()>;

  void registrar(const QString &nombre, Fabrica f) { fabricas_.insert(nombre, std::move(f)); }
  bool conoce(const QString &nombre) const { return fabricas_.contains(nombre); }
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
    if (w) {
      w->setObjectName(nombre);
      abiertas_.insert(nombre, w);
    }
    return w;
  }
  template <typename T> T *ventana(const QString &nombre) {
    return qobject_cast<T *>(ventana(nombre));
  }
  // Closes and destroys every open window (the end of the run).
  void cerrarTodas() {
    for (auto &w : abiertas_)
      if (w)
        delete w.data();
    abiertas_.clear();
  }

private:
  QHash<QString, Fabrica> fabricas_;
  QHash<QString, QPointer<QWidget>> abiertas_;
};

} // namespace ui
