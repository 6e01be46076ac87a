// jsoncpp without its exceptions: these answer false instead.
#pragma once

#include <json/json.h>

#include "platform/window/String.h"

bool SetJsonInt(const wchar_t* name, Json::Value& object, int value);
bool WriteJsonStyled(const Json::Value& value, CStringA& out);
