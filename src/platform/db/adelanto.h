#pragma once
// The cipher library's and the engine's own start, run ahead on another
// thread.
#include <memory>

namespace db {

// The files' cipher library builds its tables of algorithms and reads its
// configuration the first time a file is read; at the program's start that
// was most of the first file's opening, and the splash window was being
// drawn meanwhile. This starts it on another thread, once per process, and
// then the engine's own start, on a file in memory; the guard waits for them
// when it goes. The first file read does not wait for them: each library's
// first use is made once whichever thread comes first.
[[nodiscard]] std::shared_ptr<void> adelantarCifrado();

} // namespace db
