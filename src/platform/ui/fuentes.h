#pragma once
// The system's font configuration, read on another thread while the Qt
// application is being built.
#include <future>

namespace ui {

// Reading the font configuration (fontconfig parses some thirty files) was
// the largest single step of the program's start, and the first text drawn
// waited for it. Built before the Qt application (as a base class listed
// before it), this reads it on another thread meanwhile; `esperar` waits for
// it before any text is laid out, as does the destructor. Two readings at
// once would each do the whole work, so nothing may draw text in between.
class FuentesAdelantadas {
public:
  FuentesAdelantadas();
  ~FuentesAdelantadas();
  FuentesAdelantadas(const FuentesAdelantadas &) = delete;
  FuentesAdelantadas &operator=(const FuentesAdelantadas &) = delete;

  void esperar();

private:
  std::future<void> lectura_;
};

} // namespace ui
