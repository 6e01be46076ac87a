// QuilCore.dll: hands out the operator, of which the interface asks nothing.
#include "sdk/QuilCore.h"
#include "standins/common/Standin.h"

STANDIN_EXPORT bool InitQuilFramework(int, IQuilOperator** out) {
  static IQuilOperator theOperator;
  if (out) *out = &theOperator;
  return out != nullptr;
}
