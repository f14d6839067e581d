#pragma once
// The one place that knows the SUNDIALS version (6.x: a SUNContext created from a null
// communicator, realtype, error handlers that receive the message text). Everything the
// solver wrapper needs from SUNDIALS is included here and owned through these handles.

#include <cvode/cvode.h>
#include <nvector/nvector_serial.h>
#include <sundials/sundials_context.h>
#include <sundials/sundials_version.h>
#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <memory>
#include <type_traits>

static_assert(SUNDIALS_VERSION_MAJOR == 6, "the adaptive integrator is written for SUNDIALS 6");
static_assert(std::is_same_v<realtype, double> && std::is_same_v<sunindextype, long>,
              "SUNDIALS must be built with double precision and 64-bit indices");

namespace radecp::adaptive::sundials {

struct ContextFree {
  void operator()(SUNContext c) const { SUNContext_Free(&c); }
};
struct VectorFree {
  void operator()(N_Vector v) const { N_VDestroy(v); }
};
struct MatrixFree {
  void operator()(SUNMatrix m) const { SUNMatDestroy(m); }
};
struct LinearSolverFree {
  void operator()(SUNLinearSolver s) const { SUNLinSolFree(s); }
};
struct CvodeFree {
  void operator()(void* mem) const { CVodeFree(&mem); }
};

using Context = std::unique_ptr<std::remove_pointer_t<SUNContext>, ContextFree>;
using Vector = std::unique_ptr<std::remove_pointer_t<N_Vector>, VectorFree>;
using Matrix = std::unique_ptr<std::remove_pointer_t<SUNMatrix>, MatrixFree>;
using LinearSolver = std::unique_ptr<std::remove_pointer_t<SUNLinearSolver>, LinearSolverFree>;
using CvodeMemory = std::unique_ptr<void, CvodeFree>;

// Return codes of the user callbacks.
inline constexpr int callback_ok = 0;
inline constexpr int callback_recoverable = 1;  // the solver retries with a smaller step
inline constexpr int callback_unrecoverable = -1;

inline Context make_context() {
  SUNContext context = nullptr;
  SUNContext_Create(nullptr, &context);
  return Context(context);
}

// Receives every error and warning message of the solver instead of standard error.
using MessageHandler = void (*)(void* user_data, bool is_error, const char* message);

template <MessageHandler handler>
int set_message_handler(void* cvode_memory, void* user_data) {
  const CVErrHandlerFn forward = [](int error_code, const char*, const char*, char* message, void* data) {
    try {
      handler(data, error_code < 0, message);
    } catch (...) {
      // A message that cannot be kept is lost; the solver's return code still tells the failure.
    }
  };
  return CVodeSetErrHandlerFn(cvode_memory, forward, user_data);
}

}  // namespace radecp::adaptive::sundials
