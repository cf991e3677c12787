#pragma once
// The hourglass for as long as a piece of work lasts, however it ends (a
// return, an exception). Guards nest: the pointer comes back when the last one
// goes. Outside a widget application (a command-line tool, a test without
// widgets) it does nothing.
namespace ui {

class Espera {
public:
  // Lets pending events other than the user's input run first, so a window
  // closed or typed into just before the work is drawn as it now is.
  Espera();
  ~Espera();
  Espera(const Espera &) = delete;
  Espera &operator=(const Espera &) = delete;

private:
  bool puesta_ = false;
};

} // namespace ui
