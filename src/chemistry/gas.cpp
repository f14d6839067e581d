#include "chemistry/gas.hpp"

namespace radecp::chemistry {

namespace {
constexpr double gas_constant = 0.082057f;  // L·atm/(mol·K), single-precision literal
constexpr double kelvin_offset = 273.15f;
}  // namespace

std::array<double, 2> set_k(double temperature) {
  const double t = temperature - kelvin_offset;
  // The powers and the grouping of the sums are part of the result.
  const double t2 = t * t;
  const double t3 = (t * t) * t;
  const double t4 = (t * t) * (t * t);
  const double t5 = ((t * t) * t) * (t * t);
  constexpr double a0 = 20.12107f, a1 = 0.380786f, a2 = 0.00422802f, a3 = 2.04488e-5f, a4 = 4.48596e-8f,
                   a5 = 1.62734e-11f;
  constexpr double b0 = 9.50333f, b1 = 0.0826692f, b2 = 0.000789989f, b3 = 1.29749e-6f, b4 = 2.83377e-9f,
                   b5 = 1.49993e-11f;
  const double henry_h2 = (((a2 * t2 + ((a4 * t4 - a5 * t5) - a3 * t3)) - a1 * t) + a0) / 10000.0;
  const double henry_o2 = (((b2 * t2 + ((b5 * t5 - b4 * t4) - b3 * t3)) - b1 * t) + b0) / 10000.0;
  return {henry_h2, henry_o2};
}

void init_gas_liquid(const std::array<double, 17>& val, int species_count, std::span<const double> inlet,
                     GasRel& gas) {
  const auto n = static_cast<std::size_t>(species_count);
  gas.gas_divisor_1 = val[8];
  gas.gas_divisor_2 = val[10];
  gas.h2_gas_conc = inlet[n];
  gas.h2_gas_amount = inlet[n + 2];
  gas.o2_gas_conc = inlet[n + 1];
  gas.o2_gas_amount = inlet[n + 3];

  const double temperature = val[1];
  const auto [henry_h2, henry_o2] = set_k(temperature);
  const double alpha = val[2];
  double void_ratio = 1.0;
  if (alpha < 0.5) void_ratio = alpha / (1.0 - alpha);

  const double eh = henry_h2 * (((val[3] * val[4]) * gas_constant) * temperature);
  const double eo = henry_o2 * (((val[5] * val[6]) * gas_constant) * temperature);

  gas.h2_uptake_liquid = val[3] * void_ratio;
  gas.h2_uptake_gas = eh * void_ratio;
  gas.o2_uptake_liquid = val[5] * void_ratio;
  gas.o2_uptake_gas = eo * void_ratio;
  gas.h2_release_liquid = ((val[3] * alpha) * val[7]) * val[9];
  gas.h2_release_gas = ((eh * alpha) * val[7]) * val[9];
  gas.o2_release_liquid = ((val[5] * alpha) * val[7]) * val[9];
  gas.o2_release_gas = ((eo * alpha) * val[7]) * val[9];
}

void gasset(const GasRel& gas, int species_count, std::span<const double> conc, std::span<double> transfer) {
  const auto n = static_cast<std::size_t>(species_count);
  const auto h2 = static_cast<std::size_t>(gas.h2_index);
  const auto o2 = static_cast<std::size_t>(gas.o2_index);
  transfer[h2] = gas.h2_uptake_gas * conc[n] - gas.h2_uptake_liquid * conc[h2];
  transfer[o2] = gas.o2_uptake_gas * conc[n + 1] - gas.o2_uptake_liquid * conc[o2];
}

void gascon(GasRel& gas, int species_count, double step, std::span<double> conc) {
  const auto n = static_cast<std::size_t>(species_count);
  const auto h2 = static_cast<std::size_t>(gas.h2_index);
  const auto o2 = static_cast<std::size_t>(gas.o2_index);
  // Both updates read the gas concentrations held on entry; conc is written last.
  gas.h2_gas_amount = step * (gas.h2_release_liquid * conc[h2] - gas.h2_release_gas * conc[n]) + gas.h2_gas_amount;
  gas.h2_gas_conc = (gas.h2_gas_amount / gas.gas_divisor_1) / gas.gas_divisor_2;
  gas.o2_gas_amount =
      step * (gas.o2_release_liquid * conc[o2] - gas.o2_release_gas * conc[n + 1]) + gas.o2_gas_amount;
  gas.o2_gas_conc = (gas.o2_gas_amount / gas.gas_divisor_1) / gas.gas_divisor_2;
  conc[n] = gas.h2_gas_conc;
  conc[n + 1] = gas.o2_gas_conc;
  conc[n + 2] = gas.h2_gas_amount;
  conc[n + 3] = gas.o2_gas_amount;
}

}  // namespace radecp::chemistry
