#include "host/text/Json.h"

#include "platform/window/Boundary.h"

bool SetJsonInt(const wchar_t* name, Json::Value& object, int value) {
  return name && CatchAll([&] { object[ToMultiByte(name, CP_THREAD_ACP)] = value; });
}

bool WriteJsonStyled(const Json::Value& value, CStringA& out) {
  return CatchAll([&] { out = Json::StyledWriter().write(value); });
}
