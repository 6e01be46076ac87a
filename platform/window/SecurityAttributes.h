#pragma once

#include <windows.h>

#include <sddl.h>

#include "platform/window/Handles.h"

// Who may open a named object, from a descriptor in its text form. The handle is not inheritable.
class SecurityAttributes {
 public:
  explicit SecurityAttributes(const wchar_t* descriptor) {
    ConvertStringSecurityDescriptorToSecurityDescriptorW(
        descriptor, SDDL_REVISION_1, &m_attributes.lpSecurityDescriptor, nullptr);
    m_descriptor.reset(m_attributes.lpSecurityDescriptor);
  }

  SECURITY_ATTRIBUTES* Get() { return &m_attributes; }

 private:
  SECURITY_ATTRIBUTES m_attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
  Unique<HLOCAL, &LocalFree> m_descriptor;
};
