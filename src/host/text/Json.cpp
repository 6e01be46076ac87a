#include "host/text/Json.h"

#include "platform/window/Boundary.h"

namespace {

const Json::Value& FindMember(const char* key, const Json::Value& object) {
  return key && object.isObject() ? object[key] : Json::Value::nullSingleton();
}

}  // namespace

bool ParseJsonText(std::string_view text, Json::Value& out) {
  if (text.empty()) return false;
  out = Json::Value();
  // Text from outside that nests too deep makes the reader throw: it is bad input, not a fault.
  return CatchExpected<std::exception>(
      false, [&] { return Json::Reader().parse(text.data(), text.data() + text.size(), out); });
}

bool GetJsonObjectMember(const char* key, const Json::Value& root, Json::Value& out) {
  const Json::Value& member = FindMember(key, root);
  return member.isObject() && CatchExpected<std::bad_alloc>(false, [&] {
           out = member;
           return true;
         });
}

std::string GetJsonStringMember(const char* key, const Json::Value& object, const char* fallback) {
  const Json::Value& member = FindMember(key, object);
  if (member.isString()) return member.asString();
  return fallback ? fallback : "";
}

bool SetJsonInt(const wchar_t* name, Json::Value& object, int value) {
  return name && CatchAll([&] { object[ToMultiByte(name, CP_THREAD_ACP)] = value; });
}

bool WriteJsonStyled(const Json::Value& value, CStringA& out) {
  return CatchExpected<std::bad_alloc>(false, [&] {
    out = Json::StyledWriter().write(value);
    return true;
  });
}
