#pragma once
// Records every report run while it lives: the settings each run was given
// (template, title, selection, formulas, sort fields, day) and its destination.
// A run is recorded even when its template then fails to open.
#include "app/fcrystal.h"

#include <QFileInfo>
#include <vector>

namespace prueba {

class InformesGrabados {
public:
  InformesGrabados() {
    fijarRegistroInformes([this](const EjecucionInforme &e) { ejecuciones_.push_back(e); });
  }
  ~InformesGrabados() { fijarRegistroInformes({}); }
  InformesGrabados(const InformesGrabados &) = delete;
  InformesGrabados &operator=(const InformesGrabados &) = delete;

  const std::vector<EjecucionInforme> &ejecuciones() const { return ejecuciones_; }
  const EjecucionInforme &ultima() const { return ejecuciones_.back(); }
  bool vacio() const { return ejecuciones_.empty(); }
  void limpiar() { ejecuciones_.clear(); }
  // The template's file name, without its folder.
  static QString plantilla(const EjecucionInforme &e) {
    return QFileInfo(e.peticion.plantilla).fileName();
  }

private:
  std::vector<EjecucionInforme> ejecuciones_;
};

} // namespace prueba
