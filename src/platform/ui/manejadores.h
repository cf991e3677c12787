#pragma once
// Every connection and every overridden event handler of a window runs its
// code through here. An exception that code lets out stops at the program's own
// edge, before it can unwind through Qt's frames (libQt6Widgets and libQt6Gui
// are built without unwind tables, and Qt calls an exception through its code
// undefined), and goes to the error boundary the application installed: the
// numbered message with the engine's text, open transactions rolled back.
//
//   ui::conectar(boton, &QPushButton::clicked, this, &Prestar::Guardar_Click);
//   ui::conectar(lista, &QListWidget::currentRowChanged, this, [this](int f) { ... });
//   QTimer::singleShot(0, this, ui::protegido([this] { ... }));
//   void Prestar::keyPressEvent(QKeyEvent *e) {
//     ui::atender([&] { ... });
//   }
//   bool Prestar::eventFilter(QObject *o, QEvent *e) {
//     return ui::atender([&] { ... }, true);
//   }
//
// A handler does not wrap itself in a catch-all of its own; it catches only
// what it can answer better than the boundary.
#include <QObject>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ui {

// Where an exception caught at the edge goes. The application's event
// boundary sets it at start-up; with none set it is logged.
using Frontera = std::function<void(std::exception_ptr)>;
// Returns the one it replaces.
Frontera fijarFrontera(Frontera f);
void entregar(std::exception_ptr e) noexcept;

// Runs `f`; an exception it lets out goes to the boundary.
template <class F>
requires std::is_void_v<std::invoke_result_t<F &>>
void atender(F &&f) noexcept {
  try {
    f();
  } catch (...) {
    entregar(std::current_exception());
  }
}

// The same for a handler with a result (an event filter, event()): `siFalla`
// is what Qt gets when `f` failed.
template <class F, class R> R atender(F &&f, R siFalla) noexcept {
  try {
    return f();
  } catch (...) {
    entregar(std::current_exception());
    return siFalla;
  }
}

namespace detalle {

// Calls `f` with as many of the signal's leading arguments as it takes, the
// way Qt itself calls a slot that takes fewer than the signal gives.
template <class F, class Tupla, std::size_t... I>
constexpr bool tomaLos(std::index_sequence<I...>) {
  return std::is_invocable_v<F &, std::tuple_element_t<I, Tupla>...>;
}

template <std::size_t N, class F, class Tupla> void llamar(F &f, Tupla &args) {
  if constexpr (tomaLos<F, Tupla>(std::make_index_sequence<N>{})) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      std::invoke(f, std::get<I>(args)...);
    }
    (std::make_index_sequence<N>{});
  } else {
    static_assert(N > 0, "el manejador no acepta los argumentos de la señal");
    if constexpr (N > 0)
      llamar<N - 1>(f, args);
  }
}

} // namespace detalle

// A slot that runs `f` through the edge; for Qt's calls that take a functor
// (QTimer::singleShot, QMenu::addAction, QMetaObject::invokeMethod).
template <class F> auto protegido(F f) {
  return [f = std::move(f)](auto &&...a) mutable {
    atender([&] {
      auto args = std::forward_as_tuple(a...);
      detalle::llamar<sizeof...(a)>(f, args);
    });
  };
}

// QObject::connect through the edge: `slot` is a member function of
// `receptor` or a functor, called with the signal's leading arguments it takes.
template <class Emisor, class Senal, class Receptor, class Slot>
QMetaObject::Connection conectar(const Emisor *emisor, Senal senal, const Receptor *receptor,
                                 Slot slot, Qt::ConnectionType tipo = Qt::AutoConnection) {
  if constexpr (std::is_member_function_pointer_v<Slot>) {
    auto *r = const_cast<Receptor *>(receptor);
    return QObject::connect(
        emisor, senal, receptor,
        protegido([r, slot](auto &&...a) -> decltype(std::invoke(slot, r, a...)) {
          return std::invoke(slot, r, a...);
        }),
        tipo);
  } else {
    return QObject::connect(emisor, senal, receptor, protegido(std::move(slot)), tipo);
  }
}

} // namespace ui
