#pragma once
// The report element and the hidden window that holds them. Every run goes
// through EjecutarInforme (shared/ejecutar_informe.h), the only code that
// can take a fresh element, give it its job and run it (the compiler holds
// it: the element's action and the core's nuevoInforme are private to it);
// what the element laid out stays readable until the next run takes the
// next element:
//
//   EjecutarInforme(app, t);
//   const ControlInforme *cr = fcrystal(app).ultimo(); // documento(), vista()
//
// The engine reads through the application's open connection; no database
// key is ever handed to it.
#include "app/trabajo_informe.h"
#include "platform/informes/consulta_informe.h"
#include "platform/informes/documento.h"
#include "platform/informes/formula.h"
#include "platform/vista/vista_previa.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class FCrystal;
class Nucleo;

class ControlInforme : public ElementoInforme {
public:
  ControlInforme(Nucleo &app, FCrystal &ventana, int indice)
      : app_(app), ventana_(ventana), indice_(indice) {}
  int indice() const { return indice_; }

  // What the last run laid out; of a run to a PDF file, only its title and
  // paper (its pages went to the file as they were laid out).
  const informes::Documento *documento() const { return documento_ ? &*documento_ : nullptr; }
  informes::VistaPrevia *vista() const { return vista_; }
  // While its run lasts: the hourglass, a box or a wait for another desk lets
  // waiting events run, and a report run from one of them must not unload
  // this element under it.
  bool enCurso() const { return enCurso_; }

private:
  // The action: runs the report to its destination. Shows nothing: a failure
  // comes back with its code and its text in the interface language.
  CorridaInforme ejecutar() override;

  Nucleo &app_;
  FCrystal &ventana_; // holds the preview windows it opens
  int indice_;
  std::optional<informes::Documento> documento_;
  QPointer<informes::VistaPrevia> vista_;
  bool enCurso_ = false;
};

// The hidden window that holds the report controls; it is never shown.
class FCrystal : public QWidget {
  Q_OBJECT
public:
  explicit FCrystal(Nucleo &app);
  ~FCrystal() override;

  // The loaded element i, or nullptr. Element 0 exists from the start.
  ControlInforme *CR1(int i) const;
  // The element of the last run; element 0 before any.
  ControlInforme *ultimo() const { return CR1(ultimo_); }
  // The preview windows still open, oldest first.
  QList<informes::VistaPrevia *> vistas() const;
  void agregarVista(informes::VistaPrevia *v);

private:
  ControlInforme &cargar(int i);
  // Unloads the elements of the runs that have ended (never element 0) and
  // loads the next: the shell's element of the one report run
  // (Aplicacion::nuevoInforme). The element of a run still going stays until
  // a run after its end.
  ControlInforme &nuevo();
  friend class Aplicacion;

  Nucleo &app_;
  std::map<int, std::unique_ptr<ControlInforme>> cr1_;
  int ultimo_ = 0;
  QList<QPointer<informes::VistaPrevia>> vistas_;
};

// What one run was asked for, as ControlInforme::ejecutar() starts it.
struct EjecucionInforme {
  informes::Peticion peticion;
  TrabajoInforme::Destino destino = TrabajoInforme::Ventana;
  QString archivoPdf;
};
// Tests watch the runs through this hook; the program never sets it. An empty
// function turns it off.
void fijarRegistroInformes(std::function<void(const EjecucionInforme &)> registro);

// The message whose texts, one per kind of informes::Motivo in its order, say
// what is wrong with a template or a formula.
inline constexpr int kMensajeMotivos = 1155;

// The title, in the interface language, of a run of this template that names
// none; empty for a template the program does not know.
QString tituloInforme(const Nucleo &app, const QString &archivo);

// Message 844 with the critical icon, titled message 112.
void AvisoSinImpresora(const Nucleo &app, QWidget *padre = nullptr);
