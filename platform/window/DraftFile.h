#pragma once

#include <windows.h>

#include "platform/window/Handles.h"
#include "platform/window/String.h"

// The new content of a file. It is written beside the file and takes its place only when it is
// whole; a draft that was not committed is deleted with the object.
class CDraftFile {
 public:
  explicit CDraftFile(const wchar_t* path);
  CDraftFile(const CDraftFile&) = delete;
  CDraftFile& operator=(const CDraftFile&) = delete;
  ~CDraftFile();

  // Open for writing; null when the draft could not be created.
  HANDLE GetHandle() const { return m_hFile.get(); }

  [[nodiscard]] bool Commit();

 private:
  CString m_path;
  CString m_draftPath;
  UniqueHandle m_hFile;
  bool m_mustDelete;
};
