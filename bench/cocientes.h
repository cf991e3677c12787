#pragma once
// A console reporter that, after the usual table, prints each of our
// benchmarks as a ratio to the raw SQLite one doing the same work.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// A pair of benchmarks registered twice, interleaved, several iterations
// each: the ratio comes from the second pair (a name's last run), after the
// first has warmed the cache for both sides.
#define PAR_INTERCALADO(crudo, nuestro)                                                            \
  BENCHMARK(crudo)->Unit(benchmark::kMillisecond)->Iterations(5);                                  \
  BENCHMARK(nuestro)->Unit(benchmark::kMillisecond)->Iterations(5);                                \
  BENCHMARK(crudo)->Unit(benchmark::kMillisecond)->Iterations(5);                                  \
  BENCHMARK(nuestro)->Unit(benchmark::kMillisecond)->Iterations(5)

// A goal in time for a run of ours that finds up to `filas` rows (its counter
// "filas"): under `segundos`.
struct Tope {
  double filas, segundos;
};

struct ParCociente {
  ParCociente(std::string nuestro, std::string directo, double filas = 0, double objetivo = 0,
              std::string etiqueta = {}, std::string contador = {}, std::string motivo = {},
              std::vector<Tope> topes = {})
      : nuestro(std::move(nuestro)), directo(std::move(directo)), filas(filas), objetivo(objetivo),
        etiqueta(std::move(etiqueta)), contador(std::move(contador)), motivo(std::move(motivo)),
        topes(std::move(topes)) {}
  std::string nuestro, directo;
  double filas;            // > 0: also the time per row
  double objetivo;         // > 0: the ratio the goal allows, printed beside it
  std::string etiqueta;    // the line's name when one run is in two pairs
  std::string contador;    // not empty: the pair compares this counter of both runs, not their time
  std::string motivo;      // why the goal is missed, when it is (from profiling it)
  std::vector<Tope> topes; // goals in time, by the rows found; the first that holds them
};

class Cocientes : public benchmark::ConsoleReporter {
public:
  Cocientes(std::string titulo, std::vector<ParCociente> pares)
      : titulo_(std::move(titulo)), pares_(std::move(pares)) {}

  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &r : runs)
      tiempos_[r.benchmark_name()] =
          r.error_occurred
              ? 0
              : r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit); // s
    for (const Run &r : runs)
      cpu_[r.benchmark_name()] =
          r.error_occurred
              ? 0
              : r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit); // s
    for (const Run &r : runs)
      for (const auto &[n, c] : r.counters)
        contadores_[r.benchmark_name()][n] = r.error_occurred ? 0 : double(c);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%s\n", titulo_.c_str());
    for (const ParCociente &p : pares_) {
      const double a = valor(p.nuestro, p.contador), b = valor(p.directo, p.contador);
      // A run that failed or did not run still has its line: a missing ratio
      // must be seen, not guessed from a shorter list.
      const std::string &nombre = p.etiqueta.empty() ? p.nuestro : p.etiqueta;
      if (a <= 0 || b <= 0) {
        std::printf("  %-16s n/a\n", nombre.c_str());
        continue;
      }
      std::printf("  %-16s %.2f", nombre.c_str(), a / b);
      const bool cumplido = a / b <= p.objetivo;
      if (p.objetivo > 0) {
        std::printf("  objetivo <= %.2f: %s", p.objetivo, cumplido ? "cumplido" : "NO cumplido");
        if (!cumplido)
          std::printf(" por %.0f%%", (a / b / p.objetivo - 1) * 100);
      }
      if (!p.contador.empty())
        std::printf("  (%s %.1f; directo %.1f)", p.contador.c_str(), a, b);
      else if (p.filas > 0)
        std::printf("  (%.2f us por fila; directo %.2f us)", a * 1e6 / p.filas, b * 1e6 / p.filas);
      if (p.objetivo > 0 && !cumplido && !p.motivo.empty())
        std::printf("\n  %-16s porque %s", "", p.motivo.c_str());
      std::printf("\n");
      tiempo(p);
    }
  }

private:
  // The goal in time of a pair that has one, beside its time: where it is
  // missed, by how much, and whether the wait is the processor's or not (a
  // run that waits for the disk spends less processor time than it lasts).
  void tiempo(const ParCociente &p) const {
    const double filas = valor(p.nuestro, "filas"), t = valor(p.nuestro, {});
    const double cpu = ultimo(cpu_, p.nuestro);
    for (const Tope &k : p.topes) {
      if (filas > k.filas)
        continue;
      const bool cumplido = t < k.segundos;
      std::printf("  %-16s %.1f ms (CPU %.1f ms; %.0f filas)  objetivo < %.0f ms: %s", "", t * 1e3,
                  cpu * 1e3, filas, k.segundos * 1e3, cumplido ? "cumplido" : "NO cumplido");
      if (!cumplido) {
        std::printf(" por %.0f%%", (t / k.segundos - 1) * 100);
        if (cpu < k.segundos)
          std::printf("; el proceso solo ocupa %.0f ms: el resto es espera (el disco al "
                      "confirmar la escritura de las marcas, la carga de la máquina)",
                      cpu * 1e3);
        else if (!p.motivo.empty())
          std::printf("; %s", p.motivo.c_str());
      }
      std::printf("\n");
      return;
    }
  }
  static double ultimo(const std::map<std::string, double> &m, const std::string &nombre) {
    for (const auto &[n, t] : m)
      if (esDe(n, nombre))
        return t;
    return 0;
  }

  // A name, also when the run added "/iterations:N" to it; of a name run
  // twice, the last run.
  static bool esDe(const std::string &n, const std::string &nombre) {
    return n == nombre || n.rfind(nombre + "/", 0) == 0;
  }
  double valor(const std::string &nombre, const std::string &contador) const {
    if (contador.empty()) {
      for (const auto &[n, t] : tiempos_)
        if (esDe(n, nombre))
          return t;
      return 0;
    }
    for (const auto &[n, c] : contadores_)
      if (esDe(n, nombre))
        if (auto i = c.find(contador); i != c.end())
          return i->second;
    return 0;
  }

  std::string titulo_;
  std::vector<ParCociente> pares_;
  std::map<std::string, double> tiempos_, cpu_;
  std::map<std::string, std::map<std::string, double>> contadores_;
};
