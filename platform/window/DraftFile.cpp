#include "platform/window/DraftFile.h"

#include "platform/window/File.h"

CDraftFile::CDraftFile(const wchar_t* path)
    : m_path(path),
      m_draftPath(FormatText(L"%s.%lu.tmp", path, GetCurrentThreadId())),
      m_hFile(OpenFileHandle(m_draftPath, GENERIC_WRITE, 0, CREATE_ALWAYS)),
      m_mustDelete(m_hFile != nullptr) {}

CDraftFile::~CDraftFile() {
  m_hFile.reset();
  if (m_mustDelete) DeleteFileW(m_draftPath);
}

bool CDraftFile::Commit() {
  if (!m_hFile || !FlushFileBuffers(m_hFile.get())) return false;
  m_hFile.reset();
  m_mustDelete =
      !MoveFileExW(m_draftPath, m_path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  return !m_mustDelete;
}
