// The list of trusted files that the installation writes beside VuravoraDI.dll. Each line is a
// SHA-256, two blanks and the file's full path, in UTF-8.
#pragma once

#include "platform/window/Handles.h"
#include "platform/window/String.h"

constexpr wchar_t kManifestName[] = L"trusted.sha256";

// Lists every library and program under `tree`.
bool WriteManifest(const CString& manifest, const CString& tree);

// Opens the file when the manifest lists it with the content that it has. Nobody can change or
// replace the file while the handle is held, so what is then loaded is what was checked.
UniqueHandle OpenIfListed(const CString& manifest, const wchar_t* path);
