// jsoncpp without its exceptions: these answer false instead.
#pragma once

#include <json/json.h>

#include "platform/window/String.h"

// False for an empty text, a broken one, and one that is nested too deeply.
bool ParseJsonText(std::string_view text, Json::Value& out);

// False unless `root` is an object whose member `key` is one too.
bool GetJsonObjectMember(const char* key, const Json::Value& root, Json::Value& out);

// The member when `object` is an object that has it as a string; else the fallback, or nothing.
std::string GetJsonStringMember(const char* key, const Json::Value& object,
                                const char* fallback = "");
inline CString GetJsonString(const Json::Value& object, const char* key) {
  return FromUtf8(GetJsonStringMember(key, object));
}

bool SetJsonInt(const wchar_t* name, Json::Value& object, int value);
bool WriteJsonStyled(const Json::Value& value, CStringA& out);
